#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>
#include "Classes/LinuxPlayerOptions.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player's command line as a user meets it: the bundle path, the frame bound, refused options,
// the help, and scripts/run's summary of a run.
namespace
{
class PlayerCommandLineTest : public PlayerRunFixture
{
protected:
    // The sample as it is: its counter never quits.
    void WriteSampleBundle() { WriteBundle(VURUZ_SAMPLE_BUNDLE, "\"quitAfterFrames\": 0", "\"quitAfterFrames\": 0"); }

    // scripts/run on the programs of this build, its player folders in the test's folder.
    PlayerRunResult RunScript(const std::string& arguments) const
    {
        const std::string log = m_Folder / "run.txt";
        const std::string command = "NO_BUILD=1 BUILD_DIR='" + std::string(VURUZ_BUILD_DIR) + "' HOME='" +
                                    m_Folder.Path() + "' VURUZ_LIBRARY_PATH='" + (m_Folder / "Library") +
                                    "' VURUZ_CACHES_PATH='" + (m_Folder / "Caches") + "' VURUZ_DOCUMENTS_PATH='" +
                                    (m_Folder / "Documents") + "' '" + VURUZ_SOURCE_DIR + "/scripts/run' " +
                                    arguments + " > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        PlayerRunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ReadTestFile(log, result.output);
        return result;
    }
};

// A run's log without what differs between two runs of the same bundle: the line prefix with time
// and process, addresses, context handles, measured times, and the GI worker threads' start-up
// lines, which the threads print when they start.
std::string WithoutRunDetails(const std::string& output)
{
    static const std::regex details(
        "[0-9-]+ [0-9:.]+ player\\[[0-9:]+\\] |0x[0-9a-f]+|handle [0-9]+|[0-9]+\\.[0-9]+ ms|"
        "Setting up [0-9]+ worker threads for Enlighten\\.\n|  Thread -> id: [0-9a-f]+ -> priority: -?[0-9]+ \n");
    return std::regex_replace(output, details, "");
}
} // namespace

TEST(LinuxPlayerOptions, CommandLinesAreTakenOrRefused)
{
    const std::string framesMessage = "-frames needs a whole number of frames from 1 to 10000000";
    const std::string levelMessage = "--level needs a level number from 1 to 2147483647";
    const struct
    {
        std::vector<const char*> arguments;
        std::string error; // empty: taken
        int64_t frames;
        const char* bundle;
        bool help;
        bool window = false;
        int32_t level = 0;
    } cases[] = {
        {{"-frames", "1"}, "", 1, "", false},
        {{"Bundle", "-frames", "10000000"}, "", 10000000, "Bundle", false},
        {{"-frames", "10000001"}, framesMessage, 0, "", false},
        {{"-frames", "0"}, framesMessage, 0, "", false},
        {{"-frames", "-3"}, framesMessage, 0, "", false},
        {{"-frames", "abc"}, framesMessage, 0, "", false},
        {{"-frames", "99999999999999999999"}, framesMessage, 0, "", false},
        {{"-frames", "+5"}, framesMessage, 0, "", false},
        {{"-frames", "5 "}, framesMessage, 0, "", false},
        {{"-frames"}, framesMessage, 0, "", false},
        {{"--nosuch"}, "unknown option: --nosuch", 0, "", false},
        {{"Bundle", "-"}, "unknown option: -", 0, "Bundle", false},
        {{"-9lives"}, "unknown option: -9lives", 0, "", false},
        {{"-what?"}, "unknown option: -what?", 0, "", false},
        // The boot configuration's keys pass through to the engine with their values.
        {{"Bundle", "-gfx-enable-gfx-jobs", "1", "-force-gfx-direct"}, "", 0, "Bundle", false},
        {{"-h"}, "", 0, "", true},
        {{"--help"}, "", 0, "", true},
        {{"-help"}, "", 0, "", true},
        {{"--touch", "3 0 began 1 2", "--touch", "3 0 hover 1 2"},
         "--touch line 2: phase \"hover\" is not one of began, moved, stationary, ended, cancelled", 0, "", false},
        {{"--touch"}, "--touch line 1: expected \"FRAME FINGER PHASE X Y\", found 0 fields", 0, "", false},
        {{"--touches"}, "--touches needs the touch script file", 0, "", false},
        {{"Bundle", "--touch", "3 0 began 1 2"}, "", 0, "Bundle", false},
        {{"--window", "Bundle", "-frames", "2"}, "", 2, "Bundle", false, true},
        {{"--level", "1"}, "", 0, "", false, false, 1},
        {{"Bundle", "--level", "53", "-frames", "10"}, "", 10, "Bundle", false, false, 53},
        {{"--level", "2147483647"}, "", 0, "", false, false, 2147483647},
        {{"--level", "0"}, levelMessage, 0, "", false},
        {{"--level", "2147483648"}, levelMessage, 0, "", false},
        {{"--level", "-1"}, levelMessage, 0, "", false},
        {{"--level", "Level1"}, levelMessage, 0, "", false},
        {{"--level", ""}, levelMessage, 0, "", false},
        {{"--level"}, levelMessage, 0, "", false},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"player"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string line;
        for (const char* argument : argv)
            line += std::string(" '") + argument + "'";
        SCOPED_TRACE(line);
        LinuxPlayerOptions options;
        const bool taken = ParseLinuxPlayerOptions(static_cast<int>(argv.size()), argv.data(), options);
        EXPECT_EQ(c.error.empty(), taken);
        EXPECT_EQ(c.error, options.error);
        if (!taken)
            continue;
        EXPECT_EQ(c.frames, options.frames);
        EXPECT_EQ(c.bundle, options.bundlePath);
        EXPECT_EQ(c.help, options.help);
        EXPECT_EQ(c.window, options.window);
        EXPECT_EQ(c.level, options.level);
    }
}

