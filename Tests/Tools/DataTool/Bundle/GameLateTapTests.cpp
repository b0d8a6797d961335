#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// A level's solution with more taps on its pieces after the finish and before the clear, as an
// impatient player gives them: the level still clears, and none of the taps logs an exception.
namespace
{
struct LateTapCase
{
    int32_t level;
    // Touch lines, frames within the solution's time.
    const char* taps;
};

std::ostream& operator<<(std::ostream& out, const LateTapCase& c)
{
    return out << "level " << c.level;
}

// The lines of both scripts, by frame (a stable sort keeps each gesture's own order).
std::string Merged(const std::string& solution, const std::string& taps)
{
    std::vector<std::pair<int64_t, std::string>> lines;
    for (const std::string* script : {&solution, &taps})
    {
        std::istringstream in(*script);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#')
                lines.emplace_back(std::stoll(line), line);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string merged;
    for (const auto& line : lines)
        merged += line.second + "\n";
    return merged;
}

class GameLateTapSlow : public ::testing::TestWithParam<LateTapCase>
{
protected:
    TemporaryFolder m_Folder;
};

// Level 4: keys of the code again after its seventh press. Level 29: both pads within the half second
// before the finish switches them off, and after.
const LateTapCase kLateTaps[] = {
    {4, "400 0 began 143 65\n401 0 ended 143 65\n430 0 began 54 65\n431 0 ended 54 65\n"},
    {29, "185 0 began 143 65\n186 0 ended 143 65\n190 0 began 232 65\n191 0 ended 232 65\n"
         "260 0 began 232 65\n261 0 ended 232 65\n"},
};
} // namespace

TEST_P(GameLateTapSlow, TapsAfterTheFinishLogNothingAndTheLevelClears)
{
    const LateTapCase& c = GetParam();
    const std::string solution = ReadText(SolutionPath(c.level, ".touches"));
    const std::string script = Merged(solution, c.taps);
    const int64_t frames = LastTouchFrame(script) + kFramesAfterLastTouch;
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    const std::string scene = "Level" + std::to_string(c.level);
    ASSERT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
    const std::string touches = run.WriteTouches("late.touches", script);
    ASSERT_FALSE(touches.empty());
    const PlaythroughRun::Result result = run.Play(touches, frames);
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ("", EndStateFault(c.level, frames, result.output)) << script;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << script;
}

INSTANTIATE_TEST_SUITE_P(Levels, GameLateTapSlow, ::testing::ValuesIn(kLateTaps));
