/*
 * Exercises a linked queue that keeps one dummy node at its head. Enqueue links in the caller's
 * node, while Dequeue hands back the old dummy filled with the next payload and leaves the node
 * that brought the payload as the new dummy. A caller therefore frees the nodes it receives, not
 * the ones it enqueued. Single-threaded tests fix this exchange and the chain order, and a
 * threaded test checks delivery under contention.
 */
#include "Runtime/Threads/AtomicQueue.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Carries a plain integer in a pointer-sized payload slot; Value turns it back. These pointers are
// never dereferenced.
void* Word(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

intptr_t Value(void* word)
{
    return reinterpret_cast<intptr_t>(word);
}

// Nodes come from the heap under the queue's own memory label, because ownership moves: a node can
// end up as the dummy that the queue disposes of.
AtomicNode* NewNode()
{
    AtomicNode* node = static_cast<AtomicNode*>(VZ_MALLOC(kMemThread, sizeof(AtomicNode)));
    node->_next = nullptr;
    return node;
}
} // namespace

TEST(AtomicQueue, DequeueAnswersTheOldDummyCarryingThePayload)
{
    AtomicQueue* queue = CreateAtomicQueue(kMemThread);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(queue) % 64, 0u);
    EXPECT_TRUE(queue->IsEmpty());

    AtomicNode* a = NewNode();
    AtomicNode* b = NewNode();
    a->data[0] = Word(1);
    a->data[1] = Word(2);
    a->data[2] = Word(3);
    b->data[0] = Word(4);
    b->data[1] = Word(5);
    b->data[2] = Word(6);
    queue->Enqueue(a);
    queue->Enqueue(b);
    EXPECT_FALSE(queue->IsEmpty());

    // The list is dummy, a, b. This call returns the dummy with 1, 2, 3 and leaves a as the dummy;
    // the next returns a, its payload overwritten with b's 4, 5, 6.
    AtomicNode* first = queue->Dequeue();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, a);
    EXPECT_NE(first, b);
    EXPECT_EQ(Value(first->data[0]), 1);
    EXPECT_EQ(Value(first->data[1]), 2);
    EXPECT_EQ(Value(first->data[2]), 3);

    AtomicNode* second = queue->Dequeue();
    EXPECT_EQ(second, a);
    EXPECT_EQ(Value(second->data[0]), 4);
    EXPECT_EQ(Value(second->data[2]), 6);

    // With just the dummy left there is no payload to hand out, so the answer is null.
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_TRUE(queue->IsEmpty());

    // b is the dummy now and goes with the queue; the caller owns the other two.
    VZ_FREE(kMemThread, first);
    VZ_FREE(kMemThread, second);
    DestroyAtomicQueue(queue, kMemThread);
}

TEST(AtomicQueue, EnqueueAllKeepsChainOrder)
{
    AtomicQueue queue(kMemThread);
    AtomicNode* nodes[4];
    for (int i = 0; i < 4; ++i)
    {
        nodes[i] = NewNode();
        nodes[i]->data[0] = Word(10 + i);
    }
    queue.Enqueue(nodes[0]);
    // The chain must be linked before the call, since EnqueueAll receives just its first and last
    // node.
    nodes[1]->_next = nodes[2];
    nodes[2]->_next = nodes[3];
    queue.EnqueueAll(nodes[1], nodes[3]);

    // Collects the initial dummy and nodes 0 to 2. Node 3 stays behind as the queue's dummy, so
    // freeing it here would be wrong.
    std::vector<AtomicNode*> returned;
    for (int i = 0; i < 4; ++i)
    {
        AtomicNode* node = queue.Dequeue();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Value(node->data[0]), 10 + i);
        returned.push_back(node);
    }
    EXPECT_EQ(queue.Dequeue(), nullptr);
    for (AtomicNode* node : returned)
        VZ_FREE(kMemThread, node);
}

// Several producers and consumers at once: every item arrives exactly once, and each consumer sees
// each producer's items in the order they were enqueued.
TEST(AtomicQueue, ConcurrentProducersAndConsumersKeepEveryItemOnceAndInOrder)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kPerProducer = 20000;
    constexpr int kTotal = kProducers * kPerProducer;
    AtomicQueue* queue = CreateAtomicQueue(kMemThread);

    // Allocated up front, so the producer threads spend their loops on enqueuing.
    std::vector<std::vector<AtomicNode*>> producerNodes(kProducers);
    for (int p = 0; p < kProducers; ++p)
        for (int i = 0; i < kPerProducer; ++i)
            producerNodes[p].push_back(NewNode());

    std::vector<std::atomic<int>> received(kTotal);
    for (std::atomic<int>& r : received)
        r = 0;
    std::atomic<int> consumed{0};
    std::atomic<int> orderViolations{0};
    std::vector<std::vector<AtomicNode*>> returned(kConsumers);

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back(
            [&, p]
            {
                for (int i = 0; i < kPerProducer; ++i)
                {
                    AtomicNode* node = producerNodes[p][i];
                    node->data[0] = Word(p);
                    node->data[1] = Word(i);
                    node->data[2] = Word(p * kPerProducer + i);
                    queue->Enqueue(node);
                }
            });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back(
            [&, c]
            {
                // Starts at -1 so that item 0 counts as newer than anything seen.
                std::vector<intptr_t> last(kProducers, -1);
                // Consumers stop on the shared count and not on a null result, which may just mean
                // that the producers are behind.
                while (consumed.load() < kTotal)
                {
                    AtomicNode* node = queue->Dequeue();
                    if (node == nullptr)
                        continue;
                    const intptr_t p = Value(node->data[0]);
                    const intptr_t i = Value(node->data[1]);
                    // The third word repeats the first two in one number, such as 2 * 20000 + 5 =
                    // 40005. A mismatch means the payload mixes words of different items.
                    if (i <= last[p] || Value(node->data[2]) != p * kPerProducer + i)
                        orderViolations.fetch_add(1);
                    last[p] = i;
                    received[p * kPerProducer + i].fetch_add(1);
                    returned[c].push_back(node);
                    consumed.fetch_add(1);
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(orderViolations.load(), 0);
    EXPECT_TRUE(queue->IsEmpty());
    for (int i = 0; i < kTotal; ++i)
        ASSERT_EQ(received[i].load(), 1) << "item " << i;
    // Nodes are freed after the join, when no thread can still be reading one. The total balances
    // because the initial dummy was handed out while one producer node remains as the dummy.
    size_t returnedCount = 0;
    for (std::vector<AtomicNode*>& nodes : returned)
    {
        returnedCount += nodes.size();
        for (AtomicNode* node : nodes)
            VZ_FREE(kMemThread, node);
    }
    EXPECT_EQ(returnedCount, static_cast<size_t>(kTotal));
    DestroyAtomicQueue(queue, kMemThread);
}
