#pragma once
#include <pthread.h>

// A POSIX mutex of the recursive type; Init and Destroy are called by the owning Mutex.
class PlatformMutex
{
public:
    void Init();
    void Destroy() { pthread_mutex_destroy(&m_Mutex); }
    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

private:
    pthread_mutex_t m_Mutex;
};
