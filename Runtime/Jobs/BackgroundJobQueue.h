#pragma once
#include "Runtime/Jobs/JobFence.h"

class AtomicQueue;
class AtomicStack;
class JobQueue;

// Low-priority work on 16 workers, plus callbacks that any thread hands to the main thread.
class BackgroundJobQueue
{
public:
    enum
    {
        kWorkerCount = 16,
        kWorkerTempBlockSize = 32768,
    };

    BackgroundJobQueue();
    // Lets the workers run dry; callbacks still queued are dropped without being called.
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    JobFence ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int32_t priority);
    // Any thread.
    void ScheduleMainThreadJob(JobFunc function, void* userData);
    // Main thread, once per frame: runs every queued callback in queue order, including those queued
    // while it runs.
    void ExecuteMainThreadJobs();

    JobQueue& GetJobQueue() { return *m_Queue; }

private:
    JobQueue* m_Queue;
    AtomicQueue* m_MainThreadJobs;
    AtomicStack* m_SpareNodes;
};
