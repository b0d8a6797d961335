/*
 * Checks a map from texture ids to untyped resource pointers that takes ids up to 0xFFFFF. Entries
 * are stored, nulled and cleared, with or without a release callback, and lookups must follow.
 * Resources are stood for by the addresses of ints, and the tests compare addresses. The last test
 * lets several writers and a reader use one map at once, with no lock around the calls.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST(TextureIdMapTest, StoresUpToTheLastIdAndRefusesTheFirstOutOfRange)
{
    TextureIdMap map;
    int first = 0;
    int last = 0;
    int outside = 0;
    TestLogRecorder log;
    map.UpdateResource(TextureID(0), &first);
    map.UpdateResource(TextureID(0xFFFFF), &last);
    map.UpdateResource(TextureID(0x100000), &outside);
    EXPECT_EQ(&first, map.GetResource(TextureID(0)));
    EXPECT_EQ(&last, map.GetResource(TextureID(0xFFFFF)));
    // QueryResource turns down the id silently, while UpdateResource and GetResource log a
    // message, which is why two entries are expected below and not three.
    EXPECT_EQ(nullptr, map.QueryResource(TextureID(0x100000)));
    // The neighbours of a stored id in its page stay empty.
    EXPECT_EQ(nullptr, map.GetResource(TextureID(0xFFFFE)));
    EXPECT_EQ(nullptr, map.GetResource(TextureID(1024)));
    EXPECT_EQ(nullptr, map.GetResource(TextureID(0xFFFFFFFFu)));

    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Resource ID out of range in UpdateResource: 1048576 (max is 1048575)", log.Entries()[0].message);
    EXPECT_EQ("Resource ID out of range in GetResource: 4294967295 (max is 1048575)", log.Entries()[1].message);
}

TEST(TextureIdMapTest, NullClearsAnEntryAndClearEmptiesTheMap)
{
    TextureIdMap map;
    int resource = 0;
    map.UpdateResource(TextureID(5000), &resource);
    map.UpdateResource(TextureID(5000), nullptr);
    EXPECT_EQ(nullptr, map.GetResource(TextureID(5000)));
    map.UpdateResource(TextureID(70000), &resource);
    map.Clear();
    EXPECT_EQ(nullptr, map.GetResource(TextureID(70000)));
    // A cleared map stays usable, and the same id can be stored again.
    map.UpdateResource(TextureID(70000), &resource);
    EXPECT_EQ(&resource, map.GetResource(TextureID(70000)));
}

// The owner's clear hands it every stored resource once, with its context, and empties the map.
TEST(TextureIdMapTest, AClearWithAReleaseHandsOverEachStoredResourceOnce)
{
    TextureIdMap map;
    int resources[3] = {};
    map.UpdateResource(TextureID(1), &resources[0]);
    map.UpdateResource(TextureID(1023), &resources[1]);
    map.UpdateResource(TextureID(900000), &resources[2]);
    map.UpdateResource(TextureID(2), &resources[0]);
    // Id 2 is nulled before the clear, so resources[0] is handed over just once, through id 1.
    map.UpdateResource(TextureID(2), nullptr);
    std::vector<int*> released;
    // A lambda without captures converts to a plain function pointer, so the vector has to travel
    // through the context argument.
    map.Clear([](void* resource, void* context)
              { static_cast<std::vector<int*>*>(context)->push_back(static_cast<int*>(resource)); },
              &released);
    // The vector comparison also fixes the order, ascending by id: 1, 1023, 900000.
    EXPECT_EQ((std::vector<int*>{&resources[0], &resources[1], &resources[2]}), released);
    EXPECT_EQ(nullptr, map.QueryResource(TextureID(1)));
    EXPECT_EQ(nullptr, map.QueryResource(TextureID(900000)));
}

TEST(TextureIdMapTest, WritersOnSeveralThreadsLoseNoEntryWhileReadersLook)
{
    TextureIdMap map;
    constexpr int kThreads = 4;
    constexpr uint32_t kIdsPerThread = 3000;
    static int s_Values[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // Interleaved ids, so the threads race to create the same pages.
        threads.emplace_back(
            [&map, t]
            {
                // Thread t owns the ids with id % 4 == t, such as 1024 * 4 + 1 = 4097 for thread
                // 1. No id has two writers, so the expected pointer follows from the id alone.
                for (uint32_t i = 0; i < kIdsPerThread; ++i)
                    map.UpdateResource(TextureID(i * kThreads + t), &s_Values[t]);
            });
    }
    threads.emplace_back(
        [&map]
        {
            for (uint32_t i = 0; i < kIdsPerThread * kThreads; ++i)
            {
                void* seen = map.QueryResource(TextureID(i));
                // Null is allowed, as the writer may not have reached this id yet.
                if (seen != nullptr)
                {
                    EXPECT_EQ(&s_Values[i % kThreads], seen);
                }
            }
        });
    // The threads hold map by reference and the final check expects all 12000 ids, so they have to
    // finish first.
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t id = 0; id < kIdsPerThread * kThreads; ++id)
        ASSERT_EQ(&s_Values[id % kThreads], map.GetResource(TextureID(id))) << id;
}
} // namespace
