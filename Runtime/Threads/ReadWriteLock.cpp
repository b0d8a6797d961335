#include "Runtime/Threads/ReadWriteLock.h"

void ReadWriteLock::ReadUnlock()
{
    int64_t oldState = m_State.load(std::memory_order_relaxed);
    // Acquire too: the last reader out hands the writer, through the semaphore, what every earlier
    // reader released, not only its own reads.
    while (!m_State.compare_exchange_weak(oldState, oldState - (int64_t(1) << kReaderShift),
                                          std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
    if (ActiveReaders(oldState) == 1 && Writers(oldState) != 0)
        m_WriteSemaphore.Signal();
}

void ReadWriteLock::WriteUnlock()
{
    int64_t oldState = m_State.load(std::memory_order_relaxed);
    int64_t newState;
    int64_t woken;
    do
    {
        woken = WaitingReaders(oldState);
        newState = oldState - (int64_t(1) << kWriterShift);
        if (woken != 0)
        {
            // The waiting readers become the active ones in the same exchange.
            newState &= ~((kCounterMask << kReaderShift) | (kCounterMask << kWaitingReaderShift));
            newState |= woken << kReaderShift;
        }
    } while (!m_State.compare_exchange_weak(oldState, newState, std::memory_order_acq_rel,
                                            std::memory_order_relaxed));

    if (woken != 0)
    {
        for (int64_t i = 0; i < woken; ++i)
            m_ReadSemaphore.Signal();
    }
    else if (Writers(oldState) >= 2)
    {
        m_WriteSemaphore.Signal();
    }
}
