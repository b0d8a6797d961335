#pragma once
#include <cstdint>

struct JobGroup;

typedef void (*JobFunc)(void* userData);
typedef void (*JobForEachFunc)(void* userData, unsigned index);

// Handle of scheduled work: the group and the version that group reaches when it has finished.
// A plain value; the empty fence (null group) stands for work that is already done.
struct JobFence
{
    JobGroup* group = nullptr;
    uint32_t version = 0;

    bool IsEmpty() const { return group == nullptr; }
    void Clear()
    {
        group = nullptr;
        version = 0;
    }
};

inline bool operator==(const JobFence& a, const JobFence& b)
{
    return a.group == b.group && a.version == b.version;
}
inline bool operator!=(const JobFence& a, const JobFence& b)
{
    return !(a == b);
}

// Waiting runs other ready jobs on the calling thread meanwhile; see JobQueue::WaitForJobGroup.
void SyncFence(JobFence& fence);
void SyncFenceNoClear(const JobFence& fence);
void SyncFences(const JobFence* fences, int32_t count);
bool IsFenceDone(const JobFence& fence);
