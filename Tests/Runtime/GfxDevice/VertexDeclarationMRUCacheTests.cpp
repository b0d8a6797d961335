/*
 * Checks a four-entry cache that leaves entries in place and tracks recency in a separate order of
 * entry indices, newest first, with 255 for an unused position. Each request passes a counting
 * source that is called only on a miss, so the creation count tells hits from misses. A hit moves
 * its index to the front, and a miss in a full cache reuses the entry at the back.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/VertexDeclarationMRUCache.h"

namespace
{
// Stands in for the back end: every create hands out a new declaration and remembers the layout.
class CountingDeclarationSource
{
public:
    VertexDeclaration* operator()(const VertexChannelsInfo& layout)
    {
        m_Created.push_back(layout);
        // The size is read after the push, so the first pointer is &m_Storage[1] and each create
        // up to the 63rd gets its own address inside the array. The pointers are only for
        // comparing; nothing real stands behind them.
        return reinterpret_cast<VertexDeclaration*>(&m_Storage[m_Created.size()]);
    }
    size_t CreateCount() const { return m_Created.size(); }
    const VertexChannelsInfo& Created(size_t i) const { return m_Created[i]; }

private:
    std::vector<VertexChannelsInfo> m_Created;
    char m_Storage[64] = {};
};

VertexChannelsInfo Layout(uint8_t tag)
{
    VertexChannelsInfo layout = {};
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[1] = {0, 12, 0, 3};
    // The tag is the only difference between two layouts; the rest is fixed or zeroed, so equal
    // tags give equal keys.
    layout.channels[3] = {0, 24, tag, 4};
    return layout;
}

class VertexDeclarationMRUCacheTest : public ::testing::Test
{
protected:
    VertexDeclaration* Get(const VertexChannelsInfo& layout) { return cache.Get(layout, source); }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int p = 0; p < VertexDeclarationMRUCache::kEntryCount; ++p)
            order.push_back(cache.GetOrder(p));
        return order;
    }

    VertexDeclarationMRUCache cache;
    CountingDeclarationSource source;
};
} // namespace

TEST_F(VertexDeclarationMRUCacheTest, FirstRequestFillsEntryZeroAndLeavesTheRestEmpty)
{
    EXPECT_EQ(Order(), (std::vector<int>{255, 255, 255, 255}));
    VertexDeclaration* decl = Get(Layout(1));
    EXPECT_EQ(source.CreateCount(), 1u);
    EXPECT_EQ(cache.GetDeclaration(0), decl);
    EXPECT_EQ(Order(), (std::vector<int>{0, 255, 255, 255}));
}

TEST_F(VertexDeclarationMRUCacheTest, FifthLayoutEvictsTheLeastRecentlyUsed)
{
    const VertexChannelsInfo a = Layout(1), b = Layout(2), c = Layout(3), d = Layout(4), e = Layout(5);
    // A to D fill entries 0 to 3, which leaves the order 3, 2, 1, 0 with A's entry last.
    VertexDeclaration* declA = Get(a);
    Get(b);
    Get(c);
    Get(d);
    Get(e);
    EXPECT_EQ(source.CreateCount(), 5u);
    // E took A's entry 0.
    EXPECT_EQ(Order(), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_TRUE(cache.GetKey(0) == e);

    // A is created anew and takes B's entry, now the least recently used.
    VertexDeclaration* declA2 = Get(a);
    EXPECT_EQ(source.CreateCount(), 6u);
    EXPECT_TRUE(source.Created(5) == a);
    EXPECT_NE(declA2, declA);
    // The order was 0, 3, 2, 1, so entry 1 moves from the back to the front and the others keep
    // their sequence.
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 3, 2}));
    EXPECT_TRUE(cache.GetKey(1) == a);

    // C, D and E are still cached.
    Get(c);
    Get(d);
    Get(e);
    // B is not asked for: it lost its entry to A, and requesting it would raise the count to 7.
    EXPECT_EQ(source.CreateCount(), 6u);
}

TEST_F(VertexDeclarationMRUCacheTest, HitMovesTheEntryToTheFrontWithoutCreating)
{
    VertexDeclaration* declA = Get(Layout(1));
    VertexDeclaration* declB = Get(Layout(2));
    EXPECT_EQ(Get(Layout(1)), declA);
    EXPECT_EQ(source.CreateCount(), 2u);
    // Before the hit the order was 1, 0; positions never filled stay at 255.
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 255, 255}));
    EXPECT_EQ(Get(Layout(2)), declB);
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 255, 255}));
    EXPECT_EQ(source.CreateCount(), 2u);
}

TEST_F(VertexDeclarationMRUCacheTest, HitDeepInTheOrderKeepsTheOthersInSequence)
{
    for (uint8_t tag = 1; tag <= 4; ++tag)
        Get(Layout(tag));
    // Order is 3, 2, 1, 0; hitting entry 0 at the back shifts the three before it.
    Get(Layout(1));
    // A plain swap of front and back would give 0, 2, 1, 3 instead and lose the recency of the
    // middle entries.
    EXPECT_EQ(Order(), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(source.CreateCount(), 4u);
}

TEST_F(VertexDeclarationMRUCacheTest, LayoutDifferingOnlyInTheLastDescriptorMisses)
{
    VertexChannelsInfo a = Layout(1);
    VertexChannelsInfo changed = a;
    // The change sits in the last channel of the key, so a comparison that stopped early would
    // wrongly report a hit.
    changed.channels[kShaderChannelCount - 1].dimension = 0x10;
    VertexDeclaration* declA = Get(a);
    VertexDeclaration* declChanged = Get(changed);
    EXPECT_EQ(source.CreateCount(), 2u);
    EXPECT_NE(declA, declChanged);
    EXPECT_EQ(Get(a), declA);
    EXPECT_EQ(source.CreateCount(), 2u);
}
