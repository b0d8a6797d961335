/*
 * Four threads take the lock through AutoLock and update plain variables. An overlap or a lost
 * increment would show as a set flag or a total below 4 * 5000 = 20000.
 */
#include "Runtime/Threads/SimpleLock.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(SimpleLock, SerialisesContendedThreads)
{
    SimpleLock lock;
    int value = 0;
    int inside = 0;
    bool overlap = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i)
            {
                SimpleLock::AutoLock guard(lock);
                if (++inside != 1)
                    overlap = true;
                ++value;
                --inside;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(overlap);
    EXPECT_EQ(20000, value);
}
