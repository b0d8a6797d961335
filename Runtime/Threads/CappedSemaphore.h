#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Threads/Semaphore.h"

// A semaphore whose count never rises above a cap, so surplus wake-ups do not pile up.
// A negative count is the number of threads waiting.
class CappedSemaphore
{
public:
    explicit CappedSemaphore(int32_t maximum);
    CappedSemaphore(const CappedSemaphore&) = delete;
    CappedSemaphore& operator=(const CappedSemaphore&) = delete;

    // Raises the count by n (never above the cap) and wakes the waiters that the raise covers.
    void Signal(int32_t n = 1);
    void WaitForSignal();

    int32_t GetCount() const { return m_Count.load(); }
    int32_t GetMaximum() const { return m_Maximum; }

private:
    std::atomic<int32_t> m_Count;
    int32_t m_Maximum;
    Semaphore m_Semaphore;
};
