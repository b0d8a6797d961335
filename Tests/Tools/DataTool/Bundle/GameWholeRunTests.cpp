#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// The whole game in one player process: the menus' taps, the clear screens' next taps and each
// level's own solution, shifted to the frame its scene starts. Every wait between scenes is a fixed
// count of frames (the player's time is fixed), so the script is written before the run.
namespace
{
// A solution counts its frames from a boot straight into its level, whose scene starts at this frame.
const int64_t kDirectLevelStart = 44;
// From a clear screen's next tap to the next level's first frame: the leave clip, the card, their loads.
const int64_t kLevelStartAfterNextTap = 183;
// From the level panel's tap to the level's first frame: a chapter's first card is its longer title card.
const int64_t kLevelStartAfterPanelTap = 213;
// A new chapter's next tap leads to the menu, which opens the chapter panel and plays the unlock.
const int64_t kChapterTapAfterNextTap = 240;
const int64_t kPanelTapAfterChapterTap = 120;
// The intro's last touch to the chapter 1 tap: the intro's end, the menu's load and chapter 1's unlock.
const int64_t kChapterTapAfterIntro = 300;
// A scene loaded by a next tap starts this many frames after it (the leave clip, then the delayed load).
const int64_t kSceneStartAfterNextTap = 62;
// How far a level's clear may move from its own run's clear frame.
const int64_t kClearFrameSlack = 2;
// After the last level's clear the menu loads and shows the ending.
const int64_t kFramesAfterLastClear = 300;

// View points of a 375 x 812 screen, three pixels a point: the panels sit at its centre.
const int64_t kCentreX = 187, kCentreY = 406;
// The chapter buttons' centres along the chapter panel.
const int64_t kChapterButtonX[] = {77, 151, 224, 297};

// The intro's wipe must be past this percent before its page goes on.
const float kRevealThreshold = 80.0f;

// The last level of chapters 1 to 3; clearing it opens the next chapter.
bool EndsChapter(int32_t level)
{
    return level == 15 || level == 32 || level == 43;
}

std::string Scene(int32_t level)
{
    return "Level" + std::to_string(level);
}

// The frame a solution's own run ends, moved by `shift`: its level has cleared by then, at the latest
// in that very frame.
int64_t SolutionEnd(const std::string& solution, int64_t shift)
{
    return shift + LastTouchFrame(solution) + kFramesAfterLastTouch;
}

// The clear screen's next tap. A clear screen opens in its frame's late pass, after that frame's
// touches went to the level, so a tap on the clear frame itself is lost: the tap comes after the
// latest frame the clear may fall on.
int64_t NextTapFrame(const std::string& solution, int64_t shift)
{
    return SolutionEnd(solution, shift) + kClearFrameSlack + 1;
}

const rapidjson::Value* Named(const rapidjson::Value& list, const char* name)
{
    for (const rapidjson::Value& entry : list.GetArray())
        if (entry.HasMember("name") && std::string(name) == entry["name"].GetString())
            return &entry;
    return nullptr;
}

std::string Written(const rapidjson::Value* value)
{
    if (value == nullptr)
        return "(none)";
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value->Accept(writer);
    return text.GetString();
}

// A level scene's clear screen: its panel's objects and the clips of its animator, as written.
std::string ClearScreenOf(int32_t level)
{
    const std::string path =
        (std::filesystem::path(VURUZ_GAME_CONTENT).parent_path() / "Scenes" / (Scene(level) + ".json")).string();
    rapidjson::Document scene;
    scene.Parse(ReadText(path).c_str());
    if (scene.HasParseError())
        return "(unreadable)";
    const rapidjson::Value* canvas = Named(scene["gameObjects"], "Canvas");
    const rapidjson::Value* panel = canvas != nullptr ? Named((*canvas)["children"], "ClearPanel") : nullptr;
    return Written(panel) + Written(Named(scene["animationClips"], "ClearHidden")) +
           Written(Named(scene["animationClips"], "ClearShown"));
}

class TouchScript
{
public:
    void Tap(int64_t frame, int64_t x, int64_t y)
    {
        m_Text << frame << " 0 began " << x << " " << y << "\n" << frame + 1 << " 0 ended " << x << " " << y << "\n";
    }

