/*
 * Keeps the count in an atomic and touches the inner semaphore only when a thread has to sleep or
 * be woken.
 */
#include "Runtime/Threads/CappedSemaphore.h"
#include <algorithm>

namespace
{
// The count cannot go lower; a wait arriving there returns without waiting.
const int32_t kCountFloor = INT32_MIN + 1;
} // namespace

CappedSemaphore::CappedSemaphore(int32_t maximum)
    : m_Count(0)
    , m_Maximum(maximum)
{
}

void CappedSemaphore::Signal(int32_t n)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t oldCount = m_Count.load(std::memory_order_relaxed);
    int32_t newCount;
    do
    {
        // Widened: a large n must not wrap the count past the cap.
        const int64_t raised = static_cast<int64_t>(oldCount) + n;
        newCount = raised > m_Maximum ? m_Maximum : static_cast<int32_t>(raised);
        if (newCount == oldCount)
            return;
    } while (!m_Count.compare_exchange_weak(oldCount, newCount));

    // Only the part of the raise below zero has sleepers: from -3, a signal of 5 under a cap of 4
    // gives 2, so 0 - (-3) = 3 posts.
    const int32_t woken = std::min(newCount, 0) - std::min(oldCount, 0);
    for (int32_t i = 0; i < woken; ++i)
        m_Semaphore.Signal();
}

void CappedSemaphore::WaitForSignal()
{
    int32_t oldCount = m_Count.load(std::memory_order_relaxed);
    do
    {
        if (oldCount == kCountFloor)
        {
            std::atomic_thread_fence(std::memory_order_seq_cst);
            return;
        }
    } while (!m_Count.compare_exchange_weak(oldCount, oldCount - 1));

    // The old count decides: 1 was a free signal, while 0 or less makes this thread a waiter.
    if (oldCount <= 0)
        m_Semaphore.WaitForSignal();
    std::atomic_thread_fence(std::memory_order_seq_cst);
}
