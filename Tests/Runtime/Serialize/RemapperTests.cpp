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

TEST(Remapper, NeighbouringAndStridedLocalIDsInSeveralFilesMapBothWaysAndNothingElseIsFound)
{
    // Runs of neighbours share a block of the tables; strides land on the same offset of many blocks;
    // ids differing only above 32 bits or in sign differ only where the hash folds them.
    const struct
    {
        int64_t first;
        int64_t stride;
    } patterns[] = {{1, 1},
                    {100000, 32},
                    {(int64_t(1) << 40) + 5, int64_t(1) << 20},
                    {(int64_t(1) << 50) + 3, int64_t(1) << 32},
                    {-1, -1},
                    {INT64_MIN, 1}};
    constexpr int kCount = 700;
    Remapper remapper;
    std::map<SerializedObjectIdentifier, int32_t> given;
    for (int32_t file = 0; file < 3; ++file)
        for (const auto& pattern : patterns)
            for (int i = 0; i < kCount; ++i)
            {
                const SerializedObjectIdentifier identifier = {file, pattern.first + pattern.stride * i};
                const int32_t id = remapper.FileAndLocalIDToID(identifier);
                ASSERT_EQ(remapper.GetHighestInstanceID(), id);
                ASSERT_TRUE(given.emplace(identifier, id).second);
            }
    for (const auto& entry : given)
    {
        SerializedObjectIdentifier back;
        ASSERT_TRUE(remapper.IDToFileAndLocalID(entry.second, back));
        EXPECT_EQ(entry.first, back);
        EXPECT_EQ(entry.second, remapper.FindInstanceID(entry.first));
        // The odd neighbour of an ID and the same local id in a file that has none are unknown.
        EXPECT_FALSE(remapper.IDToFileAndLocalID(entry.second + 1, back));
        EXPECT_EQ(0, remapper.FindInstanceID({entry.first.serializedFileIndex + 3, entry.first.localIdentifierInFile}));
    }
    SerializedObjectIdentifier back;
    EXPECT_FALSE(remapper.IDToFileAndLocalID(remapper.GetHighestInstanceID() + 2, back));
}

TEST(Remapper, IDsOfEitherParityMapBackAfterNeighboursAcrossManyPagesWereRemovedAndGivenAgain)
{
    // An odd highest ID makes odd IDs; the even ones beside them map to nothing. Removing every ID
    // of a long run, one by one or with its file, must leave the other files' IDs, and IDs given
    // after it, mapping both ways.
    const struct
    {
        int32_t highest;
        bool removeWholeFile;
    } cases[] = {{0, false}, {0, true}, {7, false}, {2147483647 - 2 * 20100, true}};
    for (const auto& c : cases)
    {
        Remapper remapper;
        remapper.SetHighestInstanceIDForTesting(c.highest);
        std::map<SerializedObjectIdentifier, int32_t> kept;
        std::vector<int32_t> run;
        for (int64_t local = 0; local < 20000; ++local)
        {
            if (local % 1000 == 0)
            {
                const SerializedObjectIdentifier other = {2, local};
                kept[other] = remapper.FileAndLocalIDToID(other);
            }
            run.push_back(remapper.FileAndLocalIDToID({1, local * 3}));
            ASSERT_NE(0, run.back());
        }
        if (c.removeWholeFile)
        {
            dynamic_array<int32_t> removed(kMemTempAlloc);
            remapper.RemoveFile(1, removed);
            EXPECT_EQ(run, std::vector<int32_t>(removed.begin(), removed.end())) << c.highest;
        }
        else
            for (int32_t id : run)
                remapper.Remove(id);
        SerializedObjectIdentifier back;
        for (int32_t id : run)
            ASSERT_FALSE(remapper.IDToFileAndLocalID(id, back)) << c.highest << " " << id;
        EXPECT_EQ(0, remapper.FindInstanceID({1, 3}));

        const SerializedObjectIdentifier again = {1, 3};
        kept[again] = remapper.FileAndLocalIDToID(again);
        for (const auto& entry : kept)
        {
            ASSERT_TRUE(remapper.IDToFileAndLocalID(entry.second, back)) << c.highest;
            EXPECT_EQ(entry.first, back);
            EXPECT_EQ(entry.second, remapper.FindInstanceID(entry.first));
            EXPECT_FALSE(remapper.IDToFileAndLocalID(entry.second + 1, back));
            EXPECT_FALSE(remapper.IDToFileAndLocalID(entry.second - 1, back));
        }
    }
}
