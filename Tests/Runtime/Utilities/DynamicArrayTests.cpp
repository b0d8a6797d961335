/*
 * Drives dynamic_array through growth, copying, external memory, refused allocations and element
 * edits, then checks capacity, ownership, label and contents. Capacities are compared as exact
 * numbers, so a change in growth policy fails here even when the contents stay right. Growth takes
 * the larger of twice the old capacity and the request, unless the caller asks for an exact size.
 * Memory lent through assign_external is left untouched once the array has moved to its own
 * buffer. Each test builds its own arrays, so their order does not matter.
 */
#include "Runtime/Utilities/DynamicArray.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace
{
// Exposes the shared growth routines to drive them directly.
struct GrowableInts : dynamic_array<int>
{
    using dynamic_array<int>::dynamic_array;
};
} // namespace

TEST(DynamicArray, PushBackDoublesFromOne)
{
    dynamic_array<int> a;
    EXPECT_EQ(nullptr, a.data());
    std::vector<size_t> capacities;
    for (int i = 0; i < 8; ++i)
    {
        a.push_back(i);
        capacities.push_back(a.capacity());
    }
    // Growth happens only when the array is full, at sizes 0, 1, 2 and 4, which gives the steps 1,
    // 2, 4 and 8.
    EXPECT_EQ((std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8}), capacities);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(i, a[i]);
    EXPECT_EQ(kMemDynamicArray, a.get_memory_label());
    // Pins the object layout: a new member that does not fit into existing padding fails here.
    EXPECT_EQ(32u, sizeof(a));
}

TEST(DynamicArray, ReserveWithGrowthDoublesUnlessExact)
{
    struct Case
    {
        size_t capacity, requested;
        bool exact;
        // The larger of twice the capacity and the request, unless exact is set: 8 to 10 gives 16,
        // but 4 to 10 gives 10 because 8 would be too small. From 0, doubling adds nothing, so the
        // request of 3 wins.
        size_t expected;
    } cases[] = {
        {8, 10, false, 16}, {4, 10, false, 10}, {8, 10, true, 10}, {0, 3, false, 3},
    };
    for (const Case& c : cases)
    {
        GrowableInts a;
        a.reserve(c.capacity);
        // The expected values are worked out from this starting capacity, so reserve must not
        // round it up.
        ASSERT_EQ(c.capacity, a.capacity());
        ASSERT_TRUE(a.ReserveWithGrowth(c.requested, c.exact, sizeof(int), alignof(int)));
        EXPECT_EQ(c.expected, a.capacity()) << c.capacity << " -> " << c.requested;
    }
}

TEST(DynamicArray, ResizeGrowsByDoublingUnlessExact)
{
    dynamic_array<int> a;
    a.resize_initialized(5);
    // The first resize allocated exactly 5, and one more element doubles that to 10.
    a.resize_initialized(6);
    EXPECT_EQ(10u, a.capacity());
    // Doubling would give 20; the exact flag takes the 11 asked for.
    a.resize_initialized(11, true);
    EXPECT_EQ(11u, a.capacity());
}

TEST(DynamicArray, GrowingExternalMemoryCopiesAndLeavesItAlone)
{
    int external[4] = {1, 2, 3, 4};
    {
        dynamic_array<int> a;
        a.assign_external(external, external + 4);
        EXPECT_FALSE(a.owns_data());
        EXPECT_EQ(4u, a.capacity());
        EXPECT_EQ(external, a.data());

        // Size equals the borrowed capacity of 4, so this push has to allocate, copy the four
        // values and take ownership.
        a.push_back(5);
        EXPECT_TRUE(a.owns_data());
        EXPECT_NE(external, a.data());
        EXPECT_EQ(8u, a.capacity());
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), std::vector<int>(a.begin(), a.end()));
        a[0] = 100;
    } // frees the owned copy only; freeing the stack array would crash here
    EXPECT_EQ(1, external[0]);
}

TEST(DynamicArray, ClearDeallocOnExternalMemoryFreesNothing)
{
    int external[3] = {7, 8, 9};
    dynamic_array<int> a;
    a.assign_external(external, external + 3);
    a.clear_dealloc();
    // An emptied array counts as owning its null buffer, which lets the next push allocate
    // normally.
    EXPECT_TRUE(a.owns_data());
    EXPECT_EQ(0u, a.capacity());
    EXPECT_EQ(0u, a.size());
    EXPECT_EQ(nullptr, a.data());
    a.push_back(1); // a fresh owned buffer, not the stack array
    EXPECT_NE(external, a.data());
    EXPECT_EQ(7, external[0]);
}

TEST(DynamicArray, CopyTakesTheSourceLabelAndExactCapacity)
{
    dynamic_array<int> source(kMemTexture);
    for (int i = 0; i < 5; ++i)
        source.push_back(i);
    // Size 5 and capacity 8 must differ here, or the copy's capacity of 5 would not show that it
    // is sized by element count.
    ASSERT_EQ(8u, source.capacity());

    dynamic_array<int> copy(source);
    EXPECT_EQ(kMemTexture, copy.get_memory_label());
    EXPECT_EQ(5u, copy.capacity());
    EXPECT_EQ(std::vector<int>(source.begin(), source.end()), std::vector<int>(copy.begin(), copy.end()));

    dynamic_array<int> target(kMemAudio);
    target.resize_initialized(20);
    // Unlike copy construction, assignment keeps the target's own label and reuses its 20 slots.
    target = source;
    EXPECT_EQ(kMemAudio, target.get_memory_label());
    EXPECT_EQ(5u, target.size());
    EXPECT_EQ(20u, target.capacity()); // assignment never shrinks
    dynamic_array<int>& alias = target; // self-assignment through a reference, as real callers reach it
    target = alias;
    EXPECT_EQ(5u, target.size());
}

