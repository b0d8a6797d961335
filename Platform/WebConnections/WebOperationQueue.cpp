/*
 * Runs queued closures on worker threads that share one lock and one deque. AddOperation starts or
 * wakes a worker, and RunWorker takes operations from the front. The destructor lets the workers
 * empty the deque, then joins them.
 */
#include "Platform/WebConnections/WebOperationQueue.h"
#include <pthread.h>

WebOperationQueue::WebOperationQueue(const char* name, int maxConcurrentOperations)
    : m_Name(name), m_MaxConcurrent(maxConcurrentOperations < 1 ? 1 : maxConcurrentOperations)
{
}

WebOperationQueue::~WebOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopping = true;
        m_Added.notify_all();
    }
    for (std::thread& thread : m_Threads)
        thread.join();
}

void WebOperationQueue::AddOperation(std::function<void()> operation)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Operations.push_back(std::move(operation));
    if (m_Idle == 0 && static_cast<int>(m_Threads.size()) < m_MaxConcurrent)
        m_Threads.emplace_back([this] { RunWorker(); });
    else
        m_Added.notify_one();
}

void WebOperationQueue::RunWorker()
{
    // Linux cuts thread names to 15 bytes.
    pthread_setname_np(pthread_self(), m_Name.substr(m_Name.size() > 15 ? m_Name.size() - 15 : 0).c_str());
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        ++m_Idle;
        m_Added.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        --m_Idle;
        // A wake with nothing queued can only mean m_Stopping.
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // Run outside the lock, so an operation can add others and workers can run side by side.
        lock.unlock();
        operation();
        lock.lock();
    }
}
