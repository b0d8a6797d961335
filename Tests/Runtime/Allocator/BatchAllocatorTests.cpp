/*
 * Checks that several arrays requested one by one end up in a single allocation with correct
 * padding, and that their addresses are written back to the caller. Add calls only describe the
 * layout; the pointers are filled in by Commit, and one free releases everything.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Allocator/BatchAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
struct Header
{
    int32_t count;
    float* values; // filled by the batch, inside the block
};
} // namespace

TEST(BatchAllocator, LaysOutAlignedSubBlocksInOneAllocation)
{
    BatchAllocator batch;
    char* bytes = nullptr;
    double* doubles = nullptr;
    uint64_t* wide = nullptr;
    // Parent -1 means the pointer to fill in lies outside the block, here in a local variable that
    // must still exist at Commit.
    batch.Add(reinterpret_cast<void**>(&bytes), -1, 3, 1, 1);
    batch.Add(reinterpret_cast<void**>(&doubles), -1, 2, sizeof(double), 8);
    batch.Add(reinterpret_cast<void**>(&wide), -1, 1, sizeof(uint64_t), 64);
    EXPECT_EQ(64u + 8u, batch.GetTotalSize()); // 3 bytes, pad to 8, 16 bytes, pad to 64, 8 bytes
    EXPECT_EQ(64u, batch.GetLargestAlignment());

    void* block = batch.Commit(kMemDefault);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(static_cast<char*>(block), bytes);
    EXPECT_EQ(static_cast<char*>(block) + 8, reinterpret_cast<char*>(doubles));
    EXPECT_EQ(static_cast<char*>(block) + 64, reinterpret_cast<char*>(wide));
    // Aligned offsets are not enough: the block itself must start at a multiple of the largest
    // alignment.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide) % 64);
    FreeWithLabel(block, kMemDefault);
}

TEST(BatchAllocator, ChildAddressIsStoredInsideItsParentsSubBlock)
{
    BatchAllocator batch;
    Header* header = nullptr;
    const int32_t parent = batch.Add(reinterpret_cast<void**>(&header), -1, 1, sizeof(Header), alignof(Header));
    // The header has no address before Commit, so the pointer to fill in is named by its parent's
    // index and an offset within it.
    batch.AddAtOffset(offsetof(Header, values), parent, 5, sizeof(float), alignof(float));

    void* block = batch.Commit(kMemDefault);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(block, header);
    // Floats need no padding after the header, so on a 64-bit target they start at byte 16.
    EXPECT_EQ(reinterpret_cast<char*>(block) + sizeof(Header), reinterpret_cast<char*>(header->values));
    for (int i = 0; i < 5; ++i)
        header->values[i] = float(i); // the sub-block is usable memory of the block
    EXPECT_EQ(4.0f, header->values[4]);
    FreeWithLabel(block, kMemDefault);
}
