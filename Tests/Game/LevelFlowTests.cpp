/*
 * Drives level scenes frame by frame and checks what starting, clearing and leaving one does to
 * the stored progress, the bootstrap's current chapter and level, and the scene that loads next. A
 * test builds a scene through the fixture, steps it and compares the lines taken from the record
 * with those it expects. Taking the record empties it, so start-up lines are dropped before the
 * action under test, and an empty record later means that nothing has happened yet. Delays are
 * checked from both sides: silence just before the due time, the load just after it.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "Game/GameFlags.h"
#include "Game/ProgressStore.h"
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Game/BackKeyHandler.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
typedef std::vector<std::string> Lines;

int CountOf(const Lines& lines, const std::string& line)
{
    int count = 0;
    // Only whole lines match, so a count of "event level_first_clear_Level5" leaves out "event
    // level_first_clear_Level53".
    for (const std::string& each : lines)
        count += each == line ? 1 : 0;
    return count;
}

class LevelFlowTest : public LevelFlowFixture
{
protected:
    // Steps until the line is recorded (at most a few frames); the record up to it is returned.
    Lines StepUntil(const std::string& line)
    {
        Lines lines;
        // The loop gives up after four frames and still returns what it gathered, so a missing
        // line fails nothing here and the caller has to check for it. The frame that brings the
        // line is taken whole: lines recorded after it in that frame are returned too.
        for (int frame = 0; frame < 4 && CountOf(lines, line) == 0; ++frame)
        {
            Step();
            for (const std::string& each : TakeRecord())
                lines.push_back(each);
        }
        return lines;
    }
};
} // namespace

TEST_F(LevelFlowTest, StartUpRunsAtSixtyKeepsItsRootAndStoresTheTestingSettingLast)
{
    BuildScene("Level1", true);
    EXPECT_EQ(m_Bootstrap, GameBootstrap_get_Instance());
    EXPECT_EQ(kGameFrameRate, TargetFrameRate());
    const Lines record = TakeRecord();
    EXPECT_EQ(1, CountOf(record, "kept Root"));
    EXPECT_EQ(1, CountOf(record, "event game_start"));
    EXPECT_TRUE(GameFlags_get_UnlockAllChapters());
    EXPECT_EQ(1, m_Bootstrap->currentChapter);
    EXPECT_EQ(0, m_Bootstrap->currentLevel);
}

TEST_F(LevelFlowTest, AFirstClearAtAChaptersEndOpensTheNextChapterAndASecondRunReadsIt)
{
    BuildScene("Level32");
    Step();
    EXPECT_EQ(32, m_Level->levelId);
    // The index counts from 0: chapter 2 begins at level 16, so level 32 has index 32 - 16 = 16
    // and is the chapter's last.
    EXPECT_EQ(16, m_Level->indexInChapter);
    EXPECT_EQ(2, m_Bootstrap->currentChapter);
    // Taking the record here also drops the start-up lines, which the exact comparison after the
    // clear would otherwise see.
    EXPECT_EQ(1, CountOf(TakeRecord(), "event scene_shown"));

    LevelSceneController_ClearLevelNow(m_Level);
    EXPECT_EQ((Lines{"event level_first_clear_Level32", "event level_play_time_Level32", "bool Open on"}),
              StepUntil("bool Open on"));
    // The stored count grows by one with the clear, from 1 to 2, while the current chapter moves
    // on from the level's own, from 2 to 3.
    EXPECT_EQ(2, GameFlags_get_StoredChapterCount());
    EXPECT_TRUE(GameFlags_get_ChapterUnlockPending());
    EXPECT_EQ(3, m_Bootstrap->currentChapter);
    ProgressStore* progress = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(progress, 32));
    EXPECT_TRUE(ProgressStore_IsLevelUnlocked(progress, 33));
    EXPECT_FALSE(ProgressStore_IsLevelCleared(progress, 33));

    // The next button leads to the chapter menu, where the new chapter is shown, not to level 33.
    LevelManager_PrepareNextLevel(m_Manager);
    EXPECT_EQ(33, m_Bootstrap->currentLevel);
    LevelManager_LoadNext(m_Manager);
    Step(9);
    EXPECT_EQ((Lines{"trigger Leave", "load ChapterMenu"}), TakeRecord());

    // The store is fetched again after the restart, so the answers below come from the second run
    // and not through the first run's pointer.
    Restart();
    progress = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(progress, 32));
    EXPECT_TRUE(ProgressStore_IsLevelUnlocked(progress, 33));
    EXPECT_EQ(2, GameFlags_get_StoredChapterCount());
    EXPECT_TRUE(GameFlags_get_ChapterUnlockPending());
}

// A replay at a chapter's end still moves the current chapter on; without analytics the clear still
// counts.
TEST_F(LevelFlowTest, AReplayOpensNoChapterAndAClearWithoutAnalyticsStillCounts)
{
    struct Case
    {
        bool replay;
        bool noAnalytics;
        const char* event; // the first line the clear records
        int32_t chapterCount;
    };
    // In the first case level 15 is already marked as cleared, so its clear is a replay and the
    // stored count stays 1. The second is a first clear with analytics off: no event line comes
    // before the clear screen, yet the count rises to 2.
    const Case cases[] = {{true, false, "event level_replayed", 1}, {false, true, "bool Open on", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event);
        BuildScene("Level15");
        Step();
        TakeRecord();
        if (c.replay)
            ProgressStore_SetLevelState(ProgressStore_get_Instance(), 15, true, kLevelFieldCleared);
        GameFlags_SetNoAnalyticsNoLocks(c.noAnalytics);
        LevelSceneController_ClearLevelNow(m_Level);
        const Lines cleared = StepUntil("bool Open on");
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(cleared.empty());
        EXPECT_EQ(c.event, cleared.front());
        EXPECT_EQ(c.chapterCount, GameFlags_get_StoredChapterCount());
        EXPECT_EQ(2, m_Bootstrap->currentChapter);
        EXPECT_TRUE(ProgressStore_IsLevelCleared(ProgressStore_get_Instance(), 15));
        EXPECT_TRUE(ProgressStore_IsLevelUnlocked(ProgressStore_get_Instance(), 16));
        // Without this reset the second case would find level 15 cleared by the first and run as a
        // replay.
        ProgressStore_Reset(ProgressStore_get_Instance());
        ClearScene();
        Restart();
    }
}

// A device whose preferences folder cannot be made: every save fails with a line, never the game. A
// chapter's last level still reaches its clear screen, and this run knows the clear.
TEST_F(LevelFlowTest, APreferencesFolderThatCannotBeMadeFailsTheSavesNotTheClear)
{
    TemporaryFolder home;
    std::ofstream(home / "Library") << "a file where the library folder should be";
    // A regular file already stands at "Library", so no folder can be made below it.
    FileDefaultsStore blocked((home / "Library/Preferences/PlayerPrefs.prefs").c_str());
    // Puts the previous store back when the test ends. It is declared after the blocked store and
    // so destroyed before it, which keeps PlayerPrefs from pointing at a dead object.
    struct Installed
    {
        PreferencesStore* previous;
        ~Installed() { PlayerPrefs::SetStore(previous); }
    } installed{PlayerPrefs::SetStore(&blocked)};
    TestLogRecorder log;

    BuildScene("Level15");
    Step();
    TakeRecord();
    LevelSceneController_ClearLevelNow(m_Level);
    const Lines cleared = StepUntil("bool Open on");
    EXPECT_EQ(1, CountOf(cleared, "bool Open on"));
    ProgressStore* progress = ProgressStore_get_Instance();
    EXPECT_TRUE(ProgressStore_IsLevelCleared(progress, 15));
    EXPECT_TRUE(ProgressStore_IsLevelUnlocked(progress, 16));
    EXPECT_EQ(2, m_Bootstrap->currentChapter);
    EXPECT_LT(0u, log.Count("could not save"));
    EXPECT_EQ(0u, log.Count("Exception"));
    // The scene goes while the blocked store is still alive and installed; the locals are
    // destroyed only after this.
    ClearScene();
}

TEST_F(LevelFlowTest, ClearingTheLastLevelSkipsTheClearScreenAndLoadsTheMenuHalfASecondLater)
{
    BuildScene("Level53");
    Step();
    TakeRecord();
    LevelSceneController_ClearLevelNow(m_Level);
    const Lines cleared = StepUntil("event level_first_clear_Level53");
    EXPECT_EQ(1, CountOf(cleared, "event level_first_clear_Level53"));
    EXPECT_EQ(0, CountOf(cleared, "bool Open on"));
    EXPECT_TRUE(m_Bootstrap->endingPending);
    EXPECT_TRUE(m_Bootstrap->menuHighlightPending);
    Step(7);
    // Seven frames are still short of the half second and two more pass it. The silence also shows
    // that no clear screen opens late.
    EXPECT_EQ(Lines{}, TakeRecord());
    Step(2);
    EXPECT_EQ(Lines{"load ChapterMenu"}, TakeRecord());
}

TEST_F(LevelFlowTest, ASecondLoadRequestReplacesThePendingOneAndWaitsItsOwnHalfSecond)
{
    BuildScene("Menu");
    Step();
    TakeRecord();
    SceneLoader_LoadSceneDelayed(m_Loader, scripting_string_new("A"));
    Step(3);
    SceneLoader_LoadSceneDelayed(m_Loader, scripting_string_new("B"));
    // A is now ten frames old and B seven. Had A kept its own timer, its load would show up here.
    Step(7);
    EXPECT_EQ(Lines{}, TakeRecord()) << "A was due by now, B not yet";
    Step(2);
    EXPECT_EQ(Lines{"load B"}, TakeRecord());
    // Sixteen more frames, about a second, show that the replaced request is dropped and not
    // merely postponed.
    Step(16);
    EXPECT_EQ(Lines{}, TakeRecord());
}

TEST_F(LevelFlowTest, EscapePressedTwiceStartsOneLeaveSequence)
{
    BuildScene("Level5");
    Step();
    TakeRecord();
    InputManager* input = m_Input->Get();
    for (int press = 0; press < 2; ++press)
    {
        input->SetKeyState(kBackKeyCode, true);
        Step();
        input->ClearFrameKeys();
        // The key goes up for a frame, so the next round is a new press and not a held key.
        input->SetKeyState(kBackKeyCode, false);
        Step();
    }
    // A third request, made directly on the manager, must add nothing to the sequence already
    // running.
    LevelManager_Back(m_Manager);
    EXPECT_EQ((Lines{"event back_key", "trigger Leave"}), TakeRecord());
    // From the first press, three frames ago: a second's wait on the bootstrap, then the loader's
    // own half second.
    Step(19);
    // Three frames plus these nineteen make 22, still inside the 1.5 seconds; the next four make
    // 26, which is past them.
    EXPECT_EQ(Lines{}, TakeRecord());
    Step(4);
    EXPECT_EQ(Lines{"load LevelSelect"}, TakeRecord());
    EXPECT_TRUE(m_Loader->returnPending);
    // Level 5 is the fifth page of chapter 1, index 4 when counted from 0.
    EXPECT_EQ(4, m_Loader->returnIndex);
}


TEST_F(LevelFlowTest, ALevelSceneWithoutAManagerLogsTheNullReferenceOnceAndStillStarts)
{
    BuildRoot("Level32");
    GameObject& level = NewGameObject("Level");
    m_Level = reinterpret_cast<Game_LevelSceneController*>(
        GetOrCreateScriptingWrapper(Load(level, VO2ROD_CLASS(Game_LevelSceneController))));
    // Drops the lines recorded while building, so the last check counts only what the step
    // records.
    TakeRecord();
    TestLogRecorder log;
    Step();
    std::vector<std::string> errors;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.find("Exception") != std::string::npos)
            errors.push_back(entry.message);
    // Comparing the whole list proves that the exception is logged exactly once. The checks after
    // it show that the level's number, chapter and scene event are set in spite of it.
    EXPECT_EQ((Lines{"NullReferenceException: Object reference not set to an instance of an object."}), errors);
    EXPECT_EQ(32, m_Level->levelId);
    EXPECT_EQ(2, m_Bootstrap->currentChapter);
    EXPECT_EQ(32, m_Bootstrap->currentLevel);
    EXPECT_EQ(1, CountOf(TakeRecord(), "event scene_shown"));
}
