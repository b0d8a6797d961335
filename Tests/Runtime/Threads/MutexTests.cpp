/*
 * Probes a Mutex from a second thread while the test thread holds it once, twice or through an
 * AutoLock, and again after the last release. The BlockUntilUnlocked tests check that the call
 * waits for a holder and leaves the mutex free.
 */
#include "Runtime/Threads/Mutex.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
// The probe needs its own thread because the mutex is recursive: TryLock by the owner would
// succeed and prove nothing. Joining first makes the plain bool ready to read.
bool TryLockFromOtherThread(Mutex& m)
{
    bool taken = false;
    std::thread([&] {
        taken = m.TryLock();
        if (taken)
            m.Unlock();
    }).join();
    return taken;
}
} // namespace

TEST(Mutex, RecursiveLockBlocksOtherThreadsUntilLastUnlock)
{
    Mutex m;
    m.Lock();
    m.Lock();
    EXPECT_FALSE(TryLockFromOtherThread(m));
    m.Unlock();
    EXPECT_FALSE(TryLockFromOtherThread(m));
    m.Unlock();
    EXPECT_TRUE(TryLockFromOtherThread(m));
}

TEST(Mutex, AutoLockHoldsForItsScope)
{
    Mutex m;
    {
        Mutex::AutoLock lock(m);
        EXPECT_FALSE(TryLockFromOtherThread(m));
    }
    EXPECT_TRUE(TryLockFromOtherThread(m));
}

TEST(Mutex, BlockUntilUnlockedReturnsAtOnceWhenFree)
{
    Mutex m;
    m.BlockUntilUnlocked();
    EXPECT_TRUE(TryLockFromOtherThread(m));
}

TEST(Mutex, BlockUntilUnlockedWaitsForTheHolder)
{
    Mutex m;
    m.Lock();
    std::atomic<bool> entered(false);
    std::atomic<bool> returned(false);
    std::thread waiter([&] {
        entered = true;
        m.BlockUntilUnlocked();
        returned = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    YieldABit();
    EXPECT_FALSE(returned.load());
    m.Unlock();
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(TryLockFromOtherThread(m));
}
