/*
 * Tests how level progress and game flags are seeded, changed, saved and recovered. Most tests
 * change the store, call Restart to stand for a new run of the game, and fetch the store again, so
 * that what they read has gone through the preferences file. Others set flags directly, swap in a
 * shorter level table, or damage the file on disk between two runs. The table has to be in place
 * before the store is first fetched, because the records are laid out from its rows.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "Game/AllPictureData.h"
#include "Game/GameFlags.h"
#include "Game/ProgressStore.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

namespace
{
// Binary mode keeps the bytes as they are for an exact comparison. A file that can't be opened
// gives an empty vector.
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, so a shortened array leaves no tail of the old file behind.
void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts the full level table in place before a test first asks for the store. That table has 54
// rows, for levels 0 to 53.
class ProgressStoreTest : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        SetResource(kPictureTableResourcePath, LevelTable());
    }
    static int32_t RecordCount(ProgressStore* store) { return List_get_Count(store->records); }
};

TEST_F(ProgressStoreTest, AFreshInstallationSeedsOneLockedRecordPerRowAndReadsTheFlagDefaults)
{
    ProgressStore* store = ProgressStore_get_Instance();
    ASSERT_EQ(54, RecordCount(store));
    for (int32_t level = 0; level <= 53; ++level)
    {
        EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, level)) << level;
        EXPECT_FALSE(ProgressStore_IsLevelCleared(store, level)) << level;
    }
    EXPECT_EQ(1, GameFlags_get_ChapterCount());
    EXPECT_TRUE(GameFlags_get_FirstRun());
    EXPECT_FALSE(GameFlags_get_UnlockAllChapters());
    EXPECT_FALSE(GameFlags_get_NoAnalyticsNoLocks());
    EXPECT_FALSE(GameFlags_get_LogConsoleEnabled());
    EXPECT_FALSE(GameFlags_get_DebugToggleEnabled());
    EXPECT_FALSE(GameFlags_get_ChapterUnlockPending());

    // Restart ends the run, so the store is fetched again instead of using the old pointer.
    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_EQ(54, RecordCount(store)) << "the seed was flushed for the next run";
    EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, 16));
}

TEST_F(ProgressStoreTest, AFlagIsOnOnlyWhenItHoldsOne)
{
    // The order must match kGameFlagKeys, since getter i is tested with key i.
    bool (*const getters[])() = {GameFlags_get_UnlockAllChapters, GameFlags_get_NoAnalyticsNoLocks,
                                 GameFlags_get_LogConsoleEnabled, GameFlags_get_DebugToggleEnabled,
                                 GameFlags_get_ChapterUnlockPending, GameFlags_get_FirstRun};
    for (int i = 0; i < 6; ++i)
    {
        ScriptingString* key = scripting_string_new(kGameFlagKeys[i]);
        PlayerPrefs_SetInt(key, 1);
        EXPECT_TRUE(getters[i]()) << kGameFlagKeys[i];
        // A value of 2 reads as off: the getters compare with 1 and don't take just any non-zero
        // number as on.
        PlayerPrefs_SetInt(key, 2);
        EXPECT_FALSE(getters[i]()) << kGameFlagKeys[i];
    }
    // With everything unlocked the reported count is 4, while the stored count keeps its 1, so the
    // flag overrides the answer without overwriting progress.
    GameFlags_SetUnlockAllChapters(true);
    EXPECT_EQ(4, GameFlags_get_ChapterCount());
    EXPECT_EQ(1, GameFlags_get_StoredChapterCount());
}

TEST_F(ProgressStoreTest, AFirstClearUnlocksTheNextRecordRaisesTheHighestLevelAndFlushes)
{
    ProgressStore* store = ProgressStore_get_Instance();
    // The higher level is cleared first, so the later clear of 20 would lower the highest level if
    // it were simply overwritten. The two clears unlock 33 and 21.
    ProgressStore_SetLevelState(store, 32, true, kLevelFieldCleared);
    ProgressStore_SetLevelState(store, 20, true, kLevelFieldCleared);
    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 32));
    EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, 32)) << "a clear leaves its own lock";
    EXPECT_TRUE(ProgressStore_IsLevelUnlocked(store, 33));
    EXPECT_TRUE(ProgressStore_IsLevelUnlocked(store, 21));
    EXPECT_EQ(32, ProgressStore_get_HighestClearedLevel(store)) << "a lower clear keeps the highest";
}

TEST_F(ProgressStoreTest, ClearingTheLastLevelChangesNoOtherRecord)
{
    ProgressStore* store = ProgressStore_get_Instance();
    // Level 53 is the last row, so there is no next record to unlock, and the clear must still be
    // saved.
    ProgressStore_SetLevelState(store, 53, true, kLevelFieldCleared);
    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 53));
    EXPECT_EQ(53, ProgressStore_get_HighestClearedLevel(store));
    for (int32_t level = 0; level < 53; ++level)
        EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, level) || ProgressStore_IsLevelCleared(store, level))
            << level;
}

TEST_F(ProgressStoreTest, ClearingTheLastRecordOfAShortTableStillStoresItsClear)
{
    // The ids are 4 and 5 although the table has only two rows, so a record has to be found by its
    // level id; using the id as an index would run past the end.
    SetResource(kPictureTableResourcePath, "[{\"sceneName\":\"A\",\"levelId\":4,\"chapter\":1,\"musicId\":\"m\"},"
                                           "{\"sceneName\":\"B\",\"levelId\":5,\"chapter\":1,\"musicId\":\"m\"}]");
    Restart();
    ProgressStore* store = ProgressStore_get_Instance();
    ProgressStore_SetLevelState(store, 5, true, kLevelFieldCleared);
    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 5));
    EXPECT_EQ(5, ProgressStore_get_HighestClearedLevel(store));
    // Unlocking goes forward only, so the record before the cleared one stays locked.
    EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, 4));
}

// Whatever happened to the preferences file between two runs, the next run sets it aside as it found
// it, with a line, and goes on from the last good copy (the file before the latest save): the clears
// in it are kept, and the next save builds on them instead of a fresh installation's records.
TEST_F(ProgressStoreTest, ADamagedFileIsSetAsideAndTheProgressComesFromTheLastGoodCopy)
{
    // One way to spoil the file. A null change stands for the case in which a folder takes the
    // file's place, since that can't be done by editing bytes.
    struct Damage
    {
        const char* what;
        std::function<void(std::vector<char>&)> change;
    };
    const Damage damages[] = {
        {"a lost byte", [](std::vector<char>& bytes) { bytes.erase(bytes.begin() + bytes.size() / 2); }},
        {"cut short", [](std::vector<char>& bytes) { bytes.resize(bytes.size() / 3); }},
        {"random bytes",
         [](std::vector<char>& bytes)
         {
             // A fixed seed gives the same bytes in each run, so a failure can be repeated.
             std::mt19937 random(20240611u);
             for (char& byte : bytes)
                 byte = static_cast<char>(random());
         }},
        {"emptied", [](std::vector<char>& bytes) { bytes.clear(); }},
        // Unreadable, even for root.
        {"a folder in its place", nullptr},
    };
    const std::string file = PreferencesFile();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.what);
        ProgressStore* store = ProgressStore_get_Instance();
        // Two clears make two saves, and the last good copy is one save behind. It holds the clear
        // of level 1, which also unlocked level 2, but not the clear of level 2; the checks after
        // the restart ask only for the first two.
        ProgressStore_SetLevelState(store, 1, true, kLevelFieldCleared);
        ProgressStore_SetLevelState(store, 2, true, kLevelFieldCleared);
        std::vector<char> bytes = ReadBytes(file);
        const std::string aside = file + FileDefaultsStore::kDamagedSuffix;
        // Captures by reference, so it compares with the bytes as they are after the damage. The
        // folder has no bytes to compare, so there it is enough that a directory was moved aside.
        const auto keptAside = [&]
        { return d.change ? ReadBytes(aside) == bytes : std::filesystem::is_directory(aside); };
        if (d.change)
        {
            d.change(bytes);
            WriteBytes(file, bytes);
        }
        else
        {
            // The file has to go first, because a directory can't be created under a name that is
            // taken.
            std::filesystem::remove(file);
            std::filesystem::create_directory(file);
        }

        // Recording starts before the restart, so that the line written while the file is loaded
        // is caught.
        TestLogRecorder log;
        Restart();
        store = ProgressStore_get_Instance();
        EXPECT_EQ(1u, log.Count("set aside"));
        EXPECT_TRUE(keptAside());
        EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 1));
        EXPECT_TRUE(ProgressStore_IsLevelUnlocked(store, 2));

        // This save must build on the recovered records. If it started from fresh ones, level 1
        // would be lost after the next restart.
        ProgressStore_SetLevelState(store, 3, true, kLevelFieldCleared);
        Restart();
        store = ProgressStore_get_Instance();
        EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 1));
        EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 3));
        EXPECT_TRUE(keptAside()) << "kept while the game goes on";

        // The next case starts from a fresh installation.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        // The files are gone, but the running store still holds the old records; the restart drops
        // those too.
        Restart();
    }
}

TEST_F(ProgressStoreTest, StoredRecordsBeyondTheTableAreBoundedWithOneLine)
{
    // Fetching the store once seeds and saves 54 records, which then meet a table with a single
    // row in the next run.
    ProgressStore_get_Instance();
    SetResource(kPictureTableResourcePath, "[{\"sceneName\":\"A\",\"levelId\":1,\"chapter\":1,\"musicId\":\"m\"}]");
    Restart();
    TestLogRecorder log;
    ProgressStore* store = ProgressStore_get_Instance();
    EXPECT_EQ(1, RecordCount(store));
    int bounded = 0;
    // The comparison adds 1 for each line that mentions the bound, so 53 surplus records must
    // still give one line and not one each.
    for (const std::string& line : log.Messages())
        bounded += line.find("bounded") != std::string::npos;
    EXPECT_EQ(1, bounded);
}

TEST_F(ProgressStoreTest, AfterResetNothingAnswersAndClearsChangeNothingUntilTheNextStart)
{
    ProgressStore* store = ProgressStore_get_Instance();
    ProgressStore_SetLevelState(store, 1, true, kLevelFieldCleared);
    // Raises the chapter count from 1 to 2, so that the return to 1 after the reset is a visible
    // change.
    ProgressStore_IncrementChapterCount(store);
    EXPECT_EQ(2, GameFlags_get_ChapterCount());
    ProgressStore_Reset(store);
    EXPECT_FALSE(ProgressStore_IsLevelCleared(store, 1));
    // After a reset the store takes no clears, so level 2 stays uncleared although the call is the
    // same as before.
    ProgressStore_SetLevelState(store, 2, true, kLevelFieldCleared);
    EXPECT_FALSE(ProgressStore_IsLevelCleared(store, 2));
    EXPECT_EQ(1, GameFlags_get_ChapterCount());
    EXPECT_TRUE(GameFlags_get_FirstRun());
}
} // namespace
