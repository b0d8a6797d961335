#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The platform's operation queue: operations run on up to a fixed number of threads at once, in the
// order they were added. Threads are made as the work needs them and kept until the queue goes.
class WebOperationQueue
{
public:
    WebOperationQueue(const char* name, int maxConcurrentOperations);
    ~WebOperationQueue();

    void AddOperation(std::function<void()> operation);
    const std::string& GetName() const { return m_Name; }
    int GetMaxConcurrentOperationCount() const { return m_MaxConcurrent; }

private:
    void RunWorker();

    std::string m_Name;
    int m_MaxConcurrent;
    std::mutex m_Lock;
    std::condition_variable m_Added;
    std::deque<std::function<void()>> m_Operations;
    std::vector<std::thread> m_Threads;
    int m_Idle = 0;
    bool m_Stopping = false;
};
