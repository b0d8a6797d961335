#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/InPlaceAllocator.h"

using animcore::memory::ChainedAllocator;
using animcore::memory::InPlaceAllocator;

TEST(InPlaceAllocator, ExactFitSucceedsAndOneByteMoreIsNull)
{
    alignas(16) uint8_t buffer[64];
    struct Row
    {
        size_t first;
        size_t second;
        bool secondFits;
    };
    // After 4 bytes the cursor rounds up to 16 for the second piece: 48 bytes are left.
    const Row rows[] = {{4, 48, true}, {4, 49, false}, {64, 0, true}, {0, 65, false}, {16, 48, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.first << " then " << row.second);
        InPlaceAllocator allocator(buffer, sizeof(buffer));
        EXPECT_EQ(buffer, allocator.Allocate(row.first, 4));
        void* second = allocator.Allocate(row.second, 16);
        if (row.secondFits)
        {
            EXPECT_EQ(buffer + (row.first + 15) / 16 * 16, second);
            EXPECT_EQ((row.first + 15) / 16 * 16 + row.second, allocator.GetUsedSize());
        }
        else
        {
            EXPECT_EQ(nullptr, second);
            EXPECT_EQ(row.first, allocator.GetUsedSize()) << "a refused piece leaves the cursor";
        }
    }
    // A size near the address space's end must not wrap around into a "fit".
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    allocator.Allocate(8, 8);
    EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX - 4, 8));
    EXPECT_EQ(8u, allocator.GetUsedSize());
}

TEST(ChainedAllocator, LargeRequestGetsABlockOfItsOwnSize)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(0u, allocator.GetBlockCount()) << "nothing is taken before the first piece";
    uint8_t* first = static_cast<uint8_t*>(allocator.Allocate(100, 16));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(4096u, allocator.GetCurrentBlockCapacity());
    uint8_t* large = static_cast<uint8_t*>(allocator.Allocate(5000, 16));
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(2u, allocator.GetBlockCount());
    EXPECT_EQ(5000u, allocator.GetCurrentBlockCapacity());
    std::memset(large, 0xAB, 5000);
    // The large block is full: the next piece starts a third, ordinary block.
    EXPECT_NE(nullptr, allocator.Allocate(1, 1));
    EXPECT_EQ(3u, allocator.GetBlockCount());
    EXPECT_EQ(4096u, allocator.GetCurrentBlockCapacity());
    allocator.Reset();
    EXPECT_EQ(0u, allocator.GetBlockCount());
    EXPECT_NE(nullptr, allocator.Allocate(8, 8)) << "usable again after a reset";
}

TEST(ChainedAllocator, WideAlignmentsHoldForEveryPieceAndTheWholeCapacityIsUsable)
{
    for (size_t alignment : {1u, 8u, 16u, 64u, 256u})
    {
        SCOPED_TRACE(alignment);
        ChainedAllocator allocator(512);
        for (int i = 0; i < 40; ++i)
        {
            const size_t size = 1 + (i * 37) % 300;
            uint8_t* piece = static_cast<uint8_t*>(allocator.Allocate(size, alignment));
            ASSERT_NE(nullptr, piece);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(piece) % alignment);
            // Filled to the last byte: a block whose data start was rounded past its allocation
            // would show here under the address sanitizer.
            std::memset(piece, i, size);
        }
        uint8_t* whole = static_cast<uint8_t*>(allocator.Allocate(512, alignment));
        ASSERT_NE(nullptr, whole);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(whole) % alignment);
        std::memset(whole, 0xCD, 512);
    }
}

TEST(ChainedAllocator, ReserveStartsOneBlockForAKnownTotal)
{
    struct Row
    {
        bool allocateFirst;
        size_t reserve;
        size_t blocks;
        size_t capacity;
    };
    const Row rows[] = {
        {false, 100, 1, 100},   // as the first block: exactly the size
        {false, 0, 0, 0},       // nothing
        {true, 100, 2, 4096},   // after other blocks: at least the block size
        {true, 10000, 2, 10000},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.allocateFirst << " " << row.reserve);
        ChainedAllocator allocator(4096);
        if (row.allocateFirst)
            allocator.Allocate(16, 16);
        allocator.Reserve(row.reserve);
        EXPECT_EQ(row.blocks, allocator.GetBlockCount());
        EXPECT_EQ(row.capacity, allocator.GetCurrentBlockCapacity());
        if (row.reserve == 0)
            continue;
        // The reserved total then lands in that one block.
        for (size_t used = 0; used + 4 <= row.reserve; used += 4)
            ASSERT_NE(nullptr, allocator.Allocate(4, 4));
        EXPECT_EQ(row.blocks, allocator.GetBlockCount());
    }
}