TEST(LinuxPlayerOptions, BundlePathsAreMadeAbsoluteFromTheWorkingFolder)
{
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof(buffer)));
    const std::string here = buffer;
    const std::string parent = here.substr(0, here.rfind('/'));
    const struct
    {
        const char* given;
        std::string absolute;
    } cases[] = {
        {"", ""},
        {"/srv/Bundle", "/srv/Bundle"},
        {"Bundle", here + "/Bundle"},
        {"./build/Bundle/", here + "/build/Bundle"},
        {"../Bundle", parent + "/Bundle"},
        {".", here},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.absolute, MakeAbsoluteBundlePath(c.given)) << c.given;
}

// From the folder that holds it, the bundle given by a relative path boots and runs as by its
// absolute one.
TEST_F(PlayerCommandLineTest, RelativeBundlePathRunsAsTheAbsoluteOne)
{
    WriteSampleBundle();
    const PlayerRunResult absolute = Run("'" + Bundle() + "' -frames 3");
    ASSERT_EQ(0, absolute.exitCode) << absolute.output;
    ASSERT_NE(std::string::npos, absolute.output.find("ran 3 frames; scene 'Sample' with 1 objects\n"))
        << absolute.output;
    const std::string folderName = m_Folder.Path().substr(m_Folder.Path().rfind('/') + 1);
    for (const std::string& relative : {std::string("Bundle"), std::string("./Bundle/"), "../" + folderName + "/Bundle"})
    {
        const PlayerRunResult run = Run("'" + relative + "' -frames 3");
        EXPECT_EQ(0, run.exitCode) << relative << "\n" << run.output;
        EXPECT_EQ(WithoutRunDetails(absolute.output), WithoutRunDetails(run.output)) << relative;
    }
}

// A bundle path as long as the system takes boots and runs: its longest file path is just past the
// engine's old bound of 1039 bytes, then exactly the system's longest.
TEST_F(PlayerCommandLineTest, BundlePathsAsLongAsTheSystemTakesRun)
{
    WriteSampleBundle();
    const std::string longestFile = "/Data/Managed/Metadata/global-metadata.dat";
    ASSERT_TRUE(std::filesystem::exists(Bundle() + longestFile));
    std::string at = Bundle();
    for (const size_t length : {size_t(1040), size_t(PATH_MAX - 1)})
    {
        SCOPED_TRACE(length);
        // Folders of at most 200 bytes (a name's limit is 255), the last one filling up to the length.
        std::string bundle = m_Folder.Path();
        const size_t bundleLength = length - longestFile.size();
        while (bundleLength - bundle.size() > 201)
            bundle += "/" + std::string(200, 'f');
        bundle += "/" + std::string(bundleLength - bundle.size() - 1, 'b');
        ASSERT_EQ(length, (bundle + longestFile).size());
        std::filesystem::create_directories(std::filesystem::path(bundle).parent_path());
        std::filesystem::rename(at, bundle);
        at = bundle;
        const PlayerRunResult run = Run("'" + bundle + "' -frames 3");
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ran 3 frames; scene 'Sample' with 1 objects\n")) << run.output;
    }
}

