#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

// Objects released on a thread that may not destroy them (the finaliser thread), kept until the owning
// thread drains the queue. Draining an empty queue takes no lock: it runs on hot paths.
template <class T>
class DeferredReleaseQueue
{
public:
    void Push(T* object)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Objects.push_back(object);
        m_Pending.store(m_Objects.size(), std::memory_order_release);
    }

    // Calls release on every queued object, outside the lock (a release may queue more).
    template <class Release>
    void Drain(Release release)
    {
        if (m_Pending.load(std::memory_order_acquire) == 0)
            return;
        std::vector<T*> objects;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            objects.swap(m_Objects);
            m_Pending.store(0, std::memory_order_relaxed);
        }
        for (T* object : objects)
            release(object);
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Objects.size();
    }

private:
    std::mutex m_Lock;
    std::vector<T*> m_Objects;
    std::atomic<size_t> m_Pending{0};
};
