#pragma once
#include "Modules/Physics2D/Solver/p2Task.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"

class p2World;

// Work over an item array cut into at most 16 block ranges, one job invocation per range. Without a job
// queue, or when there is only one range, the ranges run on the calling thread, in order.
class p2RangedTask : public p2Task
{
public:
    p2RangedTask(p2World* world, int minIndicesPerJob);

    // Schedules the range jobs; the waiting subclasses also wait and carry out their deferred work.
    virtual void Execute();
    virtual int GetItemCount() const = 0;

    void Sync() { SyncFence(m_fence); }
    int GetRangeStart(int range) const { return static_cast<int>(m_ranges[range].startIndex); }
    int GetRangeEnd(int range) const { return static_cast<int>(m_ranges[range].startIndex + m_ranges[range].rangeSize); }

    JobFence m_fence;
    p2World* m_world;
    int m_minIndicesPerJob;
    int m_rangeCount;
    BlockRange m_ranges[kMaxJobsPerParallelLoop];

protected:
    virtual void ExecuteRange(int range) = 0;
    // Starts the ranges without waiting; false when there is nothing to do.
    bool Start();

private:
    static void RangeJob(void* userData, unsigned index);
};
