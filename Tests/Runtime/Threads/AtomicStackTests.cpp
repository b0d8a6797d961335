/*
 * Exercises a stack that links caller-owned nodes through their _next field, so pushing allocates
 * nothing and local nodes will do. The single-threaded tests fix the order for single pushes,
 * chains and PopAll. The threaded tests store each node's index in its payload and count by that
 * index, which exposes a node that was lost or handed out twice.
 */
#include "Runtime/Threads/AtomicStack.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

TEST(AtomicStack, PushAllThenPopReturnsChainOrder)
{
    AtomicStack stack;
    AtomicNode nodes[3];
    // Links just the inside of the chain. The last node's _next is left unset, so PushAll has to
    // terminate it; the null from the fourth Pop shows that it does.
    nodes[0]._next = &nodes[1];
    nodes[1]._next = &nodes[2];
    stack.PushAll(&nodes[0], &nodes[2]);
    EXPECT_FALSE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), &nodes[0]);
    EXPECT_EQ(stack.Pop(), &nodes[1]);
    EXPECT_EQ(stack.Pop(), &nodes[2]);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(AtomicStack, PushIsLastInFirstOutAndPopAllTakesTheChain)
{
    AtomicStack stack;
    AtomicNode a, b, c;
    stack.Push(&a);
    stack.Push(&b);
    EXPECT_EQ(stack.Pop(), &b);
    stack.Push(&c);
    // After b was popped the stack holds c above a. PopAll detaches both at once, and the caller
    // walks the null-terminated chain itself; on an empty stack it returns null.
    AtomicNode* chain = stack.PopAll();
    EXPECT_TRUE(stack.IsEmpty());
    ASSERT_EQ(chain, &c);
    ASSERT_EQ(chain->_next, &a);
    EXPECT_EQ(chain->_next->_next, nullptr);
    EXPECT_EQ(stack.PopAll(), nullptr);
}

TEST(AtomicStack, CreatedStackIsEmptyAndOwnsACacheLine)
{
    AtomicStack* stack = CreateAtomicStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack) % 64, 0u);
    EXPECT_TRUE(stack->IsEmpty());
    AtomicNode node;
    stack->Push(&node);
    // Drops the link to the node without freeing it, which matters here because the node is a
    // local variable.
    stack->Clear();
    EXPECT_TRUE(stack->IsEmpty());
    DestroyAtomicStack(stack);
}

// Threads pop and push the same few nodes back as fast as they can: the pattern that makes a plain
// pointer swap hand one node to two threads (ABA). Each node may have one owner at a time.
TEST(AtomicStack, ConcurrentPopPushNeverLosesOrDuplicatesNodes)
{
    // Four threads hold at most two nodes each, so at least 56 of the 64 stay on the stack and the
    // few near the top keep changing hands.
    constexpr int kThreads = 4;
    constexpr int kNodes = 64;
    constexpr int kRounds = 100000;
    AtomicStack stack;
    std::vector<AtomicNode> nodes(kNodes);
    std::vector<std::atomic<int>> owners(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        nodes[i].data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i));
        owners[i] = 0;
        stack.Push(&nodes[i]);
    }

    std::atomic<int> doubleOwned{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                AtomicNode* held[2];
                for (int round = 0; round < kRounds; ++round)
                {
                    // Holding two at once lets the head change to a different node and back.
                    int count = 0;
                    while (count < 2)
                    {
                        AtomicNode* node = stack.Pop();
                        if (node == nullptr)
                            break;
                        const intptr_t index = reinterpret_cast<intptr_t>(node->data[0]);
                        // The exchange returns the previous mark, so a 1 means another thread
                        // holds this node right now.
                        if (owners[index].exchange(1) != 0)
                            doubleOwned.fetch_add(1);
                        held[count++] = node;
                    }
                    // Pushes back in reverse. If A then B were popped, B goes on first and A
                    // becomes the head again, the same pointer a slower thread may have read
                    // before.
                    for (int i = count - 1; i >= 0; --i)
                    {
                        // The mark is cleared before the push. Once pushed, the node can be popped
                        // by another thread at once, and a mark still set would be counted as
                        // double ownership.
                        owners[reinterpret_cast<intptr_t>(held[i]->data[0])].store(0);
                        stack.Push(held[i]);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(doubleOwned.load(), 0);
    std::vector<int> seen(kNodes, 0);
    int total = 0;
    // The bound on total ends the walk even if damaged links form a cycle; it then stops at 65 and
    // the count check fails.
    for (AtomicNode* node = stack.PopAll(); node != nullptr && total <= kNodes; node = node->_next, ++total)
        ++seen[reinterpret_cast<intptr_t>(node->data[0])];
    EXPECT_EQ(total, kNodes);
    // Checked per node, because a right total could hide one node missing and another seen twice.
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(seen[i], 1) << "node " << i;
}

TEST(AtomicStack, ConcurrentProducersAndConsumersHandOverEveryNodeOnce)
{
    constexpr int kProducers = 3;
    constexpr int kConsumers = 3;
    constexpr int kPerProducer = 20000;
    constexpr int kTotal = kProducers * kPerProducer;
    AtomicStack stack;
    std::vector<AtomicNode> nodes(kTotal);
    std::vector<std::atomic<int>> popped(kTotal);
    for (int i = 0; i < kTotal; ++i)
    {
        nodes[i].data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i));
        popped[i] = 0;
    }
    std::atomic<int> consumed{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back(
            [&, p]
            {
                for (int i = 0; i < kPerProducer; i += 2)
                {
                    AtomicNode* first = &nodes[p * kPerProducer + i];
                    AtomicNode* second = &nodes[p * kPerProducer + i + 1];
                    // Alternates both ways of adding: i = 0 pushes two single nodes, i = 2 pushes
                    // the pair as a chain. The item count is even, so i + 1 stays within the
                    // producer's share.
                    if (i % 4 == 0)
                    {
                        stack.Push(first);
                        stack.Push(second);
                    }
                    else
                    {
                        first->_next = second;
                        stack.PushAll(first, second);
                    }
                }
            });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back(
            [&]
            {
                // An empty stack is no reason to stop, since producers may still be running; the
                // shared count ends the loop.
                while (consumed.load() < kTotal)
                {
                    if (AtomicNode* node = stack.Pop())
                    {
                        popped[reinterpret_cast<intptr_t>(node->data[0])].fetch_add(1);
                        consumed.fetch_add(1);
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_TRUE(stack.IsEmpty());
    for (int i = 0; i < kTotal; ++i)
        ASSERT_EQ(popped[i].load(), 1) << "node " << i;
}
