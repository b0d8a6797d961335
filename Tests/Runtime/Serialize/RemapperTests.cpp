#include "Runtime/Serialize/Remapper.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <vector>

TEST(Remapper, RemovingAFileReportsItsIDsInLocalIDOrderAndKeepsEveryOtherMapping)
{
    // Files interleaved, local ids given out of order, the same local id in several files, and ids
    // at both ends of the 64-bit range; enough entries to make the tables grow several times.
    const int64_t locals[] = {7, -3, INT64_MAX, 1, INT64_MIN, 42, 0, 1000000007};
    Remapper remapper;
    std::map<SerializedObjectIdentifier, int32_t> given;
    for (int round = 0; round < 40; ++round)
        for (int32_t file = 0; file < 3; ++file)
            for (int64_t local : locals)
            {
                const int64_t shifted = local > 0 && local < 1000 ? local + round * 1000 : local;
                const SerializedObjectIdentifier identifier = {file, shifted};
                const int32_t id = remapper.FileAndLocalIDToID(identifier);
                ASSERT_NE(0, id);
                given.emplace(identifier, id);
                EXPECT_EQ(given[identifier], id);
            }

    dynamic_array<int32_t> removed(kMemTempAlloc);
    remapper.RemoveFile(1, removed);
    std::vector<int32_t> expected;
    for (const auto& entry : given)
        if (entry.first.serializedFileIndex == 1)
            expected.push_back(entry.second);
    EXPECT_EQ(expected, std::vector<int32_t>(removed.begin(), removed.end()));

    remapper.Remove(given[SerializedObjectIdentifier{2, 42}]);
    for (const auto& entry : given)
    {
        const bool kept = entry.first.serializedFileIndex != 1 && !(entry.first == SerializedObjectIdentifier{2, 42});
        SerializedObjectIdentifier back;
        EXPECT_EQ(kept, remapper.IDToFileAndLocalID(entry.second, back)) << entry.second;
        EXPECT_EQ(kept ? entry.second : 0, remapper.FindInstanceID(entry.first)) << entry.second;
        if (kept)
        {
            EXPECT_EQ(entry.first, back);
        }
    }
    // A removed pair gets a new ID when asked again.
    const int32_t next = remapper.GetHighestInstanceID() + 2;
    EXPECT_EQ(next, remapper.FileAndLocalIDToID({1, 7}));
}

TEST(Remapper, UnloadingAFileReportsOnlyItsLiveEntriesOnceInLocalIdOrder)
{
    Remapper remapper;
    std::map<int64_t, int32_t> live;
    // Enough removals to compact the file's id list more than once.
    for (int64_t id = 300; id >= 1; --id)
        live[id] = remapper.FileAndLocalIDToID({3, id});
    remapper.FileAndLocalIDToID({4, 1});
    for (int64_t id = 1; id <= 300; ++id)
        if (id % 3 != 0)
        {
            remapper.Remove(live[id]);
            live.erase(id);
        }
    // Removed and asked for again: a new id, listed once.
    live[5] = remapper.FileAndLocalIDToID({3, 5});

    dynamic_array<int32_t> removed(kMemTempAlloc);
    remapper.RemoveFile(3, removed);
    std::vector<int32_t> expected;
    for (const auto& entry : live)
        expected.push_back(entry.second);
    EXPECT_EQ(expected, std::vector<int32_t>(removed.begin(), removed.end()));
    EXPECT_EQ(0, remapper.FindInstanceID({3, 6}));
    EXPECT_NE(0, remapper.FindInstanceID({4, 1}));

    // Nothing is left to report, and the other file's entry stays.
    removed.clear();
    remapper.RemoveFile(3, removed);
    EXPECT_TRUE(removed.empty());
    remapper.RemoveFile(4, removed);
    ASSERT_EQ(1u, removed.size());
}