TEST(DynamicArray, StringElementsLiveUnderTheArrayLabel)
{
    dynamic_array<core::string> names(kMemDefault);
    // The text carries another label than the array, so the label check below fails if a string is
    // stored without being rehomed.
    core::string temp("a name long enough for the heap", kMemTempAlloc);
    names.push_back(temp);
    names.push_back(core::string("short", kMemTempAlloc));
    for (const core::string& n : names)
        EXPECT_EQ(kMemDefault, n.get_memory_label());
    EXPECT_EQ(temp, names[0]);
    EXPECT_NE(temp.c_str(), names[0].c_str());

    // Growth relocates the strings bytewise; their texts survive.
    for (int i = 0; i < 40; ++i)
        names.push_back(names[0]);
    EXPECT_EQ(42u, names.size());
    EXPECT_EQ(temp, names[41]);
    names.clear_dealloc();
    EXPECT_EQ(0u, names.capacity());
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<int> a;
    a.push_back(41);
    a.push_back(42);
    // The array must be full so that the next push grows while its argument still refers into the
    // old buffer. The value 42 has to be read before that buffer goes away.
    ASSERT_EQ(a.size(), a.capacity());
    a.push_back(a[1]);
    EXPECT_EQ(42, a[2]);
}

TEST(DynamicArray, ResizeFillsNewElements)
{
    dynamic_array<int> a;
    a.resize_with_value(3, 7);
    // Shrinking to zero leaves a buffer that held sevens, so the following resize must write zeros
    // and not just raise the size.
    a.resize_initialized(0);
    a.resize_initialized(5);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), std::vector<int>(a.begin(), a.end()));
    // Only slots 5 and 6 are new and get the 9.
    a.resize_with_value(7, 9);
    EXPECT_EQ(9, a[6]);
}

TEST(DynamicArray, FailedGrowthKeepsTheOldBufferAndCapacity)
{
    struct Case
    {
        const char* what;
        // With 8-byte elements the first two counts wrap to a product of 8 bytes: (2^62 + 1) * 8
        // is 2^65 + 8, which is 8 in 64 bits. An unchecked product would ask for a tiny block and
        // succeed. The third count gives 2^63 bytes without wrapping, so there the allocator has
        // to refuse.
        size_t count;
    } cases[] = {
        {"count times element size overflows", SIZE_MAX / 4 + 2},
        {"capacity beyond 63 bits", (static_cast<size_t>(1) << 63) + 1},
        {"out of memory", static_cast<size_t>(1) << 60},
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint64_t> a;
        for (uint64_t i = 0; i < 3; ++i)
            a.push_back(i + 10);
        const uint64_t* buffer = a.data();
        const size_t capacity = a.capacity();

        // The call's result is not looked at; failure shows in the unchanged pointer, capacity and
        // size.
        a.resize_initialized(c.count, true);
        EXPECT_EQ(buffer, a.data()) << c.what;
        EXPECT_EQ(capacity, a.capacity()) << c.what;
        EXPECT_EQ(3u, a.size()) << c.what;
        EXPECT_FALSE(a.reserve(c.count)) << c.what;
        EXPECT_EQ(12u, a[2]) << c.what;

        a.push_back(13); // still usable
        EXPECT_EQ(13u, a[3]);
    }
}

TEST(DynamicArray, ErasingAnEmptyRangeMovesNothing)
{
    dynamic_array<int> empty;
    // Nothing has been allocated yet, so erase has to accept an empty range in an array without a
    // buffer.
    EXPECT_EQ(empty.begin(), empty.erase(empty.begin(), empty.end()));
    EXPECT_EQ(0u, empty.size());

    dynamic_array<int> a{1, 2, 3};
    EXPECT_EQ(a.begin() + 1, a.erase(a.begin() + 1, a.begin() + 1));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(a.begin(), a.end()));
}

TEST(DynamicArray, InsertEraseAndSwap)
{
    dynamic_array<int> a{1, 2, 5};
    const int middle[] = {3, 4};
    // Inserting before the 5 gives 1 2 3 4 5, and erasing the front then leaves 2 3 4 5.
    a.insert(a.begin() + 2, middle, middle + 2);
    a.erase(a.begin());
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), std::vector<int>(a.begin(), a.end()));

    dynamic_array<int> b(kMemTexture);
    b.push_back(9);
    // The labels move together with the buffers, so each block stays paired with the label it was
    // allocated under.
    a.swap(b);
    EXPECT_EQ(1u, a.size());
    EXPECT_EQ(kMemTexture, a.get_memory_label());
    EXPECT_EQ(4u, b.size());
    EXPECT_EQ(kMemDynamicArray, b.get_memory_label());
}
