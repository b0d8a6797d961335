/*
 * Counts the holder plus waiters; Unlock signals only when somebody else is counted.
 */
#include "Runtime/Threads/SimpleLock.h"

void SimpleLock::Lock()
{
    if (m_Count.fetch_add(1, std::memory_order_acquire) > 0)
        m_Semaphore.WaitForSignal();
}

void SimpleLock::Unlock()
{
    if (m_Count.fetch_sub(1, std::memory_order_release) > 1)
        m_Semaphore.Signal();
}
