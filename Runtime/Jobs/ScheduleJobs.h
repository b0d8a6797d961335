#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"

// Priority argument: 0 queues the group as pending (a worker starts it, first in first out), 1 puts its
// jobs ahead of everything queued. Adding kJobPriorityNoDefaultDependency drops the dependency on the
// queue's default fence.
enum : int32_t
{
    kJobPriorityPending = 0,
    kJobPriorityReady = 1,
    kJobPriorityNoDefaultDependency = 2,
};

struct JobListEntry
{
    JobFunc function;
    void* userData;
};

// Every call taking an output fence first waits for and clears it, then stores the new fence in it.
// With no job queue the work runs on the calling thread before the call returns, and the fence is
// left empty (done).
void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int32_t priority = kJobPriorityPending);
JobFence ScheduleJobWithoutFence(JobFunc function, void* userData, int32_t priority = kJobPriorityPending);
void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency,
                        int32_t priority = kJobPriorityPending);
// Count 0 leaves the output fence untouched.
void ScheduleJobList(JobFence& fence, const JobListEntry* jobs, int32_t count, const JobFence& dependency,
                     int32_t priority = kJobPriorityPending);
void ScheduleJobListNoDependency(JobFence& fence, const JobListEntry* jobs, int32_t count,
                                 int32_t priority = kJobPriorityPending);
// Job i calls function(userData, i); completion(userData) runs once after all of them, on the thread
// that finished the last one. Count 0 schedules nothing and runs no completion.
void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int32_t count,
                        JobFunc completion = nullptr, int32_t priority = kJobPriorityPending);
void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, int32_t count,
                               const JobFence& dependency, JobFunc completion = nullptr,
                               int32_t priority = kJobPriorityPending);
