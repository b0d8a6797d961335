/*
 * Splits a task's items into ranges and queues one job per range, or runs them in order on the
 * calling thread when there is no dispatcher. The jobs receive a raw pointer to the task, so it
 * must outlive them.
 */
#include "Modules/Physics2D/Solver/p2BatchRangedTask.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"

void p2BatchRangedTask::RangeJob(void* userData, unsigned index)
{
    static_cast<p2BatchRangedTask*>(userData)->ExecuteRange(static_cast<int>(index));
}

void p2BatchRangedTask::Run()
{
    for (int r = 0; r < m_rangeCount; ++r)
        ExecuteRange(r);
    if (HasCompletion())
        Complete();
}

void p2BatchRangedTask::CompletionJob(void* userData)
{
    static_cast<p2BatchRangedTask*>(userData)->Complete();
}

JobFence p2BatchRangedTask::Schedule(const JobFence& dependency)
{
    int count = GetItemCount();
    // An empty task skips its completion step too.
    if (count < 1)
        return dependency;
    m_rangeCount = ConfigureBlockRanges(m_ranges, count, m_minIndicesPerJob);
    m_world->m_taskCounters.CountRanges(m_rangeCount);
    if (m_batch == nullptr)
    {
        Run();
        // The work is already done, so followers need only the original dependency.
        return dependency;
    }
    // The group's fence also covers its completion.
    m_batch->ScheduleJobForEach(m_fence, &RangeJob, this, m_rangeCount, HasCompletion() ? &CompletionJob : nullptr,
                                dependency);
    return m_fence;
}
