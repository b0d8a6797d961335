#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// Levels played with a wrong move first and then the way back the level gives for it (a reset, a
// removal, a disarm, or the level's own restart after a wrong side), as a player who errs once
// plays them: Content/Solutions/LevelNN.recover.touches. Each must still clear, with nothing thrown.
namespace
{
struct WayBackCase
{
    int32_t level;
    // The frame of the way back's tap, whose absence leaves the level stuck; 0 where the level
    // itself leads back after the wrong move.
    int64_t wayBackTap;
};

std::ostream& operator<<(std::ostream& out, const WayBackCase& c)
{
    return out << "level " << c.level;
}

// The script without the two lines (press and release) of the tap at `frame`.
std::string WithoutTap(const std::string& script, int64_t frame)
{
    std::string kept;
    std::string line;
    const std::string press = std::to_string(frame) + " ", release = std::to_string(frame + 1) + " ";
    for (std::istringstream in(script); std::getline(in, line);)
        if (line.rfind(press, 0) != 0 && line.rfind(release, 0) != 0)
            kept += line + "\n";
    return kept;
}

class GameWayBackTest : public ::testing::TestWithParam<WayBackCase>
{
protected:
    // The level's end state (empty when cleared as a level clears) after the script, played on fresh
    // preferences in the folder `name`; faults logged on the console go to `faults`.
    std::string Play(int32_t level, const std::string& name, const std::string& script,
                     std::vector<std::string>& faults)
    {
        PlaythroughRun run(m_Folder / name);
        std::string errors;
        const std::string scene = "Level" + std::to_string(level);
        EXPECT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
        const std::string touches = m_Folder / (name + ".touches");
        std::ofstream(touches) << script;
        const int64_t frames = LastTouchFrame(script) + kFramesAfterLastTouch;
        const PlaythroughRun::Result result = run.Play(touches, frames);
        EXPECT_EQ(0, result.exitCode) << result.output;
        faults = FaultLines(result.output);
        return EndStateFault(level, frames, result.output);
    }

    void CheckWayBack(const WayBackCase& c)
    {
        const std::string script = ReadText(SolutionPath(c.level, ".recover.touches"));
        std::vector<std::string> faults;
        EXPECT_EQ("", Play(c.level, "recover", script, faults));
        EXPECT_EQ(std::vector<std::string>(), faults) << c;
        if (c.wayBackTap == 0)
            return;
        // The wrong move alone leaves the level stuck: the way back is what clears it.
        const std::string stuck = WithoutTap(script, c.wayBackTap);
        ASSERT_EQ(LastTouchFrame(script), LastTouchFrame(stuck));
        EXPECT_EQ("level " + std::to_string(c.level) + " not cleared by frame " +
                      std::to_string(LastTouchFrame(stuck) + kFramesAfterLastTouch) + " (the script's end)",
                  Play(c.level, "stuck", stuck, faults));
        EXPECT_EQ(std::vector<std::string>(), faults) << c;
    }

    TemporaryFolder m_Folder;
};

class GameWayBackSlow : public GameWayBackTest
{
};

// 24: a wrong side restarts the order at item 1; 31: the queue's reset; 32 and 53: a rack's removal;
// 38: the latch's release (without it latch 2 breaks the piece at once, so no stuck play).
const WayBackCase kWayBacks[] = {{24, 0}, {31, 1260}, {32, 300}, {38, 0}, {53, 300}};
// The default run's short form: a rack's removal, with the play that leaves it out.
const WayBackCase kShortForm[] = {kWayBacks[2]};
} // namespace

TEST_P(GameWayBackTest, TheWrongMoveAndItsWayBackStillClearTheLevel)
{
    CheckWayBack(GetParam());
}

TEST_P(GameWayBackSlow, TheWrongMoveAndItsWayBackStillClearTheLevel)
{
    CheckWayBack(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ShortForm, GameWayBackTest, ::testing::ValuesIn(kShortForm));
INSTANTIATE_TEST_SUITE_P(EveryLevel, GameWayBackSlow, ::testing::ValuesIn(kWayBacks));
