/*
 * Queues the task as one job, or runs it at once without a dispatcher; a queued task must outlive
 * its job.
 */
#include "Modules/Physics2D/Solver/p2BatchTask.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"

void p2BatchTask::Job(void* userData)
{
    static_cast<p2BatchTask*>(userData)->Run();
}

JobFence p2BatchTask::Schedule(const JobFence& dependency)
{
    if (m_batch == nullptr)
    {
        Run();
        return dependency;
    }
    m_batch->ScheduleJob(m_fence, &Job, this, dependency);
    return m_fence;
}
