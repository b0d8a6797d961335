#pragma once
#include <semaphore.h>

// Linux stand-in for a dispatch semaphore: a sem_t kept in place, so creating one never
// allocates (allocators sit on top of these locks). The handle is null while destroyed.
class PlatformSemaphore
{
public:
    PlatformSemaphore() : m_Semaphore(nullptr) {}
    PlatformSemaphore(const PlatformSemaphore&) = delete;
    PlatformSemaphore& operator=(const PlatformSemaphore&) = delete;

    // Count 0. Creating a live semaphore replaces it (no waiters may be present).
    void Create();
    void Destroy();
    void Signal();
    // No time-out; returns only after a matching signal.
    void WaitForSignal();

    sem_t* GetHandle() const { return m_Semaphore; }

private:
    sem_t* m_Semaphore;
    sem_t m_Storage;
};
