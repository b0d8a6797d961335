#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player as a program: what it prints and how it ends, on bundles the data tool writes.
namespace
{
struct RunResult
{
    int exitCode = -1;
    std::string output; // standard output and the system log, merged in order
};

int CountOf(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

class PlayerProgramTest : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder / "Bundle"; }

    // The sample bundle with its counter set to quit after the given frame (0: never).
    void WriteBundle(int quitAfterFrames)
    {
        std::string description;
        ASSERT_TRUE(ReadTestFile(VURUZ_SAMPLE_BUNDLE, description));
        const std::string field = "\"quitAfterFrames\": 0";
        const size_t at = description.find(field);
        ASSERT_NE(std::string::npos, at) << description;
        description.replace(at, field.size(), "\"quitAfterFrames\": " + std::to_string(quitAfterFrames));
        const std::string path = m_Folder / "bundle.json";
        ASSERT_TRUE(WriteTestFile(path, description));
        const std::string command =
            std::string(VURUZ_DATATOOL_PROGRAM) + " bundle '" + Bundle() + "' '" + path + "' > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()));
    }

    RunResult Run(const std::string& arguments) const
    {
        const std::string log = m_Folder / "output.txt";
        // HOME and the library folders point into the test's folder, so preferences stay there.
        const std::string command = "cd '" + m_Folder.Path() + "' && HOME='" + m_Folder.Path() +
                                    "' VURUZ_LIBRARY_PATH='" + (m_Folder / "Library") + "' VURUZ_CACHES_PATH='" +
                                    (m_Folder / "Caches") + "' '" + VURUZ_PLAYER_PROGRAM + "' " + arguments + " > '" +
                                    log + "' 2>&1";
        const int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ReadTestFile(log, result.output);
        return result;
    }

    TemporaryFolder m_Folder;
};
} // namespace

// The counter runs Start once, then one Update per frame; the system ends the bounded run and the
// process exits 0 after the clean-up.
TEST_F(PlayerProgramTest, SampleBundleLoadsLevelZeroAndStepsFrames)
{
    WriteBundle(0);
    const RunResult run = Run("'" + Bundle() + "' -frames 5");
    EXPECT_EQ(0, run.exitCode) << run.output;
    const std::string& out = run.output;
    EXPECT_EQ(1, CountOf(out, "-> applicationDidFinishLaunching()\n")) << out;
    EXPECT_EQ(1, CountOf(out, "-> applicationDidBecomeActive()\n")) << out;
    EXPECT_EQ(1, CountOf(out, "FrameCounter: Start")) << out;
    const size_t start = out.find("FrameCounter: Start");
    size_t previous = start;
    // Two frames of the game UI, then one per display-link frame.
    for (int frame = 1; frame <= 7; ++frame)
    {
        const size_t at = out.find("FrameCounter: Update " + std::to_string(frame) + "\n");
        ASSERT_NE(std::string::npos, at) << frame << "\n" << out;
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_EQ(std::string::npos, out.find("FrameCounter: Update 8\n")) << out;
    EXPECT_NE(std::string::npos, out.find("-> applicationWillTerminate()\n", previous)) << out;
}

// A script's quit in frame 3 cleans the engine up after that frame and the process exits 0.
TEST_F(PlayerProgramTest, QuitRequestInAFrameEndsTheProcessAfterIt)
{
    WriteBundle(3);
    const RunResult run = Run("'" + Bundle() + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("FrameCounter: Update 3\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("FrameCounter: quitting")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("FrameCounter: Update 4\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("applicationWillTerminate")) << run.output;
}

TEST_F(PlayerProgramTest, MissingBootConfigIsReportedOnce)
{
    WriteBundle(1);
    std::remove((Bundle() + "/Data/boot.config").c_str());
    const RunResult run = Run("'" + Bundle() + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "no boot config - using default values")) << run.output;
}

TEST_F(PlayerProgramTest, BrokenBundlesEndWithTheirStartupLineAndStatusOne)
{
    WriteBundle(0);
    // Without the managed folder the runtime cannot start.
    const std::string moved = m_Folder / "Managed";
    ASSERT_EQ(0, std::rename((Bundle() + "/Data/Managed").c_str(), moved.c_str()));
    RunResult run = Run("'" + Bundle() + "' -frames 2");
    EXPECT_EQ(1, run.exitCode) << run.output;
    const size_t launched = run.output.find("-> applicationDidFinishLaunching()\n");
    ASSERT_NE(std::string::npos, launched) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("   VO2ROD intialization failed\n", launched)) << run.output;
    ASSERT_EQ(0, std::rename(moved.c_str(), (Bundle() + "/Data/Managed").c_str()));

    // A damaged managers file fails the engine start-up.
    const std::string managers = Bundle() + "/Data/globalgamemanagers";
    std::string intact;
    ASSERT_TRUE(ReadTestFile(managers, intact));
    ASSERT_TRUE(WriteTestFile(managers, intact.substr(0, intact.size() / 2)));
    run = Run("'" + Bundle() + "' -frames 2");
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("   engine intialization failed\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("FrameCounter")) << run.output;
}

TEST_F(PlayerProgramTest, HelpListsTheOptions)
{
    const RunResult run = Run("--help");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find("usage: player [bundle folder]")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("-frames N")) << run.output;
    EXPECT_EQ(2, Run("-frames zero").exitCode);
}
