/*
 * Tests an allocator that can tell its own blocks from other pointers. Blocks are allocated at
 * several alignments, resized and freed, and after each step the allocator is asked whether it
 * still owns the address. A second instance supplies pointers that are valid but foreign to the
 * first, which must refuse them and leave their bytes alone.
 */
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
bool IsAligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Byte i holds i * 7 + 1 modulo 256, so the run starts 1, 8, 15 and byte 37 wraps from 260 to 4.
// It repeats only after 256 bytes, so a copy shifted by a few bytes is noticed by HasFill.
void Fill(void* p, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(i * 7 + 1);
}

bool HasFill(const void* p, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(i * 7 + 1))
            return false;
    return true;
}
} // namespace

TEST(IphoneNewLabelAllocator, RecognisesExactlyTheStartsOfItsOwnBlocks)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    // It has the same name as the first, so ownership cannot be decided by name.
    IphoneNewLabelAllocator other("IOS new_delete");
    for (size_t alignment : {size_t(8), size_t(16), size_t(64), size_t(4096)})
    {
        SCOPED_TRACE(alignment);
        char* p = static_cast<char*>(allocator.Allocate(100, alignment));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(IsAligned(p, alignment));
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_GE(allocator.GetPtrSize(p), 100u);
        // This address lies inside the 100 byte block but is not its start.
        EXPECT_FALSE(allocator.Contains(p + 16));
        EXPECT_FALSE(other.Contains(p));
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p));
    }
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

TEST(IphoneNewLabelAllocator, ReallocateKeepsContentsAndAlignment)
{
    struct Case
    {
        size_t alignment, from, to;
    };
    // The pairs cover growing and shrinking, with alignments below, at and above 16.
    const Case cases[] = {{16, 40, 4000}, {16, 4000, 40}, {64, 40, 100000}, {8, 40, 100000}, {4096, 10, 20}};
    IphoneNewLabelAllocator allocator("IOS new_delete");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.from << "->" << c.to);
        void* p = allocator.Allocate(c.from, c.alignment);
        ASSERT_NE(p, nullptr);
        Fill(p, c.from);
        void* q = allocator.Reallocate(p, c.to, c.alignment);
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(IsAligned(q, c.alignment));
        // Only the shorter length is comparable: for 4000->40 the first 40 bytes, and for 40->4000
        // also the first 40, since the rest was not written.
        EXPECT_TRUE(HasFill(q, std::min(c.from, c.to)));
        EXPECT_TRUE(allocator.Contains(q));
        // A block resized in place keeps its address, and then the old pointer is still owned.
        if (q != p)
        {
            EXPECT_FALSE(allocator.Contains(p));
        }
        allocator.Deallocate(q);
    }
}

TEST(IphoneNewLabelAllocator, ReallocateToZeroWithSmallAlignmentFreesTheBlock)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    void* p = allocator.Allocate(32, 8);
    // Null means here that the block was freed, not that the call failed, which is why the next
    // line expects the address to be unknown.
    EXPECT_EQ(allocator.Reallocate(p, 0, 8), nullptr);
    EXPECT_FALSE(allocator.Contains(p));
}

TEST(IphoneNewLabelAllocator, ForeignPointersAreNeverHandedToTheSystemHeap)
{
    // A stack buffer and another allocator's block: glibc would abort or corrupt its heap if either
    // reached free or realloc, so surviving these calls is the point.
    IphoneNewLabelAllocator allocator("IOS new_delete");
    IphoneNewLabelAllocator other("IOS new_delete");
    alignas(16) char stackBuffer[64];
    std::memset(stackBuffer, 0x5A, sizeof(stackBuffer));
    void* othersBlock = other.Allocate(64, 16);
    std::memset(othersBlock, 0x5A, 64);

    LogRecorder log;
    for (void* foreign : {static_cast<void*>(stackBuffer), othersBlock})
    {
        EXPECT_FALSE(allocator.Contains(foreign));
        EXPECT_EQ(allocator.GetPtrSize(foreign), 0u);
        EXPECT_FALSE(allocator.TryDeallocate(foreign));
        EXPECT_EQ(allocator.Reallocate(foreign, 128, 16), nullptr);
        EXPECT_EQ(allocator.Reallocate(foreign, 128, 8), nullptr);
        allocator.Deallocate(foreign);
        // Index 63 is the last byte of either 64 byte block, so it must still hold the value set
        // above.
        EXPECT_EQ(static_cast<unsigned char*>(foreign)[63], 0x5A);
    }
    EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    // The refused calls must leave the block with its real owner, which then frees it.
    EXPECT_TRUE(other.Contains(othersBlock));
    other.Deallocate(othersBlock);
}
