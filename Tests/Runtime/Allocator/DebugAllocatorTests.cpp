/*
 * Tests an allocator that places each block against a guard page, so that an overrun faults at
 * once. The overrun cases run in death-test child processes, where the way the child ends tells
 * whether the write was stopped. The other tests stay in-process and check placement, statistics,
 * refusal of foreign pointers and reallocation. A LogRecorder captures the error reported for a
 * refused free.
 */
#include "Runtime/Allocator/DebugAllocator.h"
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang announces its sanitizers through __has_feature, while GCC defines the macros tested
// further down.
#define VURUZ_SANITIZER_HANDLES_SEGV 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VURUZ_SANITIZER_HANDLES_SEGV 1
#endif

#ifdef VURUZ_SANITIZER_HANDLES_SEGV
// The sanitizer catches the fault itself and exits after its report.
#define EXPECT_GUARD_FAULT(statement) EXPECT_DEATH(statement, "SEGV")
#else
// Without a sanitizer the child must die from the signal itself; a normal exit with any code fails
// the expectation.
#define EXPECT_GUARD_FAULT(statement) EXPECT_EXIT(statement, testing::KilledBySignal(SIGSEGV), "")
#endif

namespace
{
struct GuardCase
{
    int mode;
    size_t size;
    size_t alignment;
};

// Writes the last byte of the block (must work), then the byte just past it.
[[noreturn]] void WritePastTheBlock(const GuardCase& c)
{
    // Exit code 2 means the allocation failed and 0 means both writes went through, so neither can
    // be mistaken for a guard fault.
    DebugAllocator allocator("ALLOC_DEBUG");
    allocator.SetGuardMode(c.mode);
    // Volatile keeps the compiler from dropping writes whose results are never read.
    volatile char* p = static_cast<volatile char*>(allocator.Allocate(c.size, c.alignment));
    if (p == nullptr)
        std::_Exit(2);
    p[c.size - 1] = 1;
    p[c.size] = 1;
    std::_Exit(0);
}
} // namespace

TEST(DebugAllocatorDeathTest, WritingPastTheBlockHitsTheGuardPageInModesOneAndTwo)
{
    // Each size is a multiple of its alignment, for example 192 = 3 × 64, so the block ends
    // exactly at the guard page. With a gap in between, a write one byte past the end would not
    // fault.
    const GuardCase cases[] = {{1, 16, 16}, {1, 4096, 16}, {1, 192, 64}, {2, 16, 16}, {2, 10000, 16}, {2, 256, 256}};
    for (const GuardCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " size " << c.size << " alignment " << c.alignment);
        EXPECT_GUARD_FAULT(WritePastTheBlock(c));
    }
}

TEST(DebugAllocatorDeathTest, ModeZeroLeavesTheGuardPageWritable)
{
    // Exit code 0 shows that the byte past the end was written without a fault.
    for (size_t size : {16, 4096, 10000})
        EXPECT_EXIT(WritePastTheBlock(GuardCase{0, size, 16}), testing::ExitedWithCode(0), "") << size;
}

TEST(DebugAllocator, BlocksEndAtTheGuardPageAndCarryTheirBookkeeping)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    EXPECT_EQ(allocator.GetGuardMode(), DebugAllocator::kGuardNoAccess);
    const size_t page = allocator.GetPageSize();
    for (size_t alignment : {16, 64, 4096})
    {
        SCOPED_TRACE(alignment);
        char* p = static_cast<char*>(allocator.Allocate(48, alignment));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        // The block ends as close to the guard page as its alignment allows.
        const uintptr_t end = reinterpret_cast<uintptr_t>(p) + 48;
        // Rounds the end up to the next page boundary. For 48 bytes aligned to 64 the gap is 16;
        // aligned to 16 it is 0.
        const uintptr_t guard = (end + page - 1) / page * page;
        EXPECT_LT(guard - end, alignment);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_EQ(allocator.GetPtrSize(p), 48u);
        // The division drops the partial page. With 4096-byte pages, alignment 16 gives 8271 /
        // 4096 = 2 pages, and alignment 4096 gives 12351 / 4096 = 3 pages.
        const size_t regionLength = (48 + alignment + 2 * page + 15) / page * page;
        EXPECT_EQ(allocator.GetAllocatedBytes(), 48u);
        EXPECT_EQ(allocator.GetReservedBytes(), regionLength);
        EXPECT_EQ(allocator.GetOverheadBytes(), regionLength - 48);
        allocator.Deallocate(p);
        EXPECT_EQ(allocator.GetReservedBytes(), 0u);
        EXPECT_EQ(allocator.GetAllocationCount(), 0);
    }
    EXPECT_EQ(allocator.GetPtrSize(nullptr), 0u);
}

TEST(DebugAllocator, ContainsOnlyBlocksWithItsMagic)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    alignas(16) char buffer[64] = {};
    // Pointing into the middle of the buffer keeps a look at the bytes just before the pointer
    // inside the array.
    EXPECT_FALSE(allocator.Contains(buffer + 32));
    EXPECT_FALSE(allocator.Contains(nullptr));
    LogRecorder log;
    allocator.Deallocate(buffer + 32); // refused: its "header" holds no magic
    // Only the start of the message is compared, since the pointer value after it varies.
    EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

TEST(DebugAllocator, FreedAddressesAreNotHandedOutAgain)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    char* first = static_cast<char*>(allocator.Allocate(100, 16));
    allocator.Deallocate(first);
    char* second = static_cast<char*>(allocator.Allocate(100, 16));
    ASSERT_NE(second, nullptr);
    // Reusing the freed range would give the same address; a higher one shows that addresses move
    // on, so stale pointers do not meet new blocks.
    EXPECT_GT(second, first);
    allocator.Deallocate(second);
}

TEST(DebugAllocator, ReallocationCopiesIntoAFreshBlock)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    // Reallocating null acts as a plain allocation. The 20 bytes hold 19 characters and the
    // terminator.
    char* p = static_cast<char*>(allocator.Reallocate(nullptr, 20, 16));
    std::strcpy(p, "nineteen characters");
    char* grown = static_cast<char*>(allocator.Reallocate(p, 9000, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "nineteen characters");
    char* shrunk = static_cast<char*>(allocator.Reallocate(grown, 8, 16));
    // Compared as raw bytes because shrinking to 8 cuts off the terminator.
    EXPECT_EQ(std::memcmp(shrunk, "nineteen", 8), 0);
    EXPECT_EQ(allocator.GetPtrSize(shrunk), 8u);
    // Both earlier blocks were released by the reallocations, leaving one.
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    allocator.Deallocate(shrunk);
}

TEST(DebugAllocator, AlignmentsItsHeaderCannotDescribeAreRefused)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    // An alignment of 1 << 20 is refused with null, while 16384 below is still accepted and
    // honoured.
    EXPECT_EQ(allocator.Allocate(16, size_t(1) << 20), nullptr);
    void* p = allocator.Allocate(16, 16384);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16384, 0u);
    allocator.Deallocate(p);
}
