/*
 * Checks that readers share the spin lock while a writer excludes everyone, using both the raw
 * counter and real threads. The first two tests hold the lock on the test thread, start one
 * contender and verify that it gets in only after the last unlock. The last one runs four threads
 * that mix reads and writes over two plain counters.
 */
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

TEST(ReadWriteSpinLock, TwoReadersShareAndAWriterWaitsForBoth)
{
    ReadWriteSpinLock lock;
    lock.ReadLock();
    lock.ReadLock();
    EXPECT_EQ(lock.GetCounter(), 2u);

    std::atomic<bool> writing{false};
    std::thread writer(
        [&]
        {
            lock.WriteLock();
            writing = true;
            lock.WriteUnlock();
        });
    YieldABit();
    EXPECT_FALSE(writing.load());
    // One reader is left, so the writer has to keep waiting.
    lock.ReadUnlock();
    YieldABit();
    EXPECT_FALSE(writing.load());
    lock.ReadUnlock();
    writer.join();
    EXPECT_TRUE(writing.load());
    EXPECT_EQ(lock.GetCounter(), 0u);
}

TEST(ReadWriteSpinLock, ReaderWaitsForTheWriter)
{
    ReadWriteSpinLock lock;
    lock.WriteLock();
    // Pins the exact counter value for one writer and no readers; the unlock must bring it back to
    // 0.
    EXPECT_EQ(lock.GetCounter(), 0xFFFFFFF1u);

    std::atomic<bool> reading{false};
    std::thread reader(
        [&]
        {
            lock.ReadLock();
            reading = true;
            lock.ReadUnlock();
        });
    YieldABit();
    EXPECT_FALSE(reading.load());
    lock.WriteUnlock();
    reader.join();
    EXPECT_TRUE(reading.load());
    EXPECT_EQ(lock.GetCounter(), 0u);
}

// Writers keep two plain counters equal under the lock; a reader that ever sees them differ saw a
// writer inside at the same time.
TEST(ReadWriteSpinLock, WritersExcludeReadersAndEachOther)
{
    ReadWriteSpinLock lock;
    long a = 0;
    long b = 0;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    // Each thread writes on every fourth turn, 5000 times in 20000, which makes 4
                    // * 5000 = 20000 increments in all. Adding t staggers the threads: at i = 0
                    // only thread 0 writes.
                    if ((i + t) % 4 == 0)
                    {
                        lock.WriteLock();
                        ++a;
                        ++b;
                        lock.WriteUnlock();
                    }
                    else
                    {
                        lock.ReadLock();
                        if (a != b)
                            torn.fetch_add(1);
                        lock.ReadUnlock();
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(a, 20000);
    EXPECT_EQ(b, 20000);
}