// -audio-wav takes its path as typed and says where the mix went; a file it could not write, or not
// whole, is named and the run ends with status 1, at the frame bound as after a script's quit.
TEST_F(PlayerCommandLineTest, TheMixGoesWhereItsPathSaysOrTheRunEndsWithStatusOne)
{
    WriteSampleBundle();
    const struct
    {
        std::string arguments;
        int exitCode;
        std::string line;
    } cases[] = {
        {"-frames 3 -audio-wav sound.wav", 0, "-audio-wav: wrote " + (m_Folder / "sound.wav") + "\n"},
        {"-frames 3 -audio-wav missing/sound.wav", 1,
         "-audio-wav: could not write " + (m_Folder / "missing/sound.wav") + ": No such file or directory\n"},
        {"-frames 3 -audio-wav /dev/full", 1, "-audio-wav: could not write /dev/full: not a regular file\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const PlayerRunResult run = Run("'" + Bundle() + "' " + c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.output;
        EXPECT_EQ(1, CountOf(run.output, c.line)) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "ran 3 frames;")) << run.output;
    }
    std::string sound;
    ASSERT_TRUE(ReadTestFile(m_Folder / "sound.wav", sound));
    // The header at least: how much the mixer ran in three headless frames is the scheduler's affair.
    ASSERT_LE(44u, sound.size());
    EXPECT_EQ("RIFF", sound.substr(0, 4));
    EXPECT_EQ("WAVE", sound.substr(8, 4));

    // A script's quit ends the run the same way.
    WriteBundle(VURUZ_SAMPLE_BUNDLE, "\"quitAfterFrames\": 0", "\"quitAfterFrames\": 2");
    const PlayerRunResult quit = Run("'" + Bundle() + "' -audio-wav /dev/full");
    EXPECT_EQ(1, quit.exitCode) << quit.output;
    EXPECT_EQ(1, CountOf(quit.output, "FrameCounter: quitting")) << quit.output;
    EXPECT_EQ(1, CountOf(quit.output, "-audio-wav: could not write /dev/full: not a regular file\n")) << quit.output;
}

