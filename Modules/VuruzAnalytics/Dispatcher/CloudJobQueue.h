#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The single "CloudJob" worker of the analytics transport: jobs run one at a time in posting order,
// so the queue, the containers and the dispatcher need no locks of their own.
class CloudJobQueue
{
public:
    typedef void (*JobFunction)(void* data);

    CloudJobQueue() = default;
    ~CloudJobQueue();
    CloudJobQueue(const CloudJobQueue&) = delete;
    CloudJobQueue& operator=(const CloudJobQueue&) = delete;

    // False when already created.
    bool Create();
    // False (nothing scheduled) before Create and after Destroy; jobs that running jobs post while
    // Destroy drains the queue still run.
    bool Post(JobFunction function, void* data);
    // Runs what was posted, then joins the worker. False when not created.
    bool Destroy();
    bool IsCreated() const;

private:
    struct Job
    {
        JobFunction function;
        void* data;
    };
    void Run();

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<Job> m_Jobs;
    std::thread m_Worker;
    bool m_Created = false;
    bool m_Quitting = false;
};
