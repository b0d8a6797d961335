/*
 * Forwards every call to the platform semaphore; Reset drops pending signals by destroying and
 * recreating it.
 */
#include "Runtime/Threads/Semaphore.h"

void Semaphore::Create()
{
    m_Semaphore.Create();
}

void Semaphore::Destroy()
{
    m_Semaphore.Destroy();
}

void Semaphore::Reset()
{
    m_Semaphore.Destroy();
    m_Semaphore.Create();
}

void Semaphore::Signal()
{
    m_Semaphore.Signal();
}

void Semaphore::WaitForSignal()
{
    m_Semaphore.WaitForSignal();
}