    // The script's touch lines, each frame moved by `shift`.
    void Add(const std::string& script, int64_t shift)
    {
        std::string line;
        for (std::istringstream in(script); std::getline(in, line);)
        {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t cut = line.find(' ');
            m_Text << std::stoll(line.substr(0, cut)) + shift << line.substr(cut) << "\n";
        }
    }

    std::string Text() const { return m_Text.str(); }

private:
    std::ostringstream m_Text;
};

// The intro's report lines: the pages it showed in order, the wipe's percent (-1 while none was
// reported) and whether it finished.
struct IntroReport
{
    std::vector<int32_t> pages;
    float revealed = -1.0f;
    bool finished = false;
};

IntroReport IntroReportOf(const std::string& output)
{
    IntroReport report;
    static const std::regex page("PlaythroughReport: intro page (\\d+) frame");
    for (std::sregex_iterator it(output.begin(), output.end(), page), end; it != end; ++it)
        report.pages.push_back(std::stoi((*it)[1]));
    static const std::regex revealed("PlaythroughReport: intro revealed ([0-9.]+) frame");
    std::smatch m;
    if (std::regex_search(output, m, revealed))
        report.revealed = std::stof(m[1]);
    report.finished = output.find("PlaythroughReport: intro finished") != std::string::npos;
    return report;
}

// The whole intro ran: its five pages in order, the wipe past its threshold, the fifth page's tap.
void CheckIntro(const std::string& output)
{
    const IntroReport intro = IntroReportOf(output);
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4, 5}), intro.pages);
    EXPECT_GT(intro.revealed, kRevealThreshold);
    EXPECT_TRUE(intro.finished);
}

struct WholeRun
{
    std::string touches;
    int64_t frames = 0;
    // Per level, the frame its scene starts.
    std::vector<int64_t> levelStart;
    int32_t firstLevel = 1;
    int32_t lastLevel = 0;
};

// Levels `firstLevel` to `lastLevel` from the first one's first frame `firstStart`; the script ends
// with the next level's first frame, or with the ending after the last level of the game.
WholeRun PlanLevels(TouchScript& script, int32_t firstLevel, int64_t firstStart, int32_t lastLevel)
{
    WholeRun run;
    run.firstLevel = firstLevel;
    run.lastLevel = lastLevel;
    run.levelStart.assign(lastLevel + 2, 0);
    run.levelStart[firstLevel] = firstStart;
    for (int32_t level = firstLevel; level <= lastLevel; ++level)
    {
        const std::string solution = ReadText(SolutionPath(level, ".touches"));
        const int64_t shift = run.levelStart[level] - kDirectLevelStart;
        script.Add(solution, shift);
        if (level == kLastLevel)
        {
            run.frames = SolutionEnd(solution, shift) + kFramesAfterLastClear;
            break;
        }
        const int64_t nextTap = NextTapFrame(solution, shift);
        script.Tap(nextTap, kCentreX, kCentreY);
        if (EndsChapter(level))
        {
            const int64_t chapterTap = nextTap + kChapterTapAfterNextTap;
            script.Tap(chapterTap, kChapterButtonX[level == 15 ? 1 : level == 32 ? 2 : 3], kCentreY);
            const int64_t panelTap = chapterTap + kPanelTapAfterChapterTap;
            script.Tap(panelTap, kCentreX, kCentreY);
            run.levelStart[level + 1] = panelTap + kLevelStartAfterPanelTap;
        }
        else
            run.levelStart[level + 1] = nextTap + kLevelStartAfterNextTap;
        run.frames = run.levelStart[level + 1] + 1;
    }
    run.touches = script.Text();
    return run;
}

// The first level from `from` without a solution file; 0 when every level has one.
int32_t FirstUnsolvedLevel(int32_t from)
{
    for (int32_t level = from; level <= kLastLevel; ++level)
        if (!std::ifstream(SolutionPath(level, ".touches")))
            return level;
    return 0;
}

