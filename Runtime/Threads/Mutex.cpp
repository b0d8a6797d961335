/*
 * Forwards each call to the platform mutex.
 */
#include "Runtime/Threads/Mutex.h"

Mutex::Mutex()
{
    m_Mutex.Init();
}

Mutex::~Mutex()
{
    m_Mutex.Destroy();
}

void Mutex::Lock()
{
    m_Mutex.Lock();
}

void Mutex::Unlock()
{
    m_Mutex.Unlock();
}

bool Mutex::TryLock()
{
    return m_Mutex.TryLock();
}

void Mutex::BlockUntilUnlocked()
{
    // Taking the lock is the wait; ownership is dropped at once.
    m_Mutex.Lock();
    m_Mutex.Unlock();
}
