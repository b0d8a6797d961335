/*
 * Takes and releases the lock through one atomic counter, spinning with CpuYield while a
 * conflicting holder remains.
 */
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/Thread.h"

void ReadWriteSpinLock::ReadLock()
{
    uint64_t expected = 0;
    while (
        !m_Counter.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire, std::memory_order_relaxed))
    {
        // A failed exchange has loaded the current count: with 3 readers the retry goes from 3 to
        // 4, while the mark is never incremented.
        if (expected == kWriterMark)
        {
            CpuYield();
            expected = 0;
        }
    }
}

void ReadWriteSpinLock::WriteLock()
{
    for (;;)
    {
        uint64_t expected = 0;
        if (m_Counter.load(std::memory_order_relaxed) == 0 &&
            m_Counter.compare_exchange_weak(expected, kWriterMark, std::memory_order_acquire,
                                            std::memory_order_relaxed))
            return;
        CpuYield();
    }
}
