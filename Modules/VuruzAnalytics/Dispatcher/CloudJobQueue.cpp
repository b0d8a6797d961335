#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include <pthread.h>

CloudJobQueue::~CloudJobQueue()
{
    Destroy();
}

bool CloudJobQueue::Create()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Created)
        return false;
    m_Created = true;
    m_Quitting = false;
    m_Worker = std::thread([this] { Run(); });
    return true;
}

bool CloudJobQueue::Post(JobFunction function, void* data)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Created)
            return false;
        m_Jobs.push_back(Job{function, data});
    }
    m_Wake.notify_one();
    return true;
}

bool CloudJobQueue::Destroy()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Created || m_Quitting)
            return false;
        m_Quitting = true;
    }
    m_Wake.notify_one();
    if (m_Worker.joinable())
        m_Worker.join();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Created = false;
    m_Quitting = false;
    return true;
}

bool CloudJobQueue::IsCreated() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Created && !m_Quitting;
}

void CloudJobQueue::Run()
{
    pthread_setname_np(pthread_self(), "CloudJob");
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> hold(m_Lock);
            m_Wake.wait(hold, [this] { return !m_Jobs.empty() || m_Quitting; });
            if (m_Jobs.empty())
                return;
            job = m_Jobs.front();
            m_Jobs.pop_front();
        }
        job.function(job.data);
    }
}
