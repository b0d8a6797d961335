#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Threads/Semaphore.h"

// Reader/writer lock on one 64-bit word: bits 0-20 active readers, 21-41 waiting readers,
// 42-62 writers (the holder plus those waiting). Uncontended paths are one compare-and-swap;
// the semaphores carry the hand-over. Not recursive, not upgradeable: a reader must not ask
// for the write lock. A writer leaving prefers the waiting readers over the waiting writers.
class ReadWriteLock
{
public:
    enum : int64_t
    {
        kCounterBits = 21,
        kCounterMask = (int64_t(1) << kCounterBits) - 1,
        kReaderShift = 0,
        kWaitingReaderShift = kCounterBits,
        kWriterShift = 2 * kCounterBits,
    };

    ReadWriteLock() : m_State(0) {}
    // Must not be held when destroyed.
    ~ReadWriteLock() {}
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    void ReadLock()
    {
        int64_t oldState = m_State.load(std::memory_order_relaxed);
        int64_t newState;
        do
        {
            if (Writers(oldState) == 0)
                newState = oldState + (int64_t(1) << kReaderShift);
            else
                newState = oldState + (int64_t(1) << kWaitingReaderShift);
        } while (!m_State.compare_exchange_weak(oldState, newState, std::memory_order_acquire,
                                                std::memory_order_relaxed));
        // A releasing writer counts us as active before it signals.
        if (Writers(oldState) != 0)
            m_ReadSemaphore.WaitForSignal();
    }

    void ReadUnlock();

    void WriteLock()
    {
        const int64_t oldState = m_State.fetch_add(int64_t(1) << kWriterShift, std::memory_order_acquire);
        if (ActiveReaders(oldState) != 0 || Writers(oldState) != 0)
            m_WriteSemaphore.WaitForSignal();
    }

    void WriteUnlock();

    // For diagnostics: the packed state word.
    int64_t GetState() const { return m_State.load(); }
    static int64_t ActiveReaders(int64_t state) { return (state >> kReaderShift) & kCounterMask; }
    static int64_t WaitingReaders(int64_t state) { return (state >> kWaitingReaderShift) & kCounterMask; }
    static int64_t Writers(int64_t state) { return (state >> kWriterShift) & kCounterMask; }

private:
    std::atomic<int64_t> m_State;
    Semaphore m_ReadSemaphore;
    Semaphore m_WriteSemaphore;
};