// The first planned level without its clear's report, and whether it started late: a level whose
// scene comes after its planned start gets its touches in the scene before it.
std::string MissingClearOf(const WholeRun& run, const std::vector<LevelEndReport>& reports, const std::string& output)
{
    const int32_t level = run.firstLevel + static_cast<int32_t>(reports.size());
    std::ostringstream text;
    text << "level " << level << " did not clear; its scene was planned to start at frame " << run.levelStart[level];
    for (const CardReport& card : CardReports(output))
        if (card.level == level)
            text << ", its card showed at frame " << card.frame << " (a card shows "
                 << kLevelStartAfterNextTap - kSceneStartAfterNextTap << " frames before its level)";
    const size_t kTail = 4000;
    text << "\nthe output's end:\n" << output.substr(output.size() > kTail ? output.size() - kTail : 0);
    return text.str();
}

// A cleared level's report at the frame its own run stored, moved by the frame its scene started.
void CheckLevelReports(const WholeRun& run, const std::string& output)
{
    const std::vector<LevelEndReport> reports = LevelEndReports(output);
    ASSERT_EQ(static_cast<size_t>(run.lastLevel - run.firstLevel + 1), reports.size())
        << MissingClearOf(run, reports, output);
    for (int32_t level = run.firstLevel; level <= run.lastLevel; ++level)
    {
        const LevelEndReport& report = reports[level - run.firstLevel];
        ASSERT_EQ(level, report.level) << "the levels cleared out of order";
        EXPECT_EQ("", EndStateFault(level, run.frames, output));
        StoredFrameHash stored;
        if (ReadStoredFrameHash(SolutionPath(level, ".hash"), stored))
        {
            // A wait that ends exactly on a frame ties its due time with that frame's time; the doubles'
            // rounding decides the tie, and it differs with how far into the run the level plays.
            const int64_t own = stored.frame + run.levelStart[level] - kDirectLevelStart;
            if (report.frame != own)
                std::cout << "level " << level << " cleared " << report.frame - own
                          << " frames from its own run's clear\n";
            EXPECT_LE(std::llabs(report.frame - own), kClearFrameSlack)
                << "level " << level << " started at frame " << run.levelStart[level] << " cleared at frame "
                << report.frame << ", its own run at " << own;
        }
    }
}

// Each chapter's unlock is presented after the clear that opened it and before the next level's.
void CheckChapterUnlocks(const WholeRun& run, const std::string& output)
{
    for (int32_t level : {15, 32, 43})
    {
        if (level < run.firstLevel || level >= run.lastLevel)
            continue;
        const int32_t chapter = level == 15 ? 2 : level == 32 ? 3 : 4;
        const size_t cleared = output.find("PlaythroughReport: level " + std::to_string(level) + " cleared");
        const size_t unlock = output.find("unlock pending for chapter " + std::to_string(chapter), cleared);
        const size_t next = output.find("PlaythroughReport: level " + std::to_string(level + 1) + " cleared");
        EXPECT_TRUE(cleared != std::string::npos && unlock != std::string::npos && unlock < next)
            << "chapter " << chapter << " after level " << level;
    }
}

// The run loaded the level's card, then the level's scene, without a fault.
void CheckReachedLevel(const PlaythroughRun::Result& result, int32_t level)
{
    const std::vector<CardReport> cards = CardReports(result.output);
    ASSERT_EQ(1u, cards.size()) << result.output;
    EXPECT_EQ(level, cards.front().level);
    EXPECT_NE(std::string::npos, result.output.find("Analytics: scene " + Scene(level))) << result.output;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
}

std::vector<std::string> ReportedScenes(int32_t firstLevel, int32_t lastLevel)
{
    // The menu reports the ending.
    std::vector<std::string> scenes = {"LevelCard", "ChapterMenu"};
    for (int32_t level = firstLevel; level <= lastLevel; ++level)
        scenes.push_back(Scene(level));
    return scenes;
}

