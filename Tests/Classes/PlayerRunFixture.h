#pragma once
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Fixtures/Text/OccurrenceCount.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// The player as a program, on bundles the data tool writes into a temporary folder.
struct PlayerRunResult
{
    int exitCode = -1;
    std::string output; // standard output and the system log, merged in order
};

// What follows the prefix on each line of the text that holds it, in order.
std::vector<std::string> TextsAfter(const std::string& text, const std::string& prefix);
// (time since the level loaded, y) of each "BodyWatcher: time <t> y <y>" line, in order.
std::vector<std::pair<float, float>> BodyWatcherHeights(const std::string& output);

class PlayerRunFixture : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder / "Bundle"; }

    // Writes Bundle() from the bundle description at descriptionPath, with its text `field` replaced by
    // `replacement` (the field must be there).
    void WriteBundle(const std::string& descriptionPath, const std::string& field, const std::string& replacement);
    // The game's two tables in the test's folder, as the game bundles' resources name them
    // ("levels.json", "words.json"): one level, "Level1" (id 1, chapter 1), and its two texts.
    void WriteGameTables();
    // Runs the player with the arguments; HOME and the library folders point into the test's folder, so
    // preferences stay there.
    PlayerRunResult Run(const std::string& arguments) const;
    // The same from another working folder.
    PlayerRunResult RunIn(const std::string& folder, const std::string& arguments) const;
    // The same for another program that runs the player (a driver of its window).
    PlayerRunResult RunProgram(const std::string& program, const std::string& arguments,
                               const std::string& folder = std::string()) const;

    // Runs the player with the arguments until its output holds `ready` (at most a minute), then sends it
    // the signal and waits for its end. The player starts with SIGINT and SIGTERM at their defaults.
    PlayerRunResult RunUntilSignalled(const std::string& arguments, const std::string& ready, int signal) const;
    // The preferences file of the runs (in the test's library folder).
    std::string PreferencesFile() const { return m_Folder / "Library/Preferences/PlayerPrefs.prefs"; }

    TemporaryFolder m_Folder;

private:
    // The shell's command that runs the program with the test's folders, its output into output.txt;
    // replaceShell execs it, so that the shell's process is the program's.
    std::string CommandLine(const std::string& program, const std::string& arguments, const std::string& folder,
                            bool replaceShell) const;
};
