/*
 * Checks what the level card shows and plays on entering a level, for a chapter's first level and
 * a later one, each new and already cleared. The animator's trigger arrives in the flow record and
 * the sounds in the sound recording, and both are taken after a single frame. Each case builds its
 * own scene and undoes it at the end, progress included.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/LevelInfoPanel.h"
#include "Game/ProgressStore.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"

namespace
{
class LevelCardTest : public LevelFlowFixture
{
protected:
    void SetUp() override
    {
        LevelFlowFixture::SetUp();
        SoundRecording_SetEnabled(true);
        // Taking the recording empties it, so sounds left by earlier code do not count in the
        // first case.
        SoundRecording_Take();
    }
    void TearDown() override
    {
        SoundRecording_Take();
        SoundRecording_SetEnabled(false);
        LevelFlowFixture::TearDown();
    }
};
} // namespace

// A chapter's first level shows the chapter's title until it is cleared; every other level its
// number card. Either way the level's music is asked for 1.5 s after the card starts, whatever plays.
TEST_F(LevelCardTest, TheFirstEntryIntoAChapterShowsItsTitleAndTheMusicFollowsAfterTheCardsDelay)
{
    struct Case
    {
        int32_t level;
        int32_t chapter;
        bool clearedBefore;
        const char* trigger;
    };
    // Chapter 1 ends with level 15, so 16 opens chapter 2 and 17 does not.
    const Case cases[] = {{16, 2, false, "trigger ChapterCard"},
                          {16, 2, true, "trigger LevelCard"},
                          {17, 2, false, "trigger LevelCard"},
                          {17, 2, true, "trigger LevelCard"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + (c.clearedBefore ? " cleared" : " new"));
        BuildRoot(kLevelCardScene);
        GameBootstrap_SetCurrent(m_Bootstrap, c.chapter, c.level);
        // Progress is written before the panel is loaded, because the panel picks its card in its
        // first frame.
        if (c.clearedBefore)
            ProgressStore_SetLevelState(ProgressStore_get_Instance(), c.level, true, kLevelFieldCleared);
        GameObject& card = NewGameObject("Card");
        auto* panel = reinterpret_cast<Game_LevelInfoPanel*>(
            GetOrCreateScriptingWrapper(Load(card, VO2ROD_CLASS(Game_LevelInfoPanel))));
        panel->cardAnimator = RecordingAnimator();
        // Drops the lines left by the set-up, so the comparison sees only that first frame.
        TakeRecord();
        Step();
        const std::vector<std::string> record = TakeRecord();
        EXPECT_EQ((std::vector<std::string>{c.trigger}), record);
        const std::vector<SoundRecord> sounds = SoundRecording_Take();
        ASSERT_EQ(2u, sounds.size());
        EXPECT_EQ(SoundRecord::kPlayMusic, sounds[0].kind);
        // Levels 16 and 17 both belong to chapter 2, whose rows in the level table carry music2.
        EXPECT_EQ("music2", sounds[0].audioID);
        EXPECT_EQ(1.5f, sounds[0].delay);
        EXPECT_EQ(1.0f, sounds[0].volume);
        EXPECT_EQ(0.0f, sounds[0].startTime);
        EXPECT_EQ(SoundRecord::kPlay, sounds[1].kind);
        EXPECT_EQ(kCardSound, sounds[1].audioID);

        // Restart reopens the same preferences file, so without this reset a cleared level would
        // carry over into the next case.
        ProgressStore_Reset(ProgressStore_get_Instance());
        ClearScene();
        Restart();
    }
}