// VURUZ_WHOLE_RUN_SO_FAR=N: the level a partial run boots into; 0 for the whole run.
int32_t PartialRunsFirstLevel()
{
    const char* value = std::getenv("VURUZ_WHOLE_RUN_SO_FAR");
    const int32_t level = value != nullptr ? std::atoi(value) : 0;
    return level >= 1 && level <= kLastLevel ? level : 0;
}

// VURUZ_WHOLE_RUN_UNTIL=N: the last level a partial run plays; 0 (or unset) for as far as the solutions go.
int32_t PartialRunsLastLevel()
{
    const char* value = std::getenv("VURUZ_WHOLE_RUN_UNTIL");
    const int32_t level = value != nullptr ? std::atoi(value) : 0;
    return level >= 1 && level <= kLastLevel ? level : 0;
}

class GameWholeRunTest : public ::testing::Test
{
protected:
    PlaythroughRun::Result Play(PlaythroughRun& run, const WholeRun& plan)
    {
        const std::string touches = m_Folder / "whole.touches";
        std::ofstream(touches) << plan.touches;
        const auto begin = std::chrono::steady_clock::now();
        PlaythroughRun::Result result = run.Play(touches, plan.frames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cout << "levels " << plan.firstLevel << " to " << plan.lastLevel << ": " << plan.frames << " frames ("
                  << plan.frames / 60.0 << " s at 60 fps) in " << seconds << " s, " << plan.frames / 60.0 / seconds
                  << " times real time\n";
        return result;
    }

    TemporaryFolder m_Folder;
};

class GameWholeRunSlow : public GameWholeRunTest
{
};
} // namespace

// The clear screen leads on: its tap plays the leave clip, then the next level's card and scene.
TEST_F(GameWholeRunTest, LevelOnesNextTapLoadsLevelTwosCardAndScene)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("Level1", {"Level1", "LevelCard"}, errors)) << errors;
    TouchScript script;
    const std::string solution = ReadText(SolutionPath(1, ".touches"));
    script.Add(solution, 0);
    const int64_t nextTap = NextTapFrame(solution, 0);
    script.Tap(nextTap, kCentreX, kCentreY);
    const std::string touches = m_Folder / "next.touches";
    std::ofstream(touches) << script.Text();
    const PlaythroughRun::Result result = run.Play(touches, nextTap + kLevelStartAfterNextTap + 1);
    ASSERT_EQ(0, result.exitCode) << result.output;
    ASSERT_EQ("", EndStateFault(1, nextTap, result.output));
    CheckReachedLevel(result, 2);
}

// Each level's next tap in the whole run comes after the latest frame the level may clear on (its own
// run's clear frame and the slack): a tap on the clear frame itself would be lost, and the next
// level's touches would go to this level's clear screen.
TEST_F(GameWholeRunTest, EveryNextTapComesAfterItsLevelsLatestClearFrame)
{
    for (int32_t level = 1; level < kLastLevel; ++level)
    {
        StoredFrameHash stored;
        if (!ReadStoredFrameHash(SolutionPath(level, ".hash"), stored))
            continue;
        const std::string solution = ReadText(SolutionPath(level, ".touches"));
        EXPECT_GT(NextTapFrame(solution, 0), stored.frame + kClearFrameSlack) << "level " << level;
    }
}

// Every level leads on the same way: its clear screen, next button and clips are level 1's.
TEST_F(GameWholeRunTest, EveryLevelsClearScreenIsLevelOnes)
{
    const std::string model = ClearScreenOf(1);
    ASSERT_NE(std::string::npos, model.find("\"PrepareNextLevel\"")) << model;
    for (int32_t level = 2; level <= kLastLevel; ++level)
        EXPECT_EQ(model, ClearScreenOf(level)) << "level " << level;
}

