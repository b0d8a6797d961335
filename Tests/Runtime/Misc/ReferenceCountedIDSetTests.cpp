/*
 * Checks a set that counts how often an ID was added and lets it go only when as many removals
 * have followed. The cases cover repeated adds, the ID zero and lookups among many removed
 * entries.
 */
#include "Runtime/Misc/ReferenceCountedIDSet.h"
#include <gtest/gtest.h>

TEST(ReferenceCountedIDSet, AnIDLeavesWithItsLastReference)
{
    ReferenceCountedIDSet set;
    set.Add(7);
    set.Add(7);
    set.Add(-4);
    EXPECT_EQ(2u, set.size());
    EXPECT_EQ(2, set.GetReferenceCount(7));
    EXPECT_TRUE(set.Remove(7));
    EXPECT_TRUE(set.Contains(7));
    EXPECT_EQ(2u, set.size());
    // The count of 7 goes from 2 to 1 to 0; both removals report true, but only this one shrinks
    // the set.
    EXPECT_TRUE(set.Remove(7));
    EXPECT_FALSE(set.Contains(7));
    EXPECT_EQ(0, set.GetReferenceCount(7));
    EXPECT_EQ(1u, set.size());
    EXPECT_FALSE(set.Remove(7));
    EXPECT_EQ(1u, set.size());
}

TEST(ReferenceCountedIDSet, ZeroIsNoID)
{
    ReferenceCountedIDSet set;
    set.Add(0);
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.Contains(0));
    EXPECT_FALSE(set.Remove(0));
}

// Removed IDs leave deleted slots; the set keeps finding the others and takes new ones.
TEST(ReferenceCountedIDSet, ManyIDsAddedAndRemoved)
{
    ReferenceCountedIDSet set;
    for (int32_t id = 1; id <= 1000; ++id)
        set.Add(id);
    for (int32_t id = 1; id <= 1000; id += 2)
        EXPECT_TRUE(set.Remove(id));
    EXPECT_EQ(500u, set.size());
    for (int32_t id = 1; id <= 1000; ++id)
        ASSERT_EQ(id % 2 == 0, set.Contains(id)) << id;
    for (int32_t id = 1001; id <= 1500; ++id)
        set.Add(id);
    // 500 even IDs are left from the first range, and 500 new ones join them.
    EXPECT_EQ(1000u, set.size());
    EXPECT_EQ(1, set.GetReferenceCount(1500));
}
