/*
 * Waits for or polls fences through the job queue, treating empty ones as finished.
 */
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"

void SyncFence(JobFence& fence)
{
    if (fence.IsEmpty())
        return;
    GetJobQueue()->WaitForJobGroup(fence.group, fence.version);
    fence.Clear();
}

void SyncFenceNoClear(const JobFence& fence)
{
    if (!fence.IsEmpty())
        GetJobQueue()->WaitForJobGroup(fence.group, fence.version);
}

void SyncFences(const JobFence* fences, int32_t count)
{
    if (count <= 0)
        return;
    // One wait is enough, as the combined group finishes only after every listed fence.
    const JobFence combined = GetJobQueue()->CombineDependencies(nullptr, nullptr, fences, count);
    SyncFenceNoClear(combined);
}

bool IsFenceDone(const JobFence& fence)
{
    // For fence version 6, group versions 4 and 5 mean unfinished.
    return fence.IsEmpty() || JobQueue::IsGroupDone(fence.group, fence.version);
}
