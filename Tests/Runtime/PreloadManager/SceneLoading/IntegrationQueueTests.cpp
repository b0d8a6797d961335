/*
 * Checks the block queue through its public calls alone: reading goes by Peek and then Pop, and
 * GetCapacity shows when blocks are added or freed. Two tests stay on one thread, and the last
 * puts the producer on a second one.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/PreloadManager/IntegrationQueue.h"

namespace
{
TEST(IntegrationQueueTest, GrowsByDoublingBlocksAndFreesEachOnceDrained)
{
    IntegrationQueue<int32_t> queue;
    EXPECT_EQ(1024u, queue.GetCapacity());
    EXPECT_EQ(nullptr, queue.Peek());
    for (int32_t i = 0; i < 1024 + 2048 + 1; ++i)
        queue.Push(i);
    // The first block holds 1024 entries and the second 2048, so entry number 3073 is the one that
    // forces the 4096 block.
    EXPECT_EQ(1024u + 2048u + 4096u, queue.GetCapacity());
    for (int32_t i = 0; i < 1024 + 2048; ++i)
    {
        const int32_t* front = queue.Peek();
        ASSERT_NE(nullptr, front);
        ASSERT_EQ(i, *front);
        // Peeking again does not consume.
        ASSERT_EQ(i, *queue.Peek());
        queue.Pop();
    }
    // The drained blocks go as soon as the consumer moves past them.
    ASSERT_NE(nullptr, queue.Peek());
    EXPECT_EQ(3072, *queue.Peek());
    EXPECT_EQ(4096u, queue.GetCapacity());
    queue.Pop();
    EXPECT_TRUE(queue.IsEmpty());
    // The last block stays allocated when it runs empty.
    EXPECT_EQ(4096u, queue.GetCapacity());
}

TEST(IntegrationQueueTest, AKeptPaceBlockIsReusedInsteadOfGrowing)
{
    IntegrationQueue<PendingUploadEntry> queue;
    for (int32_t round = 0; round < 5000; ++round)
    {
        queue.Push(PendingUploadEntry{uint64_t(round), uint64_t(round) * 2, round});
        const PendingUploadEntry* front = queue.Peek();
        ASSERT_NE(nullptr, front);
        ASSERT_EQ(round, front->instanceID);
        ASSERT_EQ(uint64_t(round) * 2, front->fenceFlags);
        queue.Pop();
    }
    // 5000 entries pass through, yet no more than one is queued at a time, so the first block is
    // enough.
    EXPECT_EQ(1024u, queue.GetCapacity());
}

TEST(IntegrationQueueTest, AConsumerOnAnotherThreadSeesEveryEntryOnceInOrder)
{
    constexpr int32_t kCount = 200000;
    IntegrationQueue<int32_t> queue;
    std::thread producer(
        [&queue]
        {
            for (int32_t i = 0; i < kCount; ++i)
                queue.Push(i);
        });
    int32_t expected = 0;
    while (expected < kCount)
    {
        const int32_t* front = queue.Peek();
        if (front == nullptr)
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(expected, *front);
        queue.Pop();
        ++expected;
    }
    // Joining first means Push has fully returned before the queue is checked and destroyed.
    producer.join();
    EXPECT_TRUE(queue.IsEmpty());
}
} // namespace
