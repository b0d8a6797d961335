/*
 * Checks that the semaphore counts signals, wakes a sleeping waiter and starts from zero after
 * Reset or after Destroy and Create. The tests read the pending count straight from the POSIX
 * handle.
 */
#include "Runtime/Threads/Semaphore.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
// Starts at -1 so that a failed sem_getvalue is not mistaken for an empty semaphore.
int PendingSignals(const Semaphore& semaphore)
{
    int value = -1;
    sem_getvalue(semaphore.GetHandle(), &value);
    return value;
}
} // namespace

TEST(Semaphore, SignalsGivenBeforeTheWaitsReleaseThemAtOnce)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    EXPECT_EQ(0, PendingSignals(semaphore));
}

TEST(Semaphore, SignalWakesAWaitingThread)
{
    Semaphore semaphore;
    std::atomic<bool> woken(false);
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woken = true;
    });
    // Gives the waiter time to pass the wait wrongly before any signal exists.
    YieldABit();
    EXPECT_FALSE(woken.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken.load());
}

TEST(Semaphore, ResetDropsPendingSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    ASSERT_NE(nullptr, semaphore.GetHandle());
    EXPECT_EQ(0, PendingSignals(semaphore));

    // Still usable afterwards, and only the new signal counts.
    semaphore.Signal();
    semaphore.WaitForSignal();
    EXPECT_EQ(0, PendingSignals(semaphore));
}

TEST(Semaphore, DestroyClearsTheHandleAndCreateStartsAtZero)
{
    Semaphore semaphore;
    // Left pending on purpose: the count of 0 after Create then shows that the old signal did not
    // survive.
    semaphore.Signal();
    semaphore.Destroy();
    EXPECT_EQ(nullptr, semaphore.GetHandle());
    semaphore.Destroy(); // the destructor runs it again
    semaphore.Create();
    ASSERT_NE(nullptr, semaphore.GetHandle());
    EXPECT_EQ(0, PendingSignals(semaphore));
}
