#include "Runtime/Allocator/RingBufferAllocator.h"
#include <gtest/gtest.h>

TEST(RingBufferAllocator, CapacityIsRoundedAndBlocksCarryAnEightByteHeader)
{
    RingBufferAllocator ring(1001, kMemTexture);
    EXPECT_EQ(ring.GetCapacity(), 1004u);
    EXPECT_TRUE(ring.IsEmpty());
    char* a = static_cast<char*>(ring.Allocate(10)); // block of 20 bytes
    char* b = static_cast<char*>(ring.Allocate(3));  // block of 12 bytes
    EXPECT_EQ(ring.GetOldestOffset(), 0);
    EXPECT_EQ(b - a, 20);
    EXPECT_EQ(ring.GetNewestOffset(), 20);
    EXPECT_FALSE(ring.IsEmpty());
    EXPECT_EQ(ring.Allocate(1004), nullptr); // the header no longer fits
    ring.Free(a);
    ring.Free(b);
    EXPECT_TRUE(ring.IsEmpty());
}

TEST(RingBufferAllocator, SpaceReturnsInAllocationOrder)
{
    RingBufferAllocator ring(400, kMemTexture);
    void* a = ring.Allocate(92); // 100-byte blocks
    void* b = ring.Allocate(92);
    void* c = ring.Allocate(92);
    ring.Free(b);
    ring.Free(c);
    EXPECT_EQ(ring.GetOldestOffset(), 0); // a still holds everything behind it
    EXPECT_FALSE(ring.IsEmpty());

    ring.Free(a);
    void* d = ring.Allocate(92); // the collection reclaims a, b and c at once
    EXPECT_EQ(ring.GetOldestOffset(), ring.GetNewestOffset());
    EXPECT_EQ(d, a);
    ring.Free(d);
    EXPECT_TRUE(ring.IsEmpty());
}

TEST(RingBufferAllocator, BlockWrapsToTheStartWhenTheEndIsTooSmall)
{
    RingBufferAllocator ring(400, kMemTexture);
    char* a = static_cast<char*>(ring.Allocate(92)); // [0, 100)
    char* b = static_cast<char*>(ring.Allocate(92)); // [100, 200)
    char* c = static_cast<char*>(ring.Allocate(142)); // [200, 350)
    ring.Free(a);
    ring.Free(b);
    // 50 bytes are left at the end; 200 are free before the oldest block.
    char* d = static_cast<char*>(ring.Allocate(92));
    EXPECT_EQ(d, a);
    EXPECT_EQ(ring.GetOldestOffset(), 200);
    EXPECT_EQ(ring.GetNewestOffset(), 0);
    // Wrapped: only the gap before the oldest block counts now.
    EXPECT_NE(ring.Allocate(92), nullptr); // [100, 200)
    EXPECT_EQ(ring.Allocate(8), nullptr);

    // Reclaiming c follows its wrap mark back to the start.
    ring.Free(c);
    ring.Collect(false);
    EXPECT_EQ(ring.GetOldestOffset(), 0);
}

TEST(RingBufferAllocator, ForcedCollectionDropsLiveBlocks)
{
    RingBufferAllocator ring(256, kMemTexture);
    ring.Allocate(50);
    ring.Allocate(50);
    ring.Collect(false);
    EXPECT_FALSE(ring.IsEmpty());
    ring.Collect(true);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetNewestOffset(), -1);
    ring.Free(nullptr);
}
