#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Jobs/JobGroup.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Strips the flag from the priority; an empty dependency becomes the default fence unless flagged.
JobFence ResolveDependency(const JobFence& dependency, int32_t& priority)
{
    const bool noDefault = (priority & kJobPriorityNoDefaultDependency) != 0;
    priority &= ~kJobPriorityNoDefaultDependency;
    if (!dependency.IsEmpty() || noDefault)
        return dependency;
    return GetJobQueue()->GetDefaultFence();
}

// Without a queue (before the job systems start, after they are gone) work runs on the calling thread
// at once; the output fence is left empty, which reads done. Only a fence of an earlier queue could be
// in it, and that queue finished its work before it went away.
bool RunsInline(JobFence& fence)
{
    if (JobQueueIsCreated())
        return false;
    fence.Clear();
    return true;
}
} // namespace

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int32_t priority)
{
    ScheduleJobDepends(fence, function, userData, JobFence(), priority);
}

JobFence ScheduleJobWithoutFence(JobFunc function, void* userData, int32_t priority)
{
    JobFence fence;
    if (RunsInline(fence))
    {
        function(userData);
        return fence;
    }
    const JobFence dependency = ResolveDependency(JobFence(), priority);
    return GetJobQueue()->ScheduleJob(function, userData, dependency, priority);
}

void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency, int32_t priority)
{
    if (RunsInline(fence))
    {
        function(userData);
        return;
    }
    // Resolved first: the caller may pass the output fence as the dependency.
    const JobFence resolved = ResolveDependency(dependency, priority);
    SyncFence(fence);
    fence = GetJobQueue()->ScheduleJob(function, userData, resolved, priority);
}

void ScheduleJobList(JobFence& fence, const JobListEntry* jobs, int32_t count, const JobFence& dependency,
                     int32_t priority)
{
    if (count <= 0)
        return;
    if (RunsInline(fence))
    {
        for (int32_t i = 0; i < count; ++i)
            jobs[i].function(jobs[i].userData);
        return;
    }
    const JobFence resolved = ResolveDependency(dependency, priority);
    SyncFence(fence);
    JobQueue* queue = GetJobQueue();
    JobGroup* group = queue->AllocateJobGroup(count, resolved);
    int32_t i = 0;
    for (JobNode* node = JobGroupHeadOps::LoadFirst(&group->head); node != nullptr; node = node->Next(), ++i)
    {
        node->function = jobs[i].function;
        node->userData = jobs[i].userData;
    }
    fence = queue->ScheduleGroup(group, priority);
}

void ScheduleJobListNoDependency(JobFence& fence, const JobListEntry* jobs, int32_t count, int32_t priority)
{
    ScheduleJobList(fence, jobs, count, JobFence(), priority);
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                        int32_t priority)
{
    ScheduleJobForEachDepends(fence, function, userData, count, JobFence(), completion, priority);
}

void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, int32_t count,
                               const JobFence& dependency, JobFunc completion, int32_t priority)
{
    if (RunsInline(fence))
    {
        for (int32_t i = 0; i < count; ++i)
            function(userData, static_cast<unsigned>(i));
        if (count > 0 && completion != nullptr)
            completion(userData);
        return;
    }
    const JobFence resolved = ResolveDependency(dependency, priority);
    SyncFence(fence);
    fence = GetJobQueue()->ScheduleJobForEach(function, userData, count, completion, resolved, priority);
}