// A chapter opened by its last level's clear: the menu, loaded as the whole run loads it, unlocks the
// chapter, and the taps the run makes there reach the chapter's first level.
TEST_F(GameWholeRunTest, ANewlyOpenedChaptersButtonLeadsToItsFirstLevel)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("ChapterMenu", {"LevelCard"}, errors)) << errors;
    const std::string none = m_Folder / "none.touches";
    std::ofstream(none) << "";
    ASSERT_EQ(0, run.Play(none, 60).exitCode);
    {
        FileDefaultsStore prefs(run.PreferencesFile().c_str());
        prefs.SetInt("FirstRun", 0);
        prefs.SetInt("ChapterCount", 2);
        prefs.SetInt("ChapterUnlockPending", 1);
        // As level 15's clear leaves it (0 is unlocked).
        prefs.SetInt("LevelLock16", 0);
        ASSERT_TRUE(prefs.Sync());
    }
    // The frame the chapter 1 clear's next tap would have come.
    const int64_t nextTap = kDirectLevelStart - kSceneStartAfterNextTap;
    const int64_t chapterTap = nextTap + kChapterTapAfterNextTap;
    const int64_t panelTap = chapterTap + kPanelTapAfterChapterTap;
    TouchScript script;
    script.Tap(chapterTap, kChapterButtonX[1], kCentreY);
    script.Tap(panelTap, kCentreX, kCentreY);
    const std::string touches = m_Folder / "chapter.touches";
    std::ofstream(touches) << script.Text();
    const PlaythroughRun::Result result = run.Play(touches, panelTap + kLevelStartAfterPanelTap);
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("unlock pending for chapter 2"));
    CheckReachedLevel(result, 16);
}

// A second tap on page 2 before it turns lands on the intro's blocker: page 3 shows, as after one tap,
// instead of a skip that leaves page 2 up beside page 4.
TEST_F(GameWholeRunTest, ADoubleTapOnAnIntroPageTurnsOnePage)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("ChapterMenu", {"ChapterMenu", "Prologue"}, errors)) << errors;
    // The intro's script up to page 2's tap, that tap again 4 frames later, and page 3's first half second.
    const int64_t kPageTwoTap = 960;
    std::ostringstream touches;
    std::string line;
    for (std::istringstream in(ReadText(SolutionFile("Prologue", ".touches"))); std::getline(in, line);)
        if (line.empty() || line[0] == '#' || std::stoll(line) <= kPageTwoTap + 1)
            touches << line << "\n";
    touches << kPageTwoTap + 4 << " 0 began 187 406\n" << kPageTwoTap + 5 << " 0 ended 187 406\n";
    const std::string file = m_Folder / "double.touches";
    std::ofstream(file) << touches.str();
    const PlaythroughRun::Result played = run.Play(file, kPageTwoTap + 60);
    ASSERT_EQ(0, played.exitCode) << played.output;
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3}), IntroReportOf(played.output).pages) << played.output;
    EXPECT_EQ(std::vector<std::string>(), FaultLines(played.output));
}

// The intro from a fresh install turns its pages, and its wipe goes on only once most of the cover is
// off: the same script with the wipe stopped after its second row leaves the intro on page 4. Two
// plays of 1,400 software-rendered frames: slow.
TEST_F(GameWholeRunSlow, TheIntrosWipeTurnsItsPageOnlyPastItsThreshold)
{
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("ChapterMenu", {"ChapterMenu", "Prologue"}, errors)) << errors;
    const std::string intro = ReadText(SolutionFile("Prologue", ".touches"));
    const int64_t frames = LastTouchFrame(intro) + 2;
    const std::string whole = m_Folder / "whole.touches";
    std::ofstream(whole) << intro;
    const PlaythroughRun::Result played = run.Play(whole, frames);
    ASSERT_EQ(0, played.exitCode) << played.output;
    CheckIntro(played.output);
    EXPECT_EQ(std::vector<std::string>(), FaultLines(played.output));

    // Two rows of the six: the finger lifts with the cover mostly on.
    const int32_t kRowMoves = 35;
    std::ostringstream cut;
    int32_t moves = 0;
    std::string line;
    for (std::istringstream in(intro); std::getline(in, line);)
        if (line.find(" moved ") == std::string::npos || ++moves <= 2 * kRowMoves)
            cut << line << "\n";
    const std::string shortWipe = m_Folder / "short.touches";
    std::ofstream(shortWipe) << cut.str();
    // A fresh install again: the first run marked the intro as seen.
    std::filesystem::remove(run.PreferencesFile());
    const PlaythroughRun::Result stopped = run.Play(shortWipe, frames);
    ASSERT_EQ(0, stopped.exitCode) << stopped.output;
    const IntroReport report = IntroReportOf(stopped.output);
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4}), report.pages);
    EXPECT_EQ(-1.0f, report.revealed);
    EXPECT_FALSE(report.finished);
}

