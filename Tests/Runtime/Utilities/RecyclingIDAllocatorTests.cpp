/*
 * Drives RecyclingIDAllocator through a fixture that owns what the allocator fills: two flag
 * bitsets with their counts and a column of Slot values. The fixture registers the addresses of
 * its own pointers, so the tests read bits, counts and slots directly after IDs are allocated,
 * freed or cleared. They check which ID comes out next under a given reuse delay, what the columns
 * hold for live and freed IDs, and how counts and capacity follow.
 */
#include "Runtime/Utilities/RecyclingIDAllocator.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <vector>
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
struct Slot
{
    int32_t value;
    int32_t other;
};

// Declared before the allocator so that they outlive it.
struct Owner
{
    uint32_t* onBits = nullptr;
    // Starts at -1 so that the 0 expected right after construction shows that registering the
    // channel writes the count.
    int32_t onCount = -1;
    bool onDefault = true;
    uint32_t* offBits = nullptr;
    int32_t offCount = -1;
    bool offDefault = false;
    void* slots = nullptr;
    Slot fresh = {7, 8};
    Slot freed = {-1, -2};
    // Destroyed first, as the last member. Its destruction writes null through a registered
    // pointer, as the last test shows, so the pointers must still exist then.
    RecyclingIDAllocator ids;

    explicit Owner(int32_t delay) : ids(delay)
    {
        ids.AddFlagChannel(&onBits, &onCount, &onDefault);
        ids.AddFlagChannel(&offBits, &offCount, &offDefault);
        ids.AddDataColumn(sizeof(Slot), &slots, &fresh, &freed);
    }
    // Each word holds 32 flags: ID 40 is bit 8 of word 1. There is no range check, so the ID must
    // lie within the capacity.
    bool On(uint32_t id) const { return (onBits[id / 32] >> (id % 32)) & 1; }
    const Slot& At(uint32_t id) const { return static_cast<const Slot*>(slots)[id]; }
};

TEST(RecyclingIDAllocatorTest, FreshIDsGrowTheStorageByDoubling)
{
    Owner owner(0);
    EXPECT_EQ(0, owner.onCount);
    for (uint32_t expected = 0; expected < 70; ++expected)
        EXPECT_EQ(expected, owner.ids.AllocateID());
    // 70 IDs do not fit in 64, so doubling has brought the capacity to 128.
    EXPECT_EQ(128, owner.ids.GetCapacity());
    EXPECT_EQ(70, owner.onCount);
    // This channel's default is false, so a new ID leaves its bit clear and adds nothing to the
    // count.
    EXPECT_EQ(0, owner.offCount);
    for (uint32_t id = 0; id < 70; ++id)
    {
        EXPECT_TRUE(owner.On(id));
        EXPECT_EQ(7, owner.At(id).value);
        EXPECT_EQ(8, owner.At(id).other);
    }
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(owner.slots) % 16);
}

TEST(RecyclingIDAllocatorTest, FreeingClearsFlagsAndStoresTheFreedValue)
{
    Owner owner(0);
    owner.ids.AllocateID();
    const uint32_t id = owner.ids.AllocateID();
    owner.ids.FreeID(id);
    EXPECT_FALSE(owner.On(id));
    EXPECT_EQ(1, owner.onCount);
    // The slot stays readable after the free and holds the registered freed value, not the fresh
    // one.
    EXPECT_EQ(-1, owner.At(id).value);
    EXPECT_FALSE(owner.ids.IsAllocated(id));
    EXPECT_TRUE(owner.ids.IsAllocated(0));
}

TEST(RecyclingIDAllocatorTest, ReleasedStorageGrowsAgainFromTheFirstID)
{
    Owner owner(4);
    for (int i = 0; i < 3; ++i)
        owner.ids.AllocateID();
    owner.ids.FreeID(1);
    EXPECT_EQ(2, owner.ids.GetAllocatedCount());
    owner.ids.FreeID(0);
    owner.ids.FreeID(2);
    EXPECT_EQ(0, owner.ids.GetAllocatedCount());
    owner.ids.ReleaseStorage();
    EXPECT_EQ(nullptr, owner.onBits);
    EXPECT_EQ(nullptr, owner.slots);
    EXPECT_EQ(0, owner.ids.GetCapacity());
    // With a delay of 4, the three freed IDs would still be held back and the next would be 3.
    // Getting 0 shows that the release also restarted the numbering.
    EXPECT_EQ(0u, owner.ids.AllocateID());
    EXPECT_TRUE(owner.On(0));
    EXPECT_EQ(1, owner.onCount);
    EXPECT_EQ(7, owner.At(0).value);
}