// A bad command line ends with status 2 and the reason before the engine prints anything; a bound
// of N runs exactly N frame updates.
TEST_F(PlayerCommandLineTest, CommandLinesEndAsTheyShould)
{
    WriteSampleBundle();
    const struct
    {
        const char* arguments;
        int exitCode;
        int updates;
        const char* message;
    } cases[] = {
        {"-frames 1", 0, 1, "ran 1 frames; scene 'Sample' with 1 objects\n"},
        {"-frames 10", 0, 10, "ran 10 frames; scene 'Sample' with 1 objects\n"},
        {"-frames 0", 2, 0, "player: -frames needs a whole number of frames from 1 to 10000000\nusage: player"},
        {"-frames -3", 2, 0, "player: -frames needs a whole number of frames from 1 to 10000000\nusage: player"},
        {"-frames abc", 2, 0, "player: -frames needs a whole number of frames from 1 to 10000000\nusage: player"},
        {"-frames 99999999999999999999", 2, 0,
         "player: -frames needs a whole number of frames from 1 to 10000000\nusage: player"},
        {"--nosuch -frames 3", 2, 0, "player: unknown option: --nosuch\nusage: player"},
        {"--screenshot x y", 2, 0, "player: --screenshot needs a frame from 1 to 10000000 and a file\nusage: player"},
        {"--screenshot 0 shot.png", 2, 0,
         "player: --screenshot needs a frame from 1 to 10000000 and a file\nusage: player"},
        {"-frames 2 --screenshot 1", 2, 0,
         "player: --screenshot needs a frame from 1 to 10000000 and a file\nusage: player"},
        {"--presented x y", 2, 0, "player: --presented needs a frame from 1 to 10000000 and a file\nusage: player"},
        {"-random-seed 4294967295 -frames 2", 0, 2, "ran 2 frames; scene 'Sample' with 1 objects\n"},
        {"-frames 2 -random-seed", 2, 0, "player: -random-seed needs a whole number from 0 to 4294967295\nusage: player"},
        {"-random-seed -1", 2, 0, "player: -random-seed needs a whole number from 0 to 4294967295\nusage: player"},
        {"-random-seed 4294967296", 2, 0, "player: -random-seed needs a whole number from 0 to 4294967295\nusage: player"},
        {"--level 0", 2, 0, "player: --level needs a level number from 1 to 2147483647\nusage: player"},
        {"-frames 3 --level", 2, 0, "player: --level needs a level number from 1 to 2147483647\nusage: player"},
        // The sample has no level scenes: the run goes on in its own scene, and ends with status 1.
        {"-frames 3 --level 1", 1, 3, "--level 1: the build has no scene Level1\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const PlayerRunResult run = Run("'" + Bundle() + "' " + c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << run.output;
        EXPECT_EQ(c.updates, CountOf(run.output, "FrameCounter: Update ")) << run.output;
        if (c.exitCode == 2)
        {
            // The version line is the runtime's first.
            EXPECT_EQ(std::string::npos, run.output.find("Built from")) << run.output;
            // The usage line, not the whole help.
            EXPECT_EQ(std::string::npos, run.output.find("Exit status:")) << run.output;
        }
    }
}

// The help goes to standard output with status 0: the options, the exit statuses, the engine's
// options and how long a run without a bound lasts.
TEST_F(PlayerCommandLineTest, HelpGoesToStandardOutput)
{
    for (const char* option : {"-h", "--help"})
    {
        SCOPED_TRACE(option);
        const std::string out = m_Folder / "out.txt";
        const std::string errors = m_Folder / "errors.txt";
        const std::string command = std::string("'") + VURUZ_PLAYER_PROGRAM + "' " + option + " > '" + out + "' 2> '" +
                                    errors + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
        std::string help, error;
        ASSERT_TRUE(ReadTestFile(out, help));
        ASSERT_TRUE(ReadTestFile(errors, error));
        EXPECT_EQ("", error);
        for (const char* needle : {"usage: player [bundle folder]", "-frames N", "-audio-wav FILE", "--touches FILE",
                                   "--touch LINE", "-random-seed N", "--screenshot FRAME FILE", "--presented FRAME FILE", "--level N", "--window", "-h, --help",
                                   "runs until it is told to quit", "boot configuration", "Exit status: 0",
                                   "1 the start-up\nfailed", "2 a bad command line"})
            EXPECT_NE(std::string::npos, help.find(needle)) << needle << "\n" << help;
    }
}

// scripts/run names the scene's object count, and a first scene that loads nothing fails the run although
// the player exits 0.
TEST_F(PlayerCommandLineTest, RunScriptReportsTheFirstScenesObjects)
{
    WriteSampleBundle();
    PlayerRunResult run = RunScript("'" + Bundle() + "' -frames 3");
    EXPECT_EQ(0, run.exitCode) << run.output;
    const size_t summary = run.output.find("== what happened\n");
    ASSERT_NE(std::string::npos, summary) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("scene Sample loaded: 1 objects\n", summary)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frames stepped: 3\n", summary)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("clean exit (status 0)\n", summary)) << run.output;

    const std::string level = Bundle() + "/Data/level0";
    std::string intact;
    ASSERT_TRUE(ReadTestFile(level, intact));
    ASSERT_TRUE(WriteTestFile(level, intact.substr(0, intact.size() / 2)));
    run = RunScript("'" + Bundle() + "' -frames 3");
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("scene Sample loaded no objects", run.output.find("== what happened\n")))
        << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("FrameCounter: Start")) << run.output;
}
