#pragma once
#include <atomic>
#include <sched.h>

// A minimal lock for the allocators' few-instruction critical sections. It must not allocate and
// must not depend on anything above the allocator layer, because operator new runs through it.
class AllocatorSpinLock
{
public:
    void Lock()
    {
        for (int spins = 0;; ++spins)
        {
            if (!m_Locked.load(std::memory_order_relaxed) && !m_Locked.exchange(true, std::memory_order_acquire))
                return;
            if (spins >= 64)
            {
                sched_yield();
                spins = 0;
            }
        }
    }
    void Unlock() { m_Locked.store(false, std::memory_order_release); }

    class AutoLock
    {
    public:
        explicit AutoLock(AllocatorSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        AllocatorSpinLock& m_Lock;
    };

private:
    std::atomic<bool> m_Locked{false};
};
