/*
 * Tests a queue of pointers between one producer and one consumer, the random tokens given to
 * connections, and the values a connection holds after a reset. Pop answers null for an empty
 * queue, so the tests push only non-null values. The token generator has one shared state that
 * other tests may have moved on, so the token tests copy the current state and step the copy
 * beside it rather than expect fixed numbers.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include "Modules/UNET/UNETConnectionToken.h"
#include "Modules/UNET/UNETManager.h"
#include "Modules/UNET/UNETMessageQueue.h"

namespace
{
// Makes a distinct pointer out of a number; it is only compared, never followed. n must not be 0,
// which would look like an empty queue.
void* Value(uintptr_t n)
{
    return reinterpret_cast<void*>(n);
}

bool s_RefuseAllocation = false;

void* MaybeAllocate(size_t size, size_t alignment)
{
    // std::aligned_alloc takes the alignment first, the other way round from the queue's allocator
    // signature. Its memory is returned with std::free, as FreeNode does.
    return s_RefuseAllocation ? nullptr : std::aligned_alloc(alignment, size);
}

void FreeNode(void* node)
{
    std::free(node);
}
} // namespace

TEST(UNETMessageQueue, ValuesComeOutInOrderThenNull)
{
    UNETMessageQueue queue;
    EXPECT_EQ(nullptr, queue.Pop());
    ASSERT_TRUE(queue.Push(Value(0xA)));
    ASSERT_TRUE(queue.Push(Value(0xB)));
    EXPECT_EQ(2, queue.GetCount());
    EXPECT_EQ(Value(0xA), queue.Pop());
    EXPECT_EQ(Value(0xB), queue.Pop());
    EXPECT_EQ(nullptr, queue.Pop());
    EXPECT_EQ(0, queue.GetCount());
}

TEST(UNETMessageQueue, PushPopPairsReuseNodes)
{
    UNETMessageQueue queue;
    for (uintptr_t i = 1; i <= 1000; ++i)
    {
        ASSERT_TRUE(queue.Push(Value(i)));
        ASSERT_EQ(Value(i), queue.Pop());
    }
    // At most one value waits at a time, so a thousand pairs must get by with three nodes.
    EXPECT_LE(queue.GetAllocatedNodeCount(), 3);
}

TEST(UNETMessageQueue, ARefusedNodeLeavesTheQueueAsItWas)
{
    UNETMessageQueue queue(&MaybeAllocate, &FreeNode);
    ASSERT_TRUE(queue.Push(Value(1)));
    s_RefuseAllocation = true;
    // The refused push reports false and changes nothing: the count stays 1 and the first value
    // still comes out, followed by null.
    EXPECT_FALSE(queue.Push(Value(2)));
    s_RefuseAllocation = false;
    EXPECT_EQ(1, queue.GetCount());
    EXPECT_EQ(Value(1), queue.Pop());
    EXPECT_EQ(nullptr, queue.Pop());
}

TEST(UNETMessageQueue, OneProducerAndOneConsumerKeepOrder)
{
    UNETMessageQueue queue;
    const uintptr_t count = 200000;
    std::thread producer([&] {
        // A refused push is tried again with the same number, so the sequence the consumer sees
        // has no gaps.
        for (uintptr_t i = 1; i <= count; ++i)
            while (!queue.Push(Value(i)))
            {
            }
    });
    uintptr_t expected = 1;
    // Null means only that nothing has arrived yet, so the loop ends by count and not at the first
    // empty Pop.
    while (expected <= count)
        if (void* value = queue.Pop())
        {
            ASSERT_EQ(Value(expected), value);
            ++expected;
        }
    producer.join();
    EXPECT_EQ(nullptr, queue.Pop());
}

TEST(UNETConnectionToken, TokensFollowXorshift128FromTheSeed)
{
    UNETConnectionTokenState state = GetConnectionTokenState();
    for (int i = 0; i < 8; ++i)
    {
        // Marsaglia's step, written out.
        const uint32_t t = state.x ^ (state.x << 11);
        state = {state.y, state.z, state.w, state.w ^ (state.w >> 19) ^ t ^ (t >> 8)};
        EXPECT_EQ(state.w, NextConnectionToken());
    }
}

TEST(UNETConnection, ResetValues)
{
    // The bits, the lock and the state start with other values than those expected below, so each
    // check shows that the reset wrote them.
    uint8_t bits[4] = {1, 2, 3, 4};
    UNETConnection connection = {};
    connection.bits = bits;
    connection.bitsByteLength = sizeof(bits);
    connection.spinLock.store(7);
    connection.state = 1;
    struct Row
    {
        uint8_t acknowledgeSize;
        uint16_t headerSize;
    };
    // An acknowledge size of 5 is not accepted and gets the same 6 byte header as 0.
    for (const Row& row : {Row{0, 6}, Row{1, 12}, Row{4, 24}, Row{5, 6}})
    {
        const UNETConnectionTokenState before = GetConnectionTokenState();
        ResetUNETConnection(connection, row.acknowledgeSize, 1000);
        EXPECT_EQ(row.headerSize, connection.headerSize);
        UNETConnectionTokenState expected = before;
        // Each reset takes one step of the shared generator, and the connection keeps the low 16
        // bits.
        EXPECT_EQ(static_cast<uint16_t>(StepConnectionToken(expected)), connection.token);
    }
    EXPECT_EQ(-1, connection.lastSentSequence);
    EXPECT_EQ(0xFFFFFFFFu, connection.index);
    // Unsigned arithmetic wraps to 4294966796. Time 1000 less this value is 1500 again, so the
    // connection looks as if it last sent 1500 units ago.
    EXPECT_EQ(1000u - 1500u, connection.lastSendTime);
    EXPECT_EQ(1000u, connection.creationTime);
    EXPECT_EQ(~0ull, connection.acknowledgeWindow[7]);
    // Four bytes of bits make 32.
    EXPECT_EQ(32u, connection.bitLength);
    EXPECT_EQ(0, bits[3]);
    EXPECT_EQ(0, connection.spinLock.load());
    EXPECT_EQ(0xFF, connection.peer[0]);
    EXPECT_EQ(3u, connection.state);
}

TEST(UNETManager, ShutdownWithoutAManagerDoesNothing)
{
    // The calls below are meant to run with no manager, so the test stops here if one exists.
    ASSERT_EQ(nullptr, GetUNETManager());
    ShutdownUNET();
    UNETManager::OnPlayerPaused(true);
    EXPECT_EQ(nullptr, GetUNETManager());
}
