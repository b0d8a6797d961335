#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Threads/Semaphore.h"

// A count paired with a semaphore: uncontended lock and unlock are one atomic add.
// Not recursive.
class SimpleLock
{
public:
    SimpleLock() : m_Count(0) {}
    SimpleLock(const SimpleLock&) = delete;
    SimpleLock& operator=(const SimpleLock&) = delete;

    void Lock();
    void Unlock();

    class AutoLock
    {
    public:
        explicit AutoLock(SimpleLock& lock) : m_Lock(&lock) { m_Lock->Lock(); }
        ~AutoLock() { m_Lock->Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        SimpleLock* m_Lock;
    };

private:
    std::atomic<int32_t> m_Count;
    Semaphore m_Semaphore;
};
