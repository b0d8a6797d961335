#include "Modules/Physics2D/Solver/p2RangedTask.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

p2RangedTask::p2RangedTask(p2World* world, int minIndicesPerJob)
    : m_world(world), m_minIndicesPerJob(minIndicesPerJob), m_rangeCount(0)
{
}

void p2RangedTask::RangeJob(void* userData, unsigned index)
{
    static_cast<p2RangedTask*>(userData)->ExecuteRange(static_cast<int>(index));
}

bool p2RangedTask::Start()
{
    m_rangeCount = 0;
    int count = GetItemCount();
    if (count <= 0)
        return false;
    m_rangeCount = ConfigureBlockRanges(m_ranges, count, m_minIndicesPerJob);
    m_world->m_taskCounters.CountRanges(m_rangeCount);
    // Tools and tests may step a world before the job system exists. A single range runs here as well:
    // handing it to a worker would only add the hand-over to the wait that follows.
    if (!JobQueueIsCreated() || m_rangeCount == 1)
    {
        for (int r = 0; r < m_rangeCount; ++r)
            ExecuteRange(r);
        return true;
    }
    ScheduleJobForEach(m_fence, &RangeJob, this, m_rangeCount);
    return true;
}

void p2RangedTask::Execute()
{
    Start();
}