// A fresh install: the menu's play tap and the intro (Solutions/Prologue.touches), chapter 1, then
// every level through its clear screen, the chapter unlocks and the ending. While a solution is
// missing it is skipped; VURUZ_WHOLE_RUN_SO_FAR=N plays instead from a boot into level N up to the
// first level from N without one, or only up to level VURUZ_WHOLE_RUN_UNTIL.
TEST_F(GameWholeRunSlow, TheWholeGameFromAFreshInstall)
{
    const int32_t partialFrom = PartialRunsFirstLevel();
    const bool soFar = partialFrom != 0;
    const int32_t firstLevel = soFar ? partialFrom : 1;
    const int32_t unsolved = FirstUnsolvedLevel(firstLevel);
    const bool hasIntro = static_cast<bool>(std::ifstream(SolutionFile("Prologue", ".touches")));
    if (!soFar && !hasIntro)
        GTEST_SKIP() << "the intro has no solution yet (Solutions/Prologue.touches)";
    if (!soFar && unsolved != 0)
        GTEST_SKIP() << "level " << unsolved << " has no solution yet";
    const int32_t solvedTo = unsolved == 0 ? kLastLevel : unsolved - 1;
    const int32_t until = soFar ? PartialRunsLastLevel() : 0;
    const int32_t lastLevel = until != 0 && until < solvedTo ? until : solvedTo;
    if (lastLevel < firstLevel)
        GTEST_SKIP() << "level " << firstLevel << " has no solution yet";

    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    TouchScript script;
    int64_t firstStart = kDirectLevelStart;
    if (soFar)
        ASSERT_TRUE(run.WriteBundle(Scene(firstLevel), ReportedScenes(firstLevel, lastLevel), errors)) << errors;
    else
    {
        std::vector<std::string> reported = ReportedScenes(1, lastLevel);
        reported.push_back("Prologue");
        ASSERT_TRUE(run.WriteBundle("ChapterMenu", reported, errors)) << errors;
        const std::string intro = ReadText(SolutionFile("Prologue", ".touches"));
        script.Add(intro, 0);
        const int64_t chapterTap = LastTouchFrame(intro) + kChapterTapAfterIntro;
        script.Tap(chapterTap, kChapterButtonX[0], kCentreY);
        const int64_t panelTap = chapterTap + kPanelTapAfterChapterTap;
        script.Tap(panelTap, kCentreX, kCentreY);
        firstStart = panelTap + kLevelStartAfterPanelTap;
    }
    const WholeRun plan = PlanLevels(script, firstLevel, firstStart, lastLevel);
    const PlaythroughRun::Result result = Play(run, plan);
    ASSERT_EQ(0, result.exitCode) << result.output;
    if (!soFar)
        CheckIntro(result.output);
    CheckLevelReports(plan, result.output);
    CheckChapterUnlocks(plan, result.output);
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
    if (lastLevel == kLastLevel)
    {
        const size_t lastClear =
            result.output.find("PlaythroughReport: level " + std::to_string(kLastLevel) + " cleared");
        const size_t ending = result.output.find("PlaythroughReport: ending frame", lastClear);
        EXPECT_TRUE(lastClear != std::string::npos && ending != std::string::npos) << "no ending after the last level";
    }
    if (firstLevel == 1 && lastLevel == kLastLevel)
    {
        FileDefaultsStore prefs(run.PreferencesFile().c_str());
        int32_t chapters = 0;
        EXPECT_TRUE(prefs.GetInt("ChapterCount", chapters) && chapters == 4) << chapters;
    }
    if (soFar)
        std::cout << "played levels " << firstLevel << " to " << lastLevel
                  << (unsolved != 0 ? "; level " + std::to_string(unsolved) + " has no solution yet\n" : "\n");
}
