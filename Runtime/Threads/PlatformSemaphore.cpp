#include "Runtime/Threads/PlatformSemaphore.h"
#include <cerrno>

void PlatformSemaphore::Create()
{
    Destroy();
    sem_init(&m_Storage, 0, 0);
    m_Semaphore = &m_Storage;
}

void PlatformSemaphore::Destroy()
{
    if (m_Semaphore == nullptr)
        return;
    sem_destroy(m_Semaphore);
    m_Semaphore = nullptr;
}

void PlatformSemaphore::Signal()
{
    sem_post(m_Semaphore);
}

void PlatformSemaphore::WaitForSignal()
{
    // A signal handler interrupting the wait is not a signal of the semaphore.
    while (sem_wait(m_Semaphore) != 0 && errno == EINTR)
    {
    }
}