TEST(RecyclingIDAllocatorTest, ReuseDelayHoldsFreedIDsBack)
{
    Owner owner(2);
    for (int i = 0; i < 3; ++i)
        owner.ids.AllocateID();
    owner.ids.FreeID(0);
    owner.ids.FreeID(1);
    owner.ids.FreeID(2);
    EXPECT_EQ(0u, owner.ids.AllocateID()); // three waiting, more than two
    EXPECT_EQ(3u, owner.ids.AllocateID()); // two waiting: fresh
    // Handing out 3 took nothing off the queue, so 1 and 2 still wait and the next ID is fresh
    // too.
    EXPECT_EQ(4u, owner.ids.AllocateID());
}

TEST(RecyclingIDAllocatorTest, ZeroDelayReturnsTheNewestFreedID)
{
    Owner owner(0);
    for (int i = 0; i < 4; ++i)
        owner.ids.AllocateID();
    owner.ids.FreeID(1);
    owner.ids.FreeID(3);
    // With no delay the freed IDs act as a stack: 3, then 1, then a fresh 4 once none is left.
    EXPECT_EQ(3u, owner.ids.AllocateID());
    EXPECT_EQ(1u, owner.ids.AllocateID());
    EXPECT_EQ(4u, owner.ids.AllocateID());
}

TEST(RecyclingIDAllocatorTest, QueueKeepsOrderAcrossCompaction)
{
    const int32_t delay = 4;
    Owner owner(delay);
    std::vector<uint32_t> live;
    for (int i = 0; i < 64; ++i)
        live.push_back(owner.ids.AllocateID());
    // Free in a known order, then drain: IDs come back oldest first once more than `delay` wait.
    for (uint32_t id : live)
        owner.ids.FreeID(id);
    // 64 IDs wait and the delay is 4, so 60 can be reused. The remaining four are not more than
    // the delay, hence the fresh 64 afterwards.
    for (uint32_t expected = 0; expected < 60; ++expected)
        EXPECT_EQ(expected, owner.ids.AllocateID());
    EXPECT_EQ(64u, owner.ids.AllocateID());
}

TEST(RecyclingIDAllocatorTest, DoubleFreeIsIgnoredAndReported)
{
    Owner owner(0);
    owner.ids.AllocateID();
    const uint32_t id = owner.ids.AllocateID();
    TestLogRecorder log;
    owner.ids.FreeID(id);
    owner.ids.FreeID(id);
    owner.ids.FreeID(99); // never handed out
    EXPECT_EQ(2u, log.Entries().size());
    EXPECT_EQ(1, owner.onCount);

    // ID 0 is still live, so it is seeded. Had the second free queued the ID again, it would come
    // out twice and insert would report a duplicate.
    std::set<uint32_t> handedOut = {0};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(handedOut.insert(owner.ids.AllocateID()).second);
}

TEST(RecyclingIDAllocatorTest, ClearStartsOverWithConsistentCounts)
{
    Owner owner(1);
    for (int i = 0; i < 5; ++i)
        owner.ids.AllocateID();
    owner.ids.FreeID(4);
    owner.ids.Clear();
    EXPECT_FALSE(owner.ids.IsAllocated(0));
    for (uint32_t expected = 0; expected < 6; ++expected)
        EXPECT_EQ(expected, owner.ids.AllocateID());
    // The channel's count matches its bits although the old bits were still set.
    EXPECT_EQ(6, owner.onCount);
    TestLogRecorder log;
    // ID 4 was freed before Clear and handed out again since, so this counts as a first free and
    // logs nothing.
    owner.ids.FreeID(4);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(RecyclingIDAllocatorTest, ChannelsAddedLaterCoverExistingIDsAndAreFreedWithTheAllocator)
{
    uint32_t* bits = nullptr;
    int32_t count = -1;
    const bool on = true;
    {
        RecyclingIDAllocator ids(0);
        for (int i = 0; i < 40; ++i)
            ids.AllocateID();
        ids.AddFlagChannel(&bits, &count, &on);
        ASSERT_NE(nullptr, bits);
        // The default is true, yet the 40 IDs that already exist get clear bits: it applies to IDs
        // allocated after the channel was added.
        EXPECT_EQ(0u, bits[0]);
        EXPECT_EQ(0u, bits[1]);
        EXPECT_EQ(40u, ids.AllocateID());
        EXPECT_EQ(1, count);
        // ID 40 falls in the second word, at bit 40 - 32 = 8.
        EXPECT_EQ(1u << 8, bits[1]);
    }
    EXPECT_EQ(nullptr, bits);
}
} // namespace
