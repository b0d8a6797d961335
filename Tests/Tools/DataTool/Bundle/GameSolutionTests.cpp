#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"

// Each level's solution, Content/Solutions/LevelNN.touches, played by the player headless (its time
// moves a sixtieth of a second a frame) on a bundle whose boot scene goes straight to that level.
namespace
{
namespace fs = std::filesystem;

// Frames the player runs past the solution's last touch: the clear's own delays and routine.
const int64_t kFramesAfterLastTouch = 300;
// Every solution is played with this seed, so a level that draws at its start draws the same each run.
const char kSolutionSeed[] = "1";

std::string ReadText(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void Replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ReadText(path);
    const size_t at = text.find(from);
    ASSERT_NE(std::string::npos, at) << from << " in " << path;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
}

// The frame of the script's last touch line.
int64_t LastTouchFrame(const std::string& script)
{
    int64_t last = 0;
    std::string line;
    for (std::istringstream in(script); std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            last = std::max<int64_t>(last, std::stoll(line));
    return last;
}

std::string SolutionPath(int32_t level)
{
    std::string number = std::to_string(level);
    if (number.size() < 2)
        number = "0" + number;
    return (fs::path(VURUZ_GAME_CONTENT).parent_path() / "Solutions" / ("Level" + number + ".touches")).string();
}

struct SolutionRun
{
    int exitCode = -1;
    std::string output;
    bool cleared = false;
    bool nextUnlocked = false;
};

class GameSolutionTest : public ::testing::TestWithParam<int32_t>
{
protected:
    // Writes the bundle from a copy of the content whose boot scene's starter loads the level instead
    // of the chapter menu, plays the solution from fresh preferences and reads the level's record.
    SolutionRun Play(int32_t level)
    {
        SolutionRun run;
        const std::string content = m_Folder / "Content";
        fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
        Replace(content + "/Scenes/Level0.json", "\"targetScene\": \"ChapterMenu\"",
                "\"targetScene\": \"Level" + std::to_string(level) + "\"");
        const std::string errors = m_Folder / "errors.txt";
        const std::string write = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle --generated '" +
                                  (m_Folder / "generated") + "' '" + (m_Folder / "bundle") + "' '" + content +
                                  "/Game.json' > /dev/null 2> '" + errors + "'";
        if (std::system(write.c_str()) != 0)
        {
            run.output = ReadText(errors);
            return run;
        }
        const std::string solution = SolutionPath(level);
        const int64_t frames = LastTouchFrame(ReadText(solution)) + kFramesAfterLastTouch;
        const std::string log = m_Folder / "output.txt";
        const std::string command = "HOME='" + m_Folder.Path() + "' VURUZ_LIBRARY_PATH='" + (m_Folder / "Library") +
                                    "' VURUZ_CACHES_PATH='" + (m_Folder / "Caches") + "' VURUZ_DOCUMENTS_PATH='" +
                                    (m_Folder / "Documents") + "' '" + VURUZ_PLAYER_PROGRAM + "' '" +
                                    (m_Folder / "bundle") + "' -frames " + std::to_string(frames) + " -random-seed " +
                                    kSolutionSeed + " --touches '" + solution + "' > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadText(log);
        // The records follow the level table's rows: row 0 is the prologue, row n level n. The stored
        // values are inverted: 0 is cleared, 0 is unlocked.
        FileDefaultsStore prefs((m_Folder / "Library/Preferences/PlayerPrefs.prefs").c_str());
        int32_t pending = 1, lock = 1;
        run.cleared = prefs.GetInt(("LevelPending" + std::to_string(level)).c_str(), pending) && pending == 0;
        run.nextUnlocked = prefs.GetInt(("LevelLock" + std::to_string(level + 1)).c_str(), lock) && lock == 0;
        return run;
    }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_P(GameSolutionTest, TheSolutionClearsItsLevelAndUnlocksTheNext)
{
    const int32_t level = GetParam();
    const SolutionRun run = Play(level);
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_TRUE(run.cleared) << "level " << level << "\n" << run.output;
    if (level < 53)
    {
        EXPECT_TRUE(run.nextUnlocked) << "level " << level;
    }
    EXPECT_EQ(std::vector<std::string>(), FaultLines(run.output)) << "level " << level;
}

// One proven level per line.
INSTANTIATE_TEST_SUITE_P(ProvenLevels, GameSolutionTest,
                         ::testing::Values(1,
                                           16,
                                           33,
                                           35,
                                           38,
                                           39,
                                           41,
                                           42,
                                           45,
                                           46,
                                           47,
                                           50,
                                           52));
