/*
 * Chains job groups into a batch and passes the whole chain to the job queue at once. A schedule
 * call picks the dependency, waits for the old fence, creates a group behind the last one and lets
 * AddGroup store the new fence and count the jobs. The batch goes out when the count reaches the
 * kick limit, on KickJobs, before differing fences are combined, and on destruction.
 */
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include <algorithm>
#include "Runtime/Jobs/JobGroup.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"

JobBatchDispatcher::JobBatchDispatcher(int32_t flags, int32_t kickLimit)
    : m_FirstGroup(nullptr), m_LastGroup(nullptr), m_KickLimit(kickLimit), m_JobCount(0)
{
    if ((flags & kFlagNoDefaultDependency) == 0)
        m_DefaultDependency = GetJobQueue()->GetDefaultFence();
    if (kickLimit == kKickLimitWorkerCount)
        m_KickLimit = std::max<int32_t>(GetJobQueueWorkerCount(), 1);
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    KickJobs();
}

void JobBatchDispatcher::ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency)
{
    // Copied first: the caller may pass the output fence as the dependency.
    const JobFence resolved = dependency.IsEmpty() ? m_DefaultDependency : dependency;
    SyncFence(fence);
    AddGroup(GetJobQueue()->CreateBatchGroup(function, userData, resolved, m_LastGroup), 1, fence);
}

void JobBatchDispatcher::ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int32_t count,
                                            JobFunc completion, const JobFence& dependency)
{
    const JobFence resolved = dependency.IsEmpty() ? m_DefaultDependency : dependency;
    // Done even for a count of 0, so the caller is left with a cleared fence; completion is not
    // called then.
    SyncFence(fence);
    // A group without jobs would sit in the batch with a fence that never finishes.
    if (count <= 0)
        return;
    AddGroup(GetJobQueue()->CreateBatchForEachGroup(function, userData, count, completion, resolved, m_LastGroup),
             count, fence);
}

void JobBatchDispatcher::AddGroup(JobGroup* group, int32_t jobCount, JobFence& fence)
{
    if (m_FirstGroup == nullptr)
        m_FirstGroup = group;
    m_LastGroup = group;
    fence.group = group;
    // Read before the kick below, while the group has not yet reached the workers.
    fence.version = static_cast<uint32_t>(JobGroupHeadOps::LoadVersion(&group->head) + 2);
    m_JobCount += jobCount;
    // Tested after the whole group is added: with a limit of 8, loops of 5 and 6 jobs go out
    // together as 11.
    if (m_KickLimit != kNoKickLimit && m_JobCount >= m_KickLimit)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_FirstGroup != nullptr && m_JobCount > 0)
        GetJobQueue()->ScheduleGroups(m_FirstGroup, m_LastGroup);
    m_FirstGroup = nullptr;
    m_LastGroup = nullptr;
    m_JobCount = 0;
}

void JobBatchDispatcher::CombineFences(JobFence& fence, const JobFence* fences, int32_t count)
{
    if (count <= 0)
    {
        fence.Clear();
        return;
    }
    // Equal fences need neither a combined group nor an early kick; a single fence passes too, as
    // there is nothing to compare it with.
    if (std::all_of(fences + 1, fences + count, [&](const JobFence& other) { return other == fences[0]; }))
    {
        fence = fences[0];
        return;
    }
    // The combination may wait on groups of this batch; they must be able to start.
    KickJobs();
    fence = GetJobQueue()->CombineDependencies(nullptr, nullptr, fences, count);
}
