/*
 * Checks the lock through both its blocking behaviour and its packed state word, which holds
 * separate counts of active readers, waiting readers and writers. The ordered tests poll those
 * counts to learn that a thread has queued before they take the next step, so the order does not
 * depend on timing. A final contention test mixes readers and writers and looks for any overlap.
 * Several tests end by expecting a state of 0, which catches a count that was not given back.
 */
#include "Runtime/Threads/ReadWriteLock.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
int64_t Active(const ReadWriteLock& lock)
{
    return ReadWriteLock::ActiveReaders(lock.GetState());
}
int64_t Waiting(const ReadWriteLock& lock)
{
    return ReadWriteLock::WaitingReaders(lock.GetState());
}
int64_t Writers(const ReadWriteLock& lock)
{
    return ReadWriteLock::Writers(lock.GetState());
}
} // namespace

TEST(ReadWriteLock, UncontendedLocksChangeOnlyTheirCounter)
{
    ReadWriteLock lock;
    lock.ReadLock();
    lock.ReadLock();
    EXPECT_EQ(2, Active(lock));
    lock.ReadUnlock();
    lock.ReadUnlock();
    EXPECT_EQ(0, lock.GetState());
    lock.WriteLock();
    // The writer count starts at bit 42, so one writer with no readers is exactly 1 << 42.
    EXPECT_EQ(int64_t(1) << 42, lock.GetState());
    lock.WriteUnlock();
    EXPECT_EQ(0, lock.GetState());
}

// Three readers hold the lock; a writer queues, then a fourth reader queues behind it. The
// writer gets the lock from the last of the three; the fourth reader is made active by the
// writer's unlock itself.
TEST(ReadWriteLock, WriterWaitsForReadersThenHandsOverToQueuedReader)
{
    ReadWriteLock lock;
    for (int i = 0; i < 3; ++i)
        lock.ReadLock(); // the counters do not care which thread holds them

    std::atomic<int> order(0);
    std::atomic<int> writerOrder(0);
    std::atomic<int> readerOrder(0);
    std::atomic<int64_t> stateSeenByWriter(-1);
    std::atomic<bool> releaseReader(false);

    std::thread writer([&] {
        lock.WriteLock();
        writerOrder = ++order;
        stateSeenByWriter = lock.GetState();
        lock.WriteUnlock();
    });
    // The writer must be queued before the fourth reader starts; otherwise that reader would
    // simply join the three active ones.
    ASSERT_TRUE(WaitUntil([&] { return Writers(lock) == 1; }));

    std::thread reader([&] {
        lock.ReadLock();
        readerOrder = ++order;
        while (!releaseReader.load())
            std::this_thread::yield();
        lock.ReadUnlock();
    });
    // A reader that arrives behind a writer is counted as waiting, so the active count stays at 3.
    ASSERT_TRUE(WaitUntil([&] { return Waiting(lock) == 1; }));
    EXPECT_EQ(3, Active(lock));

    lock.ReadUnlock();
    lock.ReadUnlock();
    // Two of three read locks are gone. The pause gives a writer that was let in too early time to
    // show itself.
    YieldABit();
    EXPECT_EQ(0, writerOrder.load());
    lock.ReadUnlock();

    writer.join();
    EXPECT_EQ(1, writerOrder.load());
    // The snapshot was taken inside the write lock: no active readers, the fourth reader still
    // waiting, and the writer itself counted once.
    const int64_t seen = stateSeenByWriter.load();
    EXPECT_EQ(0, ReadWriteLock::ActiveReaders(seen));
    EXPECT_EQ(1, ReadWriteLock::WaitingReaders(seen));
    EXPECT_EQ(1, ReadWriteLock::Writers(seen));

    // The reader holds its lock now and has not touched the state word itself.
    ASSERT_TRUE(WaitUntil([&] { return readerOrder.load() != 0; }));
    EXPECT_EQ(2, readerOrder.load());
    // The whole word is 1: one active reader, with the waiting and writer counts back at zero. The
    // reader spins on releaseReader so that this can be checked before it unlocks.
    EXPECT_EQ(int64_t(1), lock.GetState());
    releaseReader = true;
    reader.join();
    EXPECT_EQ(0, lock.GetState());
}

TEST(ReadWriteLock, SecondWriterWaitsForTheFirstUnlock)
{
    ReadWriteLock lock;
    lock.WriteLock();
    std::atomic<bool> secondIn(false);
    std::thread second([&] {
        lock.WriteLock();
        secondIn = true;
        lock.WriteUnlock();
    });
    // The count covers the holder and the queued writer, so 2 means the second thread has reached
    // WriteLock.
    ASSERT_TRUE(WaitUntil([&] { return Writers(lock) == 2; }));
    YieldABit();
    EXPECT_FALSE(secondIn.load());
    lock.WriteUnlock();
    second.join();
    EXPECT_TRUE(secondIn.load());
    EXPECT_EQ(0, lock.GetState());
}

TEST(ReadWriteLock, WritersAreExclusiveUnderContention)
{
    ReadWriteLock lock;
    int value = 0; // deliberately not atomic: the lock must protect it
    std::atomic<int> insideWriters(0);
    std::atomic<bool> overlap(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
            {
                lock.WriteLock();
                // The counter is atomic so that an overlap is still detected reliably if the lock
                // fails; more than one writer inside gives a value other than 1.
                if (++insideWriters != 1)
                    overlap = true;
                ++value;
                --insideWriters;
                lock.WriteUnlock();
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
            {
                lock.ReadLock();
                if (insideWriters.load() != 0)
                    overlap = true;
                lock.ReadUnlock();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(overlap.load());
    // Four writer threads add 2000 each; a lost update would leave less than 8000.
    EXPECT_EQ(8000, value);
    EXPECT_EQ(0, lock.GetState());
}
