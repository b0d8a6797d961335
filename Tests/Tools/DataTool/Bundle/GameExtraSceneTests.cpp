#include <gtest/gtest.h>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// The extra scenes the developer panel opens sit outside the level table: their controller clears as
// level 0, so the player's clear line is what tells, and the clear frame is shot a little after it,
// once the clear panel stands. Each scene's solution is Content/Solutions/<scene>.touches; its wrong
// play beside it, <scene>.wrong.touches, must not clear.
namespace
{
const int64_t kClearPanelFrames = 30;

// The frame of the scene's clear line, or -1.
int64_t ClearFrame(const std::string& output)
{
    static const std::regex line("LevelSceneController: level 0 cleared at frame (\\d+)");
    std::smatch m;
    return std::regex_search(output, m, line) ? std::stoll(m[1]) : -1;
}

class GameExtraSceneTest : public ::testing::TestWithParam<const char*>
{
protected:
    PlaythroughRun::Result Play(const std::string& touches, int64_t shotFrame = 0)
    {
        std::string errors;
        EXPECT_TRUE(m_Run.WriteBundle(GetParam(), {GetParam()}, errors)) << errors;
        const int64_t frames = LastTouchFrame(ReadText(touches)) + kFramesAfterLastTouch;
        PlaythroughRun::Result result = m_Run.Play(touches, frames, shotFrame, "clear.png");
        EXPECT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << GetParam();
        return result;
    }

    void CheckSolution()
    {
        const std::string solution = SolutionFile(GetParam(), ".touches");
        StoredFrameHash stored;
        const bool hasStored = ReadStoredFrameHash(SolutionFile(GetParam(), ".hash"), stored);
        const PlaythroughRun::Result first = Play(solution, hasStored ? stored.frame + kClearPanelFrames : 0);
        const int64_t cleared = ClearFrame(first.output);
        ASSERT_GE(cleared, 0) << first.output;
        if (!hasStored)
        {
            // The frame is known only now: the same run again, with the shot, stored when asked for.
            const PlaythroughRun::Result again = Play(solution, cleared + kClearPanelFrames);
            const uint64_t pixels = FramePixelHash(m_Run.Shot("clear.png"));
            ASSERT_NE(0u, pixels);
            if (UpdatingFrameHashes())
                WriteStoredFrameHash(SolutionFile(GetParam(), ".hash"), GetParam(),
                                     StoredFrameHash{MesaVersion(again.output), cleared, pixels});
            return;
        }
        EXPECT_EQ(stored.frame, cleared);
        const uint64_t pixels = FramePixelHash(m_Run.Shot("clear.png"));
        ASSERT_NE(0u, pixels);
        if (MesaVersion(first.output) == stored.mesa)
        {
            EXPECT_EQ(HashText(stored.pixels), HashText(pixels)) << GetParam();
        }
    }

    void CheckWrongPlay()
    {
        const PlaythroughRun::Result result = Play(SolutionFile(GetParam(), ".wrong.touches"));
        EXPECT_EQ(-1, ClearFrame(result.output)) << result.output;
    }

    TemporaryFolder m_Folder;
    PlaythroughRun m_Run{m_Folder.Path()};
};

// Every extra scene: each plays a whole puzzle through the player, minutes on a small machine.
class GameExtraSceneSlow : public GameExtraSceneTest
{
};
} // namespace

TEST_P(GameExtraSceneTest, TheSolutionClearsTheSceneAndShowsItsClearPanel)
{
    CheckSolution();
}

TEST_P(GameExtraSceneTest, AWrongPlayLeavesTheSceneUncleared)
{
    CheckWrongPlay();
}

TEST_P(GameExtraSceneSlow, TheSolutionClearsTheSceneAndShowsItsClearPanel)
{
    CheckSolution();
}

TEST_P(GameExtraSceneSlow, AWrongPlayLeavesTheSceneUncleared)
{
    CheckWrongPlay();
}

// The default run's short form: the two knobs.
INSTANTIATE_TEST_SUITE_P(ShortForm, GameExtraSceneTest, ::testing::Values("TwoKnobFocus"));
INSTANTIATE_TEST_SUITE_P(ExtraScenes, GameExtraSceneSlow,
                         ::testing::Values("LightSwitchOrder", "TwoKnobFocus", "KnobAlpha", "RubReveal"));
