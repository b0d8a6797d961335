/*
 * Checks that the vertex declaration cache hands out one declaration per layout: with and without
 * its concurrent table, while that table grows, and while several threads ask at once. The tests
 * compare returned pointers and read the `created` count, so a lost or doubled entry shows up as a
 * changed pointer or a wrong count. The growth test also follows a replaced table through the
 * end-of-frame queue until it is released. The last test needs no cache and checks which streams a
 * declaration marks as used.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Tests/Fixtures/GfxDevice/CountingVertexDeclarationCache.h"
#include "Tests/Fixtures/GfxDevice/FakeGfxEndOfFrameQueue.h"

namespace
{
typedef CountingVertexDeclarationCache CountingDeclarationCache;

VertexChannelsInfo Layout(int n)
{
    return CountingVertexDeclarationCache::Layout(n);
}

TEST(VertexDeclarationCacheTest, OneLayoutIsCreatedOnceAndAgainAfterClear)
{
    for (int32_t mode : {0, 1, 2, 5})
    {
        CountingDeclarationCache cache(mode);
        EXPECT_EQ(mode >= 2, cache.UsesConcurrentCache()) << mode;
        VertexDeclaration* first = cache.GetVertexDeclaration(Layout(1));
        EXPECT_EQ(first, cache.GetVertexDeclaration(Layout(1))) << mode;
        EXPECT_NE(first, cache.GetVertexDeclaration(Layout(2))) << mode;
        EXPECT_EQ(2, cache.created.load()) << mode;
        cache.Clear();
        cache.GetVertexDeclaration(Layout(1));
        // Two layouts before Clear and one after make 3. Clear leaves the count alone, so an entry
        // that survived it would keep the count at 2.
        EXPECT_EQ(3, cache.created.load()) << mode;
    }
}

TEST(VertexDeclarationCacheTest, SeventeenthLayoutGrowsTheTableAndTheOldOneGoesAtTheSecondTrigger)
{
    {
        // Declared before the cache, so it is destroyed after it. The enclosing block ends both
        // before the second cache below, which has to run without a queue.
        FakeGfxEndOfFrameQueue queue;
        CountingDeclarationCache cache(2);
        std::vector<VertexDeclaration*> declarations;
        for (int n = 0; n < 16; ++n)
            declarations.push_back(cache.GetVertexDeclaration(Layout(n)));
        // Sixteen entries fill half of the 32 buckets without growth; the next insert doubles the
        // table to 64.
        EXPECT_EQ(32u, cache.GetConcurrentCache().GetBucketCount());
        EXPECT_EQ(0, queue.GetQueuedForNextFrameCount());
        cache.GetVertexDeclaration(Layout(16));
        EXPECT_EQ(64u, cache.GetConcurrentCache().GetBucketCount());
        EXPECT_EQ(1, queue.GetQueuedForNextFrameCount());
        // Every earlier entry moved into the new table.
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(declarations[n], cache.GetVertexDeclaration(Layout(n)));
        EXPECT_EQ(17, cache.created.load());

        queue.Trigger();
        EXPECT_EQ(1u, queue.GetPendingCount());
        EXPECT_EQ(1, DelayedDeletor::GetPendingCount());
        queue.Trigger();
        EXPECT_EQ(0u, queue.GetPendingCount());
        EXPECT_EQ(0, DelayedDeletor::GetPendingCount());
    }

    // Without a queue the replaced table stays with the cache until it goes.
    CountingDeclarationCache cache(3);
    for (int n = 0; n < 17; ++n)
        cache.GetVertexDeclaration(Layout(n));
    EXPECT_EQ(1u, cache.GetConcurrentCache().GetUnqueuedTableCount());
}

TEST(VertexDeclarationCacheTest, ConcurrentReadersAndWritersCreateEachLayoutOnce)
{
    CountingDeclarationCache cache(2);
    const int kLayouts = 300;
    const int kThreads = 4;
    // Sized up front: each thread writes only its own row, so no vector reallocates and no lock is
    // needed.
    std::vector<std::vector<VertexDeclaration*>> seen(kThreads, std::vector<VertexDeclaration*>(kLayouts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int i = 0; i < kLayouts; ++i)
                {
                    // Each thread starts 37 layouts further on, so threads insert different
                    // layouts at the same moment; the modulo wraps the index, as in (200 + 3 * 37)
                    // % 300 = 11.
                    const int n = (i + t * 37) % kLayouts;
                    VertexDeclaration* declaration = cache.GetVertexDeclaration(Layout(n));
                    if (round == 0)
                        seen[t][n] = declaration;
                    else
                        EXPECT_EQ(seen[t][n], declaration);
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kLayouts, cache.created.load());
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[0], seen[t]);
}

TEST(VertexDeclarationTest, MarksTheStreamsOfPresentChannels)
{
    VertexChannelsInfo layout;
    // Only three channels are set below; without the clearing the others would hold indeterminate
    // values.
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[2] = ChannelInfo{2, 0, 0, 1};
    layout.channels[5] = ChannelInfo{0, 12, 0, 0};
    layout.channels[6] = ChannelInfo{9, 0, 0, 4}; // no such stream: not recorded
    VertexDeclaration declaration(layout);
    EXPECT_EQ(1, declaration.streamUsed[0]);
    EXPECT_EQ(0, declaration.streamUsed[1]);
    EXPECT_EQ(1, declaration.streamUsed[2]);
    EXPECT_EQ(0, declaration.streamUsed[3]);
}
} // namespace
