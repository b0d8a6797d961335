#pragma once
#include "Runtime/Threads/PlatformSemaphore.h"

// Counting semaphore, created with count 0. Signal and WaitForSignal may be called from any
// threads at once; Create, Destroy and Reset only by the owner while nobody waits.
class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore() { Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Create();
    void Destroy();
    // Drops signals given before and not yet consumed.
    void Reset();
    void Signal();
    void WaitForSignal();

    // The platform handle, null while destroyed.
    sem_t* GetHandle() const { return m_Semaphore.GetHandle(); }

private:
    PlatformSemaphore m_Semaphore;
};
