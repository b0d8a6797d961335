#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// Each level's solution, Content/Solutions/LevelNN.touches, played by the player headless on a bundle
// whose boot scene goes straight to that level; the test-only report tells the end state at the clear.
// VURUZ_UPDATE_HASHES=1 rewrites the stored clear frames (LevelNN.hash) instead of comparing them.
namespace
{
namespace fs = std::filesystem;

// The translation table's columns: 2 English, 5 Japanese.
const int32_t kEnglishColumn = 2;
const int32_t kJapaneseColumn = 5;

fs::path SolutionsFolder()
{
    return fs::path(VURUZ_GAME_CONTENT).parent_path() / "Solutions";
}

// Every level with a solution file, in order.
std::vector<int32_t> SolvedLevels()
{
    std::vector<int32_t> levels;
    static const std::regex name("Level(\\d+)\\.touches");
    std::smatch m;
    for (const fs::directory_entry& entry : fs::directory_iterator(SolutionsFolder()))
    {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name))
            levels.push_back(std::stoi(m[1]));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::string Scene(int32_t level)
{
    return "Level" + std::to_string(level);
}

// One string of the translation table: the part (0 title, 1 subtitle) of the row's column.
std::string TranslationPart(const std::string& key, int32_t column, int32_t part)
{
    static const char* const kColumns[] = {"tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"};
    rapidjson::Document table;
    table.Parse(ReadText((fs::path(VURUZ_GAME_CONTENT).parent_path() / "Tables/AllTranslation.json").string()).c_str());
    for (const rapidjson::Value& row : table.GetArray())
        if (key == row["key"].GetString())
        {
            std::string text = row[kColumns[column]].GetString();
            const size_t cut = text.find('#');
            return part == 0 ? text.substr(0, cut) : cut == std::string::npos ? "" : text.substr(cut + 1);
        }
    return "";
}

bool IsTitleOf(const std::string& key, const std::string& text)
{
    for (int32_t column = 0; column < 10; ++column)
        if (TranslationPart(key, column, 0) == text)
            return true;
    return false;
}

class GameSolutionTest : public ::testing::TestWithParam<int32_t>
{
protected:
    // Plays the level's solution from fresh preferences in its own folder and checks the end state,
    // the records in the preferences file and the clear frame's hash.
    void CheckSolution(int32_t level)
    {
        PlaythroughRun run(m_Folder.Path());
        std::string errors;
        ASSERT_TRUE(run.WriteBundle(Scene(level), {Scene(level)}, errors)) << errors;
        const std::string solution = SolutionPath(level, ".touches");
        const int64_t frames = LastTouchFrame(ReadText(solution)) + kFramesAfterLastTouch;
        StoredFrameHash stored;
        const bool hasStored = ReadStoredFrameHash(SolutionPath(level, ".hash"), stored);
        const bool updating = UpdatingFrameHashes();
        const PlaythroughRun::Result result =
            run.Play(solution, frames, hasStored && !updating ? stored.frame : 0, "clear.png");
        ASSERT_EQ(0, result.exitCode) << result.output;
        ASSERT_EQ("", EndStateFault(level, frames, result.output)) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << "level " << level;
        // The records follow the level table's rows: row 0 is the prologue, row n level n. The stored
        // values are inverted: 0 is cleared, 0 is unlocked.
        FileDefaultsStore prefs(run.PreferencesFile().c_str());
        int32_t pending = 1, lock = 1;
        EXPECT_TRUE(prefs.GetInt(("LevelPending" + std::to_string(level)).c_str(), pending) && pending == 0)
            << "level " << level;
        if (level < kLastLevel)
        {
            EXPECT_TRUE(prefs.GetInt(("LevelLock" + std::to_string(level + 1)).c_str(), lock) && lock == 0)
                << "level " << level;
        }
        CheckClearFrame(level, run, solution, frames, result, hasStored && !updating ? &stored : nullptr);
    }

