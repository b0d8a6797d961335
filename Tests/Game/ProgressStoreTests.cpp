#include <gtest/gtest.h>
#include <string>
#include "Game/AllPictureData.h"
#include "Game/GameFlags.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/PlayerPrefs.h"

namespace
{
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

    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_EQ(54, RecordCount(store)) << "the seed was flushed for the next run";
    EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, 16));
}

TEST_F(ProgressStoreTest, AFlagIsOnOnlyWhenItHoldsOne)
{
    bool (*const getters[])() = {GameFlags_get_UnlockAllChapters, GameFlags_get_NoAnalyticsNoLocks,
                                 GameFlags_get_LogConsoleEnabled, GameFlags_get_DebugToggleEnabled,
                                 GameFlags_get_ChapterUnlockPending, GameFlags_get_FirstRun};
    for (int i = 0; i < 6; ++i)
    {
        ScriptingString* key = scripting_string_new(kGameFlagKeys[i]);
        PlayerPrefs_SetInt(key, 1);
        EXPECT_TRUE(getters[i]()) << kGameFlagKeys[i];
        PlayerPrefs_SetInt(key, 2);
        EXPECT_FALSE(getters[i]()) << kGameFlagKeys[i];
    }
    GameFlags_SetUnlockAllChapters(true);
    EXPECT_EQ(4, GameFlags_get_ChapterCount());
    EXPECT_EQ(1, GameFlags_get_StoredChapterCount());
}

TEST_F(ProgressStoreTest, AFirstClearUnlocksTheNextRecordRaisesTheHighestLevelAndFlushes)
{
    ProgressStore* store = ProgressStore_get_Instance();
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
    SetResource(kPictureTableResourcePath, "[{\"sceneName\":\"A\",\"levelId\":4,\"chapter\":1,\"musicId\":\"m\"},"
                                           "{\"sceneName\":\"B\",\"levelId\":5,\"chapter\":1,\"musicId\":\"m\"}]");
    Restart();
    ProgressStore* store = ProgressStore_get_Instance();
    ProgressStore_SetLevelState(store, 5, true, kLevelFieldCleared);
    Restart();
    store = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(store, 5));
    EXPECT_EQ(5, ProgressStore_get_HighestClearedLevel(store));
    EXPECT_FALSE(ProgressStore_IsLevelUnlocked(store, 4));
}

TEST_F(ProgressStoreTest, StoredRecordsBeyondTheTableAreBoundedWithOneLine)
{
    ProgressStore_get_Instance();
    SetResource(kPictureTableResourcePath, "[{\"sceneName\":\"A\",\"levelId\":1,\"chapter\":1,\"musicId\":\"m\"}]");
    Restart();
    TestLogRecorder log;
    ProgressStore* store = ProgressStore_get_Instance();
    EXPECT_EQ(1, RecordCount(store));
    int bounded = 0;
    for (const std::string& line : log.Messages())
        bounded += line.find("bounded") != std::string::npos;
    EXPECT_EQ(1, bounded);
}

TEST_F(ProgressStoreTest, AfterResetNothingAnswersAndClearsChangeNothingUntilTheNextStart)
{
    ProgressStore* store = ProgressStore_get_Instance();
    ProgressStore_SetLevelState(store, 1, true, kLevelFieldCleared);
    ProgressStore_IncrementChapterCount(store);
    EXPECT_EQ(2, GameFlags_get_ChapterCount());
    ProgressStore_Reset(store);
    EXPECT_FALSE(ProgressStore_IsLevelCleared(store, 1));
    ProgressStore_SetLevelState(store, 2, true, kLevelFieldCleared);
    EXPECT_FALSE(ProgressStore_IsLevelCleared(store, 2));
    EXPECT_EQ(1, GameFlags_get_ChapterCount());
    EXPECT_TRUE(GameFlags_get_FirstRun());
}
} // namespace
