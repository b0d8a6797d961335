#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"

// Collects many small groups and hands them to the job queue in one step when kicked. Jobs in an
// unkicked batch do not reach the workers; a thread that waits on one of their fences runs that
// group itself. Not thread-safe: one thread fills and kicks it.
class JobBatchDispatcher
{
public:
    enum
    {
        // Construction flag: no default dependency on the queue's default fence.
        kFlagNoDefaultDependency = 2,
        kNoKickLimit = -1,
        // Kick limit meaning max(worker count, 1).
        kKickLimitWorkerCount = -2,
    };

    explicit JobBatchDispatcher(int32_t flags = 0, int32_t kickLimit = kNoKickLimit);
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    // Both wait for and clear `fence` first, then store the new group's fence in it.
    void ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency);
    void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                            const JobFence& dependency);
    void KickJobs();
    void CombineFences(JobFence& fence, const JobFence* fences, int32_t count);

    int32_t GetJobCount() const { return m_JobCount; }

private:
    void AddGroup(JobGroup* group, int32_t jobCount, JobFence& fence);

    JobGroup* m_FirstGroup;
    JobGroup* m_LastGroup;
    JobFence m_DefaultDependency;
    int32_t m_KickLimit;
    int32_t m_JobCount;
};