    TemporaryFolder m_Folder;

private:
    void CheckClearFrame(int32_t level, const PlaythroughRun& run, const std::string& solution, int64_t frames,
                         const PlaythroughRun::Result& result, const StoredFrameHash* stored)
    {
        const int64_t clearFrame = LevelEndReports(result.output).front().frame;
        const std::string mesa = MesaVersion(result.output);
        if (stored == nullptr)
        {
            if (!UpdatingFrameHashes())
            {
                std::cout << "level " << level << ": no stored clear frame; VURUZ_UPDATE_HASHES=1 writes one\n";
                return;
            }
            // The clear frame is known only now: the same run again, with the shot.
            const PlaythroughRun::Result again = run.Play(solution, frames, clearFrame, "clear.png");
            ASSERT_EQ(0, again.exitCode) << again.output;
            const uint64_t pixels = FramePixelHash(run.Shot("clear.png"));
            ASSERT_NE(0u, pixels) << "level " << level << ": no screenshot at frame " << clearFrame;
            WriteStoredFrameHash(SolutionPath(level, ".hash"), "Level " + std::to_string(level), StoredFrameHash{mesa, clearFrame, pixels});
            return;
        }
        EXPECT_EQ(stored->frame, clearFrame) << "level " << level << " cleared at another frame than stored";
        const uint64_t pixels = FramePixelHash(run.Shot("clear.png"));
        ASSERT_NE(0u, pixels) << "level " << level << ": no screenshot at frame " << stored->frame;
        if (mesa == stored->mesa)
        {
            EXPECT_EQ(HashText(stored->pixels), HashText(pixels))
                << "level " << level << "'s clear frame " << stored->frame << " on Mesa " << mesa;
        }
        else if (pixels != stored->pixels)
        {
            std::cout << "level " << level << ": clear frame " << stored->frame << " hashes " << HashText(pixels)
                      << " on Mesa " << (mesa.empty() ? "(none named)" : mesa) << ", stored "
                      << HashText(stored->pixels) << " made on Mesa " << stored->mesa << "; not compared\n";
        }
    }
};

// The same check over every solution in the folder.
class GameSolutionSlow : public GameSolutionTest
{
};

// The level selection's panel, where the page of the first level not yet cleared shows, and the tap on
// it that loads that level's card.
const char kPanelTap[] = "120 0 began 187 406\n121 0 ended 187 406\n";
const int64_t kCardFrames = 200;
const int64_t kFirstLaunchFrames = 60;
// After the card is set, before its animation's end loads the level.
const int64_t kCardShotFrame = 170;

class GamePlaythroughTest : public ::testing::Test
{
protected:
    std::string WriteTouches(const std::string& name, const std::string& text)
    {
        const std::string path = m_Folder / name;
        std::ofstream(path) << text;
        return path;
    }

    // From the level selection, the card of the level its panel offers, shot at kCardShotFrame. With a
    // language column, a launch before stores the game's records and the column is chosen in between:
    // the game reads a stored language only beside stored records.
    CardReport PlayToCard(PlaythroughRun& run, std::string& output, int32_t languageColumn = -1)
    {
        std::string errors;
        EXPECT_TRUE(run.WriteBundle("LevelSelect", {"LevelCard"}, errors)) << errors;
        if (languageColumn >= 0)
        {
            EXPECT_EQ(0, run.Play(WriteTouches("none.touches", ""), kFirstLaunchFrames).exitCode);
            FileDefaultsStore prefs(run.PreferencesFile().c_str());
            prefs.SetInt("Language", languageColumn);
            EXPECT_TRUE(prefs.Sync());
        }
        const PlaythroughRun::Result result =
            run.Play(WriteTouches("panel.touches", kPanelTap), kCardFrames, kCardShotFrame, "card.png");
        output = result.output;
        EXPECT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
        const std::vector<CardReport> cards = CardReports(result.output);
        EXPECT_EQ(1u, cards.size()) << result.output;
        return cards.empty() ? CardReport() : cards.front();
    }

