#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One run of the game's content in the player, headless (its time moves a sixtieth of a second a
// frame) with the solutions' seed. The bundle comes from a copy of Content/ whose boot scene's starter
// loads the chosen scene instead of the chapter menu, and whose chosen scenes hold the test-only
// GameSample.PlaythroughReport. The folder is the run's home: its preferences (Library) stay for a
// later run in the same folder, as on a device between two launches.
class PlaythroughRun
{
public:
    struct Result
    {
        int exitCode = -1;
        std::string output;
    };

    explicit PlaythroughRun(std::string folder);

    // False, with the data tool's errors in `errors`, when the bundle could not be written.
    bool WriteBundle(const std::string& startScene, const std::vector<std::string>& reportedScenes,
                     std::string& errors);
    // The game's bundle from Content/ as it ships, without the report.
    bool WriteShippedBundle(std::string& errors);
    // screenshotFrame 0 takes none; a shot is written to Shot(name). playerOptions go to the player as
    // they are.
    Result Play(const std::string& touches, int64_t frames, int64_t screenshotFrame = 0,
                const std::string& screenshotName = "", const std::string& playerOptions = "") const;

    // A touch script written into the folder under `name`: its path, empty when it could not be written.
    std::string WriteTouches(const std::string& name, const std::string& script) const;
    // The player's later runs see the locale as their only locale variable, LANG (empty: as the
    // tests' own environment has it).
    void SetLocale(const std::string& locale) { m_Locale = locale; }
    std::string PreferencesFile() const;
    std::string Shot(const std::string& name) const;
    const std::string& Folder() const { return m_Folder; }

private:
    bool RunDataTool(const std::string& description, std::string& errors) const;

    std::string m_Folder;
    std::string m_Locale;
};

// The report's lines from the player's output (see Tools/SampleBundle/GameScripts/PlaythroughReport.h).
struct LevelEndReport
{
    int32_t level = 0;
    bool cleared = false;
    bool nextUnlocked = false;
    bool clearScreen = false;
    int64_t frame = 0;
    std::string clearText;  // what the clear panel shows
};
struct CardReport
{
    int32_t level = 0;
    int64_t frame = 0;
    std::string title;
    std::string subtitle;
    std::string levelText;
};
std::vector<LevelEndReport> LevelEndReports(const std::string& output);
std::vector<CardReport> CardReports(const std::string& output);

// The version of Mesa the player's graphics device named ("22.3.6"); empty when none.
std::string MesaVersion(const std::string& output);
