#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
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
// once the clear panel stands. Each scene's solution is Content/Solutions/<scene>.touches; one wrong
// play of it, given beside it, must not clear.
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

struct ExtraScene
{
    const char* scene;
    // A wrong play of the solution, as a whole script.
    const char* wrongPlay;
};

std::ostream& operator<<(std::ostream& out, const ExtraScene& s)
{
    return out << s.scene;
}

class GameExtraSceneTest : public ::testing::TestWithParam<ExtraScene>
{
protected:
    PlaythroughRun::Result Play(const std::string& touches, int64_t shotFrame = 0)
    {
        std::string errors;
        EXPECT_TRUE(m_Run.WriteBundle(GetParam().scene, {GetParam().scene}, errors)) << errors;
        const int64_t frames = LastTouchFrame(ReadText(touches)) + kFramesAfterLastTouch;
        PlaythroughRun::Result result = m_Run.Play(touches, frames, shotFrame, "clear.png");
        EXPECT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << GetParam().scene;
        return result;
    }

    TemporaryFolder m_Folder;
    PlaythroughRun m_Run{m_Folder.Path()};
};
} // namespace

TEST_P(GameExtraSceneTest, TheSolutionClearsTheSceneAndShowsItsClearPanel)
{
    const std::string solution = SolutionFile(GetParam().scene, ".touches");
    StoredFrameHash stored;
    const bool hasStored = ReadStoredFrameHash(SolutionFile(GetParam().scene, ".hash"), stored);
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
            WriteStoredFrameHash(SolutionFile(GetParam().scene, ".hash"), GetParam().scene,
                                 StoredFrameHash{MesaVersion(again.output), cleared, pixels});
        return;
    }
    EXPECT_EQ(stored.frame, cleared);
    const uint64_t pixels = FramePixelHash(m_Run.Shot("clear.png"));
    ASSERT_NE(0u, pixels);
    if (MesaVersion(first.output) == stored.mesa)
    {
        EXPECT_EQ(HashText(stored.pixels), HashText(pixels)) << GetParam().scene;
    }
}

TEST_P(GameExtraSceneTest, AWrongPlayLeavesTheSceneUncleared)
{
    const std::string path = m_Folder.Path() + "/wrong.touches";
    std::ofstream(path) << GetParam().wrongPlay;
    const PlaythroughRun::Result result = Play(path);
    EXPECT_EQ(-1, ClearFrame(result.output)) << result.output;
}

// The light goes off before any block moved: they lock out of order, and the drags after it move none.
const char kLightFirst[] = "120 0 began 309.3 65.0\n121 0 ended 309.3 65.0\n"
                           "140 0 began 163.1 747.0\n150 0 moved 163.1 661.7\n160 0 moved 163.1 576.5\n"
                           "162 0 ended 163.1 576.5\n";

INSTANTIATE_TEST_SUITE_P(ExtraScenes, GameExtraSceneTest,
                         ::testing::Values(ExtraScene{"LightSwitchOrder", kLightFirst}));