    // A boot straight into the level, its solution played to the end and its clear checked; the
    // player's output.
    std::string PlaySolution(PlaythroughRun& run, int32_t level)
    {
        const std::string scene = "Level" + std::to_string(level);
        std::string errors;
        EXPECT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
        const std::string solution = SolutionPath(level, ".touches");
        const int64_t frames = LastTouchFrame(ReadText(solution)) + kFramesAfterLastTouch;
        const PlaythroughRun::Result result = run.Play(solution, frames);
        EXPECT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ("", EndStateFault(level, frames, result.output)) << result.output;
        return result.output;
    }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_P(GameSolutionTest, TheSolutionClearsItsLevelAndUnlocksTheNext)
{
    CheckSolution(GetParam());
}

TEST_P(GameSolutionSlow, TheSolutionClearsItsLevelAndUnlocksTheNext)
{
    CheckSolution(GetParam());
}

// One proven level per line.
INSTANTIATE_TEST_SUITE_P(ProvenLevels, GameSolutionTest,
                         ::testing::Values(1,
                                           16,
                                           53));

INSTANTIATE_TEST_SUITE_P(EverySolution, GameSolutionSlow, ::testing::ValuesIn(SolvedLevels()));

// The clear is kept: a second launch on the same preferences offers level 2 and opens its card, which
// a locked level 2 would not.
TEST_F(GamePlaythroughTest, LevelOnesClearOpensLevelTwosCardInTheNextLaunch)
{
    PlaythroughRun run(m_Folder.Path());
    PlaySolution(run, 1);
    ASSERT_FALSE(HasFailure());

    std::string output;
    const CardReport card = PlayToCard(run, output);
    EXPECT_EQ(2, card.level) << output;
    EXPECT_TRUE(IsTitleOf("2", card.levelText)) << card.levelText;
}

// A first entry into chapter 1: level 1's card is the chapter's title card, in the chosen language.
TEST_F(GamePlaythroughTest, LevelOnesCardShowsTheChosenLanguagesTitle)
{
    PlaythroughRun japanese(m_Folder / "ja"), english(m_Folder / "en");
    std::string output;
    const CardReport card = PlayToCard(japanese, output, kJapaneseColumn);
    EXPECT_EQ(1, card.level) << output;
    EXPECT_EQ(TranslationPart("chapter1", kJapaneseColumn, 0), card.title);
    EXPECT_EQ(TranslationPart("chapter1", kJapaneseColumn, 1), card.subtitle);
    ASSERT_LT(card.frame, kCardShotFrame);
    const CardReport englishCard = PlayToCard(english, output, kEnglishColumn);
    EXPECT_EQ(TranslationPart("chapter1", kEnglishColumn, 0), englishCard.title);
    const uint64_t shown = FramePixelHash(japanese.Shot("card.png"));
    ASSERT_NE(0u, shown);
    EXPECT_NE(HashText(FramePixelHash(english.Shot("card.png"))), HashText(shown));
}

// A machine under the C locale plays in English on a fresh install: level 1's clear panel shows its
// English clear text.
TEST_F(GamePlaythroughTest, UnderTheCLocaleLevelOnesClearPanelIsInEnglish)
{
    PlaythroughRun run(m_Folder.Path());
    run.SetLocale("C.UTF-8");
    const std::string output = PlaySolution(run, 1);
    const std::vector<LevelEndReport> reports = LevelEndReports(output);
    ASSERT_EQ(1u, reports.size()) << output;
    EXPECT_EQ("Solved!", reports.front().clearText);
}

// Level 1 needs its fortieth tap: one tap fewer and the finish never arms.
TEST_F(GamePlaythroughTest, ASolutionMissingOneTapLeavesItsLevelUnclearedAndSaysWhere)
{
    std::string touches;
    std::string line;
    for (std::istringstream in(ReadText(SolutionPath(1, ".touches"))); std::getline(in, line);)
        if (line.rfind("150 ", 0) != 0 && line.rfind("151 ", 0) != 0)
            touches += line + "\n";
    ASSERT_EQ(LastTouchFrame(ReadText(SolutionPath(1, ".touches"))), LastTouchFrame(touches));
    PlaythroughRun run(m_Folder.Path());
    std::string errors;
    ASSERT_TRUE(run.WriteBundle("Level1", {"Level1"}, errors)) << errors;
    const int64_t frames = LastTouchFrame(touches) + kFramesAfterLastTouch;
    const PlaythroughRun::Result result = run.Play(WriteTouches("short.touches", touches), frames);
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ("level 1 not cleared by frame 499 (the script's end)", EndStateFault(1, frames, result.output));
    EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output));
}

// Level 43 steps to its second and third stage on its driver tween's ends, and no further: the tween
// plays once per stage instead of restarting itself until the level leaves.
TEST_F(GamePlaythroughTest, LevelFortyThreesDriverTweenPlaysOncePerStage)
{
    PlaythroughRun run(m_Folder.Path());
    const std::string output = PlaySolution(run, 43);
    ASSERT_FALSE(HasFailure());
    std::vector<int32_t> stages;
    static const std::regex stage("PlaythroughReport: stage (\\d+) frame");
    for (std::sregex_iterator at(output.begin(), output.end(), stage), end; at != end; ++at)
        stages.push_back(std::stoi((*at)[1]));
    EXPECT_EQ(std::vector<int32_t>({2, 3}), stages) << output;
}
