/*
 * Drives an index allocator that hands out handles made of an index and an 8-bit generation.
 * Released indices return before new ones are created, with a higher generation, so an old handle
 * differs from the current one.
 */
#include "Runtime/Utilities/IndexFreeList.h"
#include <gtest/gtest.h>
#include <set>
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
uint32_t Handle(uint32_t index, uint32_t generation)
{
    // The index fills the low 24 bits and the generation the top eight, so Handle(2, 1) is
    // 0x01000002.
    return index | generation << 24;
}

TEST(IndexFreeListTest, HandsOutFromOneAndReusesWithANewGeneration)
{
    IndexFreeList list(kMemDefault);
    EXPECT_EQ(Handle(1, 1), list.Acquire());
    EXPECT_EQ(Handle(2, 1), list.Acquire());
    EXPECT_EQ(Handle(3, 1), list.Acquire());
    list.Release(2);
    EXPECT_FALSE(list.IsInUse(2));
    EXPECT_EQ(Handle(2, 2), list.Acquire());
    EXPECT_EQ(4u, list.AcquireIndex());
}

TEST(IndexFreeListTest, ReleasedIndicesComeBackLastInFirstOut)
{
    IndexFreeList list(kMemDefault);
    for (int i = 0; i < 5; ++i)
        list.Acquire();
    list.Release(1);
    list.Release(4);
    EXPECT_EQ(4u, list.AcquireIndex());
    EXPECT_EQ(1u, list.AcquireIndex());
    EXPECT_EQ(6u, list.AcquireIndex());
}

TEST(IndexFreeListTest, GenerationWrapsModulo256)
{
    IndexFreeList list(kMemDefault);
    uint32_t handle = list.Acquire();
    // The first handle has generation 1, and 255 more rounds reach 256, which wraps to 0.
    for (int i = 0; i < 255; ++i)
    {
        list.Release(1);
        handle = list.Acquire();
    }
    EXPECT_EQ(Handle(1, 0), handle);
    list.Release(1);
    EXPECT_EQ(Handle(1, 1), list.Acquire());
}

TEST(IndexFreeListTest, DoubleReleaseAndForeignIndicesAreIgnored)
{
    IndexFreeList list(kMemDefault);
    list.Acquire();
    list.Acquire();
    TestLogRecorder log;
    list.Release(2);
    list.Release(2);
    list.Release(0);   // reserved
    list.Release(50);  // never handed out
    EXPECT_EQ(3u, log.Entries().size());

    // Index 1 is still held, so it must not come back, and index 2 must come back only once
    // despite its double release.
    std::set<uint32_t> indices = {1};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(indices.insert(list.AcquireIndex()).second);
}

TEST(IndexFreeListTest, AcquireAfterClearStartsOver)
{
    IndexFreeList list(kMemDefault);
    list.Acquire();
    list.Acquire();
    // Clearing also forgets generations, so index 1 starts again at 1 instead of 2.
    list.Clear();
    EXPECT_FALSE(list.IsInUse(1));
    EXPECT_EQ(Handle(1, 1), list.Acquire());
    EXPECT_EQ(Handle(2, 1), list.Acquire());
    list.Release(1);
    EXPECT_EQ(Handle(1, 2), list.Acquire());
}
} // namespace
