#pragma once
#include "Runtime/Jobs/JobFence.h"

class p2DiscreteIsland;
class JobBatchDispatcher;

// One job of an island batch's chain, added to the batch's dispatcher after a dependency.
class p2BatchTask
{
public:
    p2BatchTask(JobBatchDispatcher* batch, p2DiscreteIsland* island) : m_batch(batch), m_island(island) {}
    // Returns the fence of the added job, or the dependency when there is nothing to do.
    virtual JobFence Schedule(const JobFence& dependency);
    virtual ~p2BatchTask() {}

    JobBatchDispatcher* m_batch;
    JobFence m_fence;
    p2DiscreteIsland* m_island;

protected:
    // The whole task on the calling thread.
    virtual void Run() = 0;

private:
    static void Job(void* userData);
};
