#include "Runtime/Threads/Mutex.h"
#include <gtest/gtest.h>
#include <thread>

TEST(Mutex, RecursiveLockBlocksOtherThreadsUntilLastUnlock)
{
    Mutex m;
    m.Lock();
    m.Lock();
    bool taken = true;
    std::thread([&] { taken = m.TryLock(); }).join();
    EXPECT_FALSE(taken);
    m.Unlock();
    std::thread([&] { taken = m.TryLock(); }).join();
    EXPECT_FALSE(taken);
    m.Unlock();
    std::thread([&] {
        taken = m.TryLock();
        if (taken)
            m.Unlock();
    }).join();
    EXPECT_TRUE(taken);
}
