/*
 * Checks integer-key look-up in sorted records, a standard-library allocator tied to a memory
 * label, and guards that free a block at scope end. The memory tests ask the label's own allocator
 * whether it contains an address, which shows where a block came from and whether it was given
 * back.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/AutoFreeMemory.h"
#include "Runtime/Utilities/STLAllocator.h"
#include "Runtime/Utilities/SortedArrayFindInt.h"

namespace
{
struct Pair
{
    int32_t key;
    int32_t value;
};
// Three times the size of Pair, so the look-up must step by the record size and not by a fixed
// stride.
struct Six
{
    int32_t key;
    int32_t rest[5];
};
} // namespace

TEST(SortedArrayFindInt, FindsPresentKeysAndReportsMissingOnes)
{
    // Key 3 occurs twice and the first of the two, index 2, is expected. The missing keys -6, 2
    // and 10 fall before, between and after the present ones.
    const Pair pairs[] = {{-5, 0}, {1, 1}, {3, 2}, {3, 3}, {9, 4}};
    const Pair* end = pairs + 5;
    struct Case
    {
        int32_t key;
        int expectedIndex; // -1: missing
    } cases[] = {{-5, 0}, {1, 1}, {3, 2}, {9, 4}, {-6, -1}, {2, -1}, {10, -1}};
    for (const Case& c : cases)
    {
        const Pair* found = SortedArrayFindInt(pairs, end, c.key);
        const Pair* expected = c.expectedIndex < 0 ? end : pairs + c.expectedIndex;
        EXPECT_EQ(expected, found) << c.key;
    }
    EXPECT_EQ(pairs, SortedArrayFindInt(pairs, pairs, 1)); // empty range: its own end
}

TEST(SortedArrayFindInt, WideRecordsGiveNullWhenMissing)
{
    const Six records[] = {{2, {}}, {4, {}}, {8, {}}};
    EXPECT_EQ(records + 1, SortedArrayFindIntOrNull(records, records + 3, 4));
    EXPECT_EQ(nullptr, SortedArrayFindIntOrNull(records, records + 3, 5));
}

TEST(StlAllocator, ContainerMemoryIsTakenAndReturnedUnderItsLabel)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemGfxDevice);
    ASSERT_NE(nullptr, allocator);
    std::vector<int, stl_allocator<int, GfxDeviceId, 16>> values;
    values.resize(1000, 7);
    EXPECT_TRUE(allocator->Contains(values.data()));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values.data()) % 16);
    EXPECT_EQ(7, values[999]);
    // The limit counts elements, not bytes.
    EXPECT_EQ(0x7FFFFFFFu, values.get_allocator().max_size());
}

TEST(AutoFreeMemory, BothGuardsReleaseTheirBlockAtScopeEnd)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemUtility);
    ASSERT_NE(nullptr, allocator);
    void* a = VZ_MALLOC(kMemUtility, 64);
    void* b = VZ_MALLOC(kMemUtility, 64);
    {
        // The two guards differ in argument order: pointer first here, label first in the next.
        AutoFreeMemory guardA(a, kMemUtility);
        AutoFreeMemoryLabelFirst guardB(kMemUtility, b);
        EXPECT_TRUE(allocator->Contains(a));
        EXPECT_TRUE(allocator->Contains(b));
    }
    // Both pointers dangle by now and serve only as addresses to look up.
    EXPECT_FALSE(allocator->Contains(a));
    EXPECT_FALSE(allocator->Contains(b));
}
