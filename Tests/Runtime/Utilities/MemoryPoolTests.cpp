/*
 * Tests a pool that cuts large blocks into equal elements and keeps released ones for reuse.
 * Blocks are created on demand, so the block count shows whether a request needed new memory.
 * Refused requests return null and log a message, which a recorder created after the pool picks
 * up.
 */
#include "Runtime/Utilities/MemoryPool.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <vector>
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST(MemoryPoolTest, SizesAreRoundedUp)
{
    struct Case
    {
        uint32_t elementSize;
        uint32_t blockSize;
        uint32_t expectedElement;
        uint32_t expectedBlock;
    };
    // Element sizes round up to a multiple of 8 and block sizes to a multiple of 4096, so 4 and
    // 5000 become 8 and 8192, giving 1024 elements per block.
    const Case cases[] = {{4, 5000, 8, 8192}, {56, 32768, 56, 32768}, {8, 1, 8, 4096}, {16, 4096, 16, 4096}};
    for (const Case& c : cases)
    {
        MemoryPool pool(kMemPoolAlloc, false, "Test", c.elementSize, c.blockSize, 16);
        EXPECT_EQ(c.expectedElement, pool.GetElementSize());
        EXPECT_EQ(c.expectedBlock, pool.GetBlockSize());
        EXPECT_EQ(c.expectedBlock / c.expectedElement, pool.GetElementsPerBlock());
    }
}

TEST(MemoryPoolTest, ElementsAreDistinctAlignedAndRecycledLastInFirstOut)
{
    MemoryPool pool(kMemPoolAlloc, false, "MemPoolAlloc", 56, 32768, 16);
    const uint32_t perBlock = pool.GetElementsPerBlock();
    std::vector<char*> elements;
    // 32768 / 56 gives 585 whole elements, so asking for 588 must open a second block.
    for (uint32_t i = 0; i < perBlock + 3; ++i)
        elements.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(2u, pool.GetBlockCount());

    std::set<char*> distinct(elements.begin(), elements.end());
    EXPECT_EQ(elements.size(), distinct.size());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(elements[0]) % 16);
    // Within a block elements follow one another in address order.
    EXPECT_EQ(elements[0] + 56, elements[1]);
    // Fills all 56 bytes of every element, so the recycling below has to work whatever an element
    // held while in use.
    for (char* element : elements)
        std::memset(element, 0xAB, 56);

    pool.Deallocate(elements[5]);
    pool.Deallocate(elements[9]);
    pool.Deallocate(nullptr);
    // The element released last returns first, and a request smaller than the element size still
    // receives a whole element.
    EXPECT_EQ(elements[9], pool.Allocate(56));
    EXPECT_EQ(elements[5], pool.Allocate(1));
    EXPECT_EQ(2u, pool.GetBlockCount());
}

TEST(MemoryPoolTest, RequestLargerThanTheElementIsRefused)
{
    MemoryPool pool(kMemPoolAlloc, false, "Test", 56, 32768, 16);
    TestLogRecorder log;
    EXPECT_EQ(nullptr, pool.Allocate(57));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("requested larger amount than block size! requested: 57, blocksize: 56", log.Entries()[0].message);
    EXPECT_EQ(1, log.Entries()[0].mode);
    // The size is checked before a block is created, so a refused first request leaves the pool
    // empty.
    EXPECT_EQ(0u, pool.GetBlockCount());
}

TEST(MemoryPoolTest, ElementLargerThanTheBlockHandsOutNothing)
{
    struct Case
    {
        uint32_t elementSize;
        uint32_t blockSize;
    };
    // 4096 / 8192 gives zero elements per block, and a block size of 0 leaves no room either.
    const Case cases[] = {{8192, 4096}, {64, 0}};
    for (const Case& c : cases)
    {
        MemoryPool pool(kMemPoolAlloc, false, "Test", c.elementSize, c.blockSize, 16);
        TestLogRecorder log;
        EXPECT_EQ(nullptr, pool.Allocate());
        EXPECT_EQ(nullptr, pool.Allocate());
        EXPECT_EQ(0u, pool.GetBlockCount());
        // Both failed calls must report the problem, not just the first.
        ASSERT_EQ(2u, log.Entries().size());
        EXPECT_EQ(1, log.Entries()[0].mode);
    }
}

TEST(MemoryPoolTest, RegisteredPoolsAreListed)
{
    MemoryPool pool(kMemPoolAlloc, true, "Registered", 32, 4096, 16);
    RegisterMemoryPool(&pool);
    const dynamic_array<MemoryPool*>* pools = GetRegisteredMemoryPools();
    ASSERT_NE(nullptr, pools);
    ASSERT_FALSE(pools->empty());
    // Other pools may already be in the list, so only the newest entry is compared.
    EXPECT_EQ(&pool, pools->back());
}
} // namespace
