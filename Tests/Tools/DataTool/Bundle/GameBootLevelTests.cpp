#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// The game's bundle as it ships, booted by the player's --level straight into a level, and
// scripts/run's replay of the shipped solutions on it.
namespace
{
namespace fs = std::filesystem;

// Matches of the pattern in the output.
size_t CountOf(const std::string& output, const std::string& pattern)
{
    const std::regex line(pattern);
    return size_t(std::distance(std::sregex_iterator(output.begin(), output.end(), line), std::sregex_iterator()));
}

class GameBootLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string errors;
        ASSERT_TRUE(m_Run.WriteShippedBundle(errors)) << errors;
    }

    // scripts/run on this build's programs, its bundle and player folders in the test's folder: the
    // build folder it is given holds only links to the two programs.
    PlaythroughRun::Result RunScript(const std::string& arguments) const
    {
        const fs::path build = m_Folder / "build";
        fs::create_directories(build / "Classes");
        fs::create_directories(build / "Tools/DataTool/Cli");
        std::error_code ignored;
        fs::create_symlink(VURUZ_PLAYER_PROGRAM, build / "Classes/player", ignored);
        fs::create_symlink(VURUZ_DATATOOL_PROGRAM, build / "Tools/DataTool/Cli/vuruzdata", ignored);
        const std::string log = m_Folder / "run.txt";
        const std::string command = "NO_BUILD=1 BUILD_DIR='" + build.string() + "' HOME='" + m_Folder.Path() + "' '" +
                                    VURUZ_SOURCE_DIR + "/scripts/run' " + arguments + " > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        PlaythroughRun::Result result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = ReadText(log);
        return result;
    }

    TemporaryFolder m_Folder;
    PlaythroughRun m_Run{m_Folder / "game"};
};

class GameBootLevelSlow : public GameBootLevelTest
{
};
} // namespace

// --level 1 on the shipped bundle: the boot scene's starter goes to level 1 instead of the chapter
// menu, level 1's own solution clears it at its stored frame, the level says so once, and
// the last line names the level the run ends in.
TEST_F(GameBootLevelTest, TheLevelOptionBootsTheShippedGameIntoThatLevel)
{
    const std::string solution = SolutionPath(1, ".touches");
    const int64_t frames = LastTouchFrame(ReadText(solution)) + kFramesAfterLastTouch;
    StoredFrameHash stored;
    ASSERT_TRUE(ReadStoredFrameHash(SolutionPath(1, ".hash"), stored));
    const PlaythroughRun::Result result = m_Run.Play(solution, frames, stored.frame, "clear.png", "--level 1");
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ(1u, CountOf(result.output, "--level 1: the boot scene starts Level1\n")) << result.output;
    EXPECT_EQ(1u, CountOf(result.output, "Analytics: scene Level1\n")) << result.output;
    EXPECT_EQ(1u, CountOf(result.output, "LevelSceneController: level [0-9]+ cleared")) << result.output;
    EXPECT_EQ(1u, CountOf(result.output, "LevelSceneController: level 1 cleared at frame " + std::to_string(stored.frame) + "\n"))
        << result.output;
    EXPECT_EQ(1u, CountOf(result.output, "ran " + std::to_string(frames) + " frames; scene 'Level1' with [1-9][0-9]* objects\n"))
        << result.output;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
    FileDefaultsStore prefs(m_Run.PreferencesFile().c_str());
    int32_t pending = 1, lock = 1;
    EXPECT_TRUE(prefs.GetInt("LevelPending1", pending) && pending == 0);
    EXPECT_TRUE(prefs.GetInt("LevelLock2", lock) && lock == 0);
    if (MesaVersion(result.output) == stored.mesa)
    {
        EXPECT_EQ(HashText(stored.pixels), HashText(FramePixelHash(m_Run.Shot("clear.png"))));
    }
}

// Without --level the game boots as it ships and goes on to its chapter menu, which the last line
// names with its objects, not the boot scene it left. A level the build lacks is refused at the
// boot, which then goes on as shipped, and the run ends with status 1.
TEST_F(GameBootLevelTest, TheLastLineNamesTheSceneTheGameIsIn)
{
    const std::string none = m_Folder / "none.touches";
    std::ofstream(none) << "";
    const struct
    {
        const char* options;
        int exitCode;
        const char* line;
    } cases[] = {
        {"", 0, nullptr},
        {"--level 54", 1, "--level 54: the build has no scene Level54\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        const PlaythroughRun::Result result = m_Run.Play(none, 120, 0, "", c.options);
        EXPECT_EQ(c.exitCode, result.exitCode) << result.output;
        if (c.line != nullptr)
        {
            EXPECT_EQ(1u, CountOf(result.output, c.line)) << result.output;
        }
        EXPECT_EQ(1u, CountOf(result.output, "ran 120 frames; scene 'ChapterMenu' with [1-9][0-9]* objects\n"))
            << result.output;
        EXPECT_EQ(0u, CountOf(result.output, "scene 'level0'")) << result.output;
    }
}

// scripts/run game --solutions 1: level 1's line with its clear frame and the stored hash compared,
// then the summary; a level without a solution is named and fails the run.
TEST_F(GameBootLevelTest, TheRunScriptReplaysTheNamedSolutions)
{
    StoredFrameHash stored;
    ASSERT_TRUE(ReadStoredFrameHash(SolutionPath(1, ".hash"), stored));
    const PlaythroughRun::Result played = RunScript("game --solutions 1");
    ASSERT_EQ(0, played.exitCode) << played.output;
    const std::string cleared = "Level01: cleared at frame " + std::to_string(stored.frame) + ", hash ";
    EXPECT_EQ(1u, CountOf(played.output, cleared + "(equal|different .*made on Mesa .*)\n")) << played.output;
    EXPECT_EQ(1u, CountOf(played.output, "== 1 of 1 levels cleared, [01] clear frames equal to the stored ones, in [0-9]+ s\n"))
        << played.output;

    const PlaythroughRun::Result missing = RunScript("game --solutions 54");
    EXPECT_EQ(1, missing.exitCode) << missing.output;
    EXPECT_EQ(1u, CountOf(missing.output, "Level54: no solution")) << missing.output;
    EXPECT_EQ(1u, CountOf(missing.output, "== 0 of 0 levels cleared")) << missing.output;
}

// scripts/run game --level N --touches replays a solution as it was made, on seed 1's draws: level 20
// deals its pointed items at random, so on another seed the same taps miss.
TEST_F(GameBootLevelTest, TheRunScriptReplaysALevelsSolutionOnItsSeed)
{
    const std::string solution = SolutionPath(20, ".touches");
    const PlaythroughRun::Result played = RunScript("game --level 20 --touches '" + solution + "'");
    ASSERT_EQ(0, played.exitCode) << played.output;
    EXPECT_EQ(1u, CountOf(played.output, "LevelSceneController: level 20 cleared at frame [0-9]+")) << played.output;
}

// Every shipped solution through scripts/run: each level clears, at its stored frame's pixels where
// the Mesa version is the stored one. Some 36,000 software-rendered frames: slow.
TEST_F(GameBootLevelSlow, TheRunScriptReplaysEverySolution)
{
    const PlaythroughRun::Result played = RunScript("game --solutions");
    EXPECT_EQ(0, played.exitCode) << played.output;
    EXPECT_EQ(size_t(kLastLevel), CountOf(played.output, "Level[0-9]+: cleared at frame [0-9]+, ")) << played.output;
}
