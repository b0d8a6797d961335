/*
 * Follows scopes that each take a pool node with a stack allocator while open and give it back,
 * emptied, on closing. The current scope is checked as scopes nest and close, and node addresses
 * are compared to show when a node is shared or reused.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include "Runtime/Allocator/StackAllocator.h"

TEST(ManagedTempMemScope, NestedScopesCloseBackToTheOuterOne)
{
    EXPECT_EQ(ManagedTempMemScope::GetCurrent(), nullptr);
    {
        ManagedTempMemScope outer;
        EXPECT_EQ(ManagedTempMemScope::GetCurrent(), &outer);
        {
            ManagedTempMemScope inner;
            EXPECT_EQ(ManagedTempMemScope::GetCurrent(), &inner);
            EXPECT_NE(inner.GetPoolNode(), outer.GetPoolNode());
        }
        EXPECT_EQ(ManagedTempMemScope::GetCurrent(), &outer);
    }
    EXPECT_EQ(ManagedTempMemScope::GetCurrent(), nullptr);
}

TEST(ManagedTempMemScope, ClosingReleasesEverythingAndTheNodeIsReused)
{
    const ManagedTempMemPoolNode* first = nullptr;
    {
        ManagedTempMemScope scope;
        first = scope.GetPoolNode();
        StackAllocator& allocator = scope.GetAllocator();
        scope.RecordAllocation(allocator.Allocate(100, 16));
        // Not recorded: the scope still empties its allocator.
        allocator.Allocate(200, 16);
        // 100 + 200 = 300 is a lower bound, since alignment may add padding.
        EXPECT_GE(allocator.GetAllocatedBytes(), 300u);
    }
    ManagedTempMemScope again;
    EXPECT_EQ(again.GetPoolNode(), first);
    EXPECT_EQ(again.GetAllocator().GetAllocatedBytes(), 0u);
}

TEST(ManagedTempMemScope, ScopesOpenOnTwoThreadsAtOnceTakeDifferentNodes)
{
    std::atomic<int> open{0};
    const ManagedTempMemPoolNode* nodes[2] = {nullptr, nullptr};
    auto body = [&](int index) {
        ManagedTempMemScope scope;
        // Each thread writes its own element and the test reads them after both joins, so no lock
        // is needed.
        nodes[index] = scope.GetPoolNode();
        // Without this meeting point one scope could close early and the other reuse its node,
        // making the final comparison fail by chance.
        open.fetch_add(1);
        // Both scopes are open before either closes.
        while (open.load() < 2)
            std::this_thread::yield();
    };
    std::thread a(body, 0);
    std::thread b(body, 1);
    a.join();
    b.join();
    EXPECT_NE(nodes[0], nullptr);
    EXPECT_NE(nodes[0], nodes[1]);
}
