/*
 * Checks a set of block addresses against a std::set under random operations, then at its edges:
 * null, duplicates, near neighbours of recorded addresses and concurrent use. Keys are plain
 * numbers turned into pointers, so the set can be tested without allocating any blocks.
 */
#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
// The address has no memory of the test's behind it; it may be compared and hashed but not read
// through.
const void* Key(uintptr_t value) { return reinterpret_cast<const void*>(value); }
} // namespace

TEST(SystemHeapBlockSet, AgreesWithReferenceSetThroughGrowthAndChurn)
{
    // Keys packed into a narrow range collide in the hash and force many probe runs and backward shifts.
    SystemHeapBlockSet blocks;
    std::set<uintptr_t> reference;
    std::mt19937 random(1234);
    for (int i = 0; i < 200000; ++i)
    {
        // The + 1 keeps the key off null, which Insert refuses. Keys are multiples of 16 from 16
        // to 640000, and about a quarter also get bit 40: a draw of 4 gives 80 or 80 + 2^40, two
        // different keys with equal low bits.
        const uintptr_t key = (random() % 40000 + 1) * 16 + (random() % 4 == 0 ? (uintptr_t(1) << 40) : 0);
        switch (random() % 3)
        {
            case 0:
                // Insert answers true for a key that is already present too, so the result is not
                // compared with the reference.
                ASSERT_TRUE(blocks.Insert(Key(key)));
                reference.insert(key);
                break;
            case 1:
                // std::set::erase returns 1 or 0, so this removes the key from both sets and
                // compares whether it was there.
                ASSERT_EQ(blocks.Erase(Key(key)), reference.erase(key) == 1) << i;
                break;
            default:
                ASSERT_EQ(blocks.Contains(Key(key)), reference.count(key) == 1) << i;
                break;
        }
    }
    EXPECT_EQ(blocks.GetCount(), reference.size());
    for (uintptr_t key : reference)
        ASSERT_TRUE(blocks.Contains(Key(key)));
    for (uintptr_t key : reference)
        ASSERT_TRUE(blocks.Erase(Key(key)));
    EXPECT_EQ(blocks.GetCount(), 0u);
}

TEST(SystemHeapBlockSet, NullIsNeverRecordedAndDuplicatesCountOnce)
{
    SystemHeapBlockSet blocks;
    EXPECT_FALSE(blocks.Insert(nullptr));
    EXPECT_FALSE(blocks.Contains(nullptr));
    EXPECT_FALSE(blocks.Erase(nullptr));
    EXPECT_FALSE(blocks.Erase(Key(0x1000)));
    EXPECT_TRUE(blocks.Insert(Key(0x1000)));
    EXPECT_TRUE(blocks.Insert(Key(0x1000)));
    EXPECT_EQ(blocks.GetCount(), 1u);
    EXPECT_TRUE(blocks.Erase(Key(0x1000)));
    EXPECT_FALSE(blocks.Contains(Key(0x1000)));
}

TEST(SystemHeapBlockSet, OnlyTheRecordedAddressesAnswerNotTheirNeighboursOrInteriors)
{
    // A page holds 256 16-byte granules: blocks at both ends of a page, across a page boundary, and
    // addresses that are not 16-aligned (kept apart from the aligned ones).
    SystemHeapBlockSet blocks;
    const uintptr_t page = uintptr_t(0x7f1234560000);
    const uintptr_t recorded[] = {page, page + 4096 - 16, page + 4096, page + 8, page + 4096 + 3};
    for (uintptr_t key : recorded)
        ASSERT_TRUE(blocks.Insert(Key(key)));
    EXPECT_EQ(blocks.GetCount(), 5u);
    // Close misses on purpose: page + 4 lies between two recorded addresses, and page + 4096 - 8
    // is inside the granule that starts at the recorded page + 4096 - 16.
    const uintptr_t strangers[] = {page + 16, page + 4, page + 4096 - 8, page + 4096 - 32, page + 4096 + 16,
                                   page + 4096 + 8, page - 16, page + 8192};
    for (uintptr_t key : strangers)
    {
        EXPECT_FALSE(blocks.Contains(Key(key))) << std::hex << key;
        EXPECT_FALSE(blocks.Erase(Key(key))) << std::hex << key;
    }
    EXPECT_EQ(blocks.GetCount(), 5u);
    for (uintptr_t key : recorded)
    {
        EXPECT_TRUE(blocks.Contains(Key(key))) << std::hex << key;
        EXPECT_TRUE(blocks.Erase(Key(key))) << std::hex << key;
        EXPECT_FALSE(blocks.Contains(Key(key))) << std::hex << key;
    }
    EXPECT_EQ(blocks.GetCount(), 0u);
}

TEST(SystemHeapBlockSet, ThreadsInsertingAndErasingKeepEveryOtherThreadsEntries)
{
    SystemHeapBlockSet blocks;
    constexpr int kThreads = 8;
    constexpr uintptr_t kPerThread = 20000;
    std::vector<std::thread> threads;
    // One element per thread, written by that thread alone and read after the joins, so no lock is
    // needed.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // Offsets reach 20000 * 16 = 320000, far below 2^32, so the threads' key ranges cannot
            // overlap.
            const uintptr_t base = uintptr_t(t + 1) << 32;
            for (uintptr_t i = 1; i <= kPerThread; ++i)
                failures[t] += !blocks.Insert(Key(base + i * 16));
            // Erases the odd i while other threads are still inserting; the even ones must
            // survive, which leaves 8 * 10000 = 80000 entries in the end.
            for (uintptr_t i = 1; i <= kPerThread; i += 2)
                failures[t] += !blocks.Erase(Key(base + i * 16));
            for (uintptr_t i = 1; i <= kPerThread; ++i)
                failures[t] += blocks.Contains(Key(base + i * 16)) != (i % 2 == 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(blocks.GetCount(), kThreads * kPerThread / 2);
}
