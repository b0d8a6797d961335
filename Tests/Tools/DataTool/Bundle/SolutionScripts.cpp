/*
 * Locates and reads the solution script of a level, finds its last frame, and judges from a run's
 * output whether the level ended as it should.
 */
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"

std::string ReadText(const std::string& path)
{
    // A file that can't be opened reads as an empty string.
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

std::string SolutionFile(const std::string& name, const char* extension)
{
    return (std::filesystem::path(VURUZ_GAME_CONTENT).parent_path() / "Solutions" / (name + extension)).string();
}

std::string SolutionPath(int32_t level, const char* extension)
{
    std::string number = std::to_string(level);
    // Pads to two digits: 7 gives "Level07", 12 stays "Level12".
    if (number.size() < 2)
        number = "0" + number;
    return SolutionFile("Level" + number, extension);
}

int64_t LastTouchFrame(const std::string& script)
{
    int64_t last = 0;
    std::string line;
    // Lines other than blanks and # comments must begin with a frame number, or stoll throws.
    // Taking the maximum makes their order irrelevant; a script without such lines gives 0.
    for (std::istringstream in(script); std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            last = std::max<int64_t>(last, std::stoll(line));
    return last;
}

std::string EndStateFault(int32_t level, int64_t endFrame, const std::string& output)
{
    const std::vector<LevelEndReport> reports = LevelEndReports(output);
    const auto own = std::find_if(reports.begin(), reports.end(),
                                  [level](const LevelEndReport& report) { return report.level == level; });
    const std::string where = "level " + std::to_string(level);
    if (own == reports.end())
        return where + " not cleared by frame " + std::to_string(endFrame) + " (the script's end)";
    // The last level has no next one, so there both the unlock and the clear screen must be
    // absent, not present.
    const bool goesOn = level < kLastLevel;
    if (own->cleared && own->nextUnlocked == goesOn && own->clearScreen == goesOn)
        return "";
    std::ostringstream fault;
    fault << where << " at frame " << own->frame << ": cleared " << own->cleared << " next-unlocked "
          << own->nextUnlocked << " clear-screen " << own->clearScreen << ", expected 1 " << goesOn << " " << goesOn;
    return fault.str();
}
