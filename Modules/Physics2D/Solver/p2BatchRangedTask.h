#pragma once
#include "Modules/Physics2D/Solver/p2BatchTask.h"
#include "Runtime/Jobs/BlockRange.h"

class p2World;

// A batch job split into block ranges over the batch's bodies or contacts.
class p2BatchRangedTask : public p2BatchTask
{
public:
    p2BatchRangedTask(JobBatchDispatcher* batch, p2World* world, int minIndicesPerJob, p2DiscreteIsland* island)
        : p2BatchTask(batch, island), m_world(world), m_minIndicesPerJob(minIndicesPerJob), m_rangeCount(0)
    {
    }
    JobFence Schedule(const JobFence& dependency) override;
    virtual int GetItemCount() const = 0;

    int GetRangeStart(int range) const { return static_cast<int>(m_ranges[range].startIndex); }
    int GetRangeEnd(int range) const { return static_cast<int>(m_ranges[range].startIndex + m_ranges[range].rangeSize); }

    p2World* m_world;
    int m_minIndicesPerJob;
    int m_rangeCount;
    BlockRange m_ranges[kMaxJobsPerParallelLoop];

protected:
    virtual void ExecuteRange(int range) = 0;
    // Tasks that need one step after all their ranges (a decision over the whole batch) say so here.
    virtual bool HasCompletion() const { return false; }
    virtual void Complete() {}
    // Without a job queue: every range in order, then the completion.
    void Run() override;

private:
    static void RangeJob(void* userData, unsigned index);
    static void CompletionJob(void* userData);
};
