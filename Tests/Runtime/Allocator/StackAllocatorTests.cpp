/*
 * Runs a 4096-byte stack allocator through frees out of order, aligned requests, overflow and
 * reallocation, comparing addresses and counters along the way. The fixture gives every test a
 * fresh stack together with a manager that takes what the buffer cannot hold. InBuffer on the
 * stack and Contains on the boot allocator tell the two sources of a block apart.
 */
#include "Runtime/Allocator/StackAllocator.h"
#include <gtest/gtest.h>
#include <cstring>
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// Fallback requests reach a manager of the test's own, where the boot allocator serves them.
class StackAllocatorTest : public ::testing::Test
{
protected:
    BaseAllocator* Boot() { return local->GetBootAllocator(); }
    // Must stay declared before the stack: the stack is built with a pointer to this manager, and
    // members are destroyed in reverse order.
    LocalMemoryManager local;
    StackAllocator stack{4096, kMemTempOverflow, "ALLOC_TEMP_THREAD", &*local};
};
} // namespace

TEST_F(StackAllocatorTest, BlockFreedOutOfOrderIsReclaimedWithTheBlockAboveIt)
{
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(100, 16));
    ASSERT_TRUE(stack.InBuffer(a) && stack.InBuffer(b));
    EXPECT_GT(b, a);

    stack.Deallocate(a);
    // Only b's 100 bytes still count: a freed lower block leaves the total at once, even though
    // its space is not yet reusable.
    EXPECT_EQ(stack.GetAllocatedBytes(), 100u);
    char* c = static_cast<char*>(stack.Allocate(16, 16));
    EXPECT_GT(c, b); // a's space is still held below b
    stack.Deallocate(c);

    stack.Deallocate(b);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Allocate(100, 16), a); // both came back at once
    EXPECT_EQ(stack.GetOverheadBytes(), StackAllocator::kBlockOverhead);
    stack.FreeAllAllocations();
}

TEST_F(StackAllocatorTest, BlocksAreAlignedAndCounted)
{
    for (size_t alignment : {16, 32, 64, 256})
    {
        SCOPED_TRACE(alignment);
        void* p = stack.Allocate(40, alignment);
        ASSERT_TRUE(stack.InBuffer(p));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_EQ(stack.GetPtrSize(p), 40u);
        EXPECT_TRUE(stack.Contains(p));
    }
    // 4 * 40 = 160: the padding spent on alignments up to 256 shows up neither here nor in the
    // overhead.
    EXPECT_EQ(stack.GetAllocatedBytes(), 160u);
    EXPECT_EQ(stack.GetOverheadBytes(), 4 * StackAllocator::kBlockOverhead);
    EXPECT_EQ(stack.GetReservedBytes(), 4096u);
    EXPECT_EQ(stack.GetAllocationCount(), 4);
    stack.FreeAllAllocations();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedBytes(), 0u);
    EXPECT_EQ(stack.GetAllocationCount(), 0);
}

TEST_F(StackAllocatorTest, RequestsThatDoNotFitGoToTheFallbackLabel)
{
    // Leaves at most 4096 - 3000 = 1096 bytes, so 2000 fails for lack of room while 5000 would not
    // fit an empty buffer either.
    void* filler = stack.Allocate(3000, 16);
    struct Case
    {
        size_t size;
        const char* what;
    };
    const Case cases[] = {{5000, "larger than the buffer"}, {2000, "larger than what is left"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        void* p = stack.Allocate(c.size, 16);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(stack.InBuffer(p));
        EXPECT_TRUE(Boot()->Contains(p));
        EXPECT_TRUE(stack.Contains(p)); // answered by the fallback
        EXPECT_TRUE(stack.TryDeallocate(p));
        EXPECT_FALSE(Boot()->Contains(p));
    }
    stack.Deallocate(filler);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_FALSE(stack.Contains(filler)); // an empty stack owns nothing
}

TEST_F(StackAllocatorTest, TopBlockGrowsInPlaceAndLowerBlockMoves)
{
    char* low = static_cast<char*>(stack.Allocate(64, 16));
    std::strcpy(low, "lower block");
    char* top = static_cast<char*>(stack.Allocate(64, 16));
    std::strcpy(top, "top block");

    EXPECT_EQ(stack.Reallocate(top, 1000, 16), top);
    EXPECT_EQ(stack.GetPtrSize(top), 1000u);
    EXPECT_STREQ(top, "top block");
    EXPECT_EQ(stack.GetAllocatedBytes(), 1064u);

    char* moved = static_cast<char*>(stack.Reallocate(low, 200, 16));
    EXPECT_NE(moved, low);
    EXPECT_STREQ(moved, "lower block");
    // The 64 bytes of the old low block are gone from the sum: 1000 for top plus 200 for the moved
    // copy.
    EXPECT_EQ(stack.GetAllocatedBytes(), 1200u);
    EXPECT_EQ(stack.Reallocate(moved, 20, 16), moved); // shrinking never moves

    // The top block grown beyond the buffer moves to the fallback, contents kept.
    char* far = static_cast<char*>(stack.Reallocate(moved, 8000, 16));
    EXPECT_TRUE(Boot()->Contains(far));
    EXPECT_STREQ(far, "lower block");
    // Already outside the buffer, so this reallocation has to be passed on to the fallback as
    // well.
    char* back = static_cast<char*>(stack.Reallocate(far, 9000, 16));
    EXPECT_TRUE(Boot()->Contains(back));
    stack.Deallocate(back);
    // The space low left behind sits under top, so freeing top has to reclaim both before the
    // stack is empty.
    stack.Deallocate(top);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocationCount(), 0);
}
