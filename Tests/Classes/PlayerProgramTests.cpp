#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player as a program: what it prints and how it ends, on bundles the data tool writes.
namespace
{
class PlayerProgramTest : public PlayerRunFixture
{
protected:
    // The sample bundle with its counter set to quit after the given frame (0: never).
    void WriteBundle(int quitAfterFrames)
    {
        PlayerRunFixture::WriteBundle(VURUZ_SAMPLE_BUNDLE, "\"quitAfterFrames\": 0",
                                      "\"quitAfterFrames\": " + std::to_string(quitAfterFrames));
    }
};
} // namespace

// The counter runs Start once, then one Update per frame; the system ends the bounded run and the
// process exits 0 after the clean-up.
TEST_F(PlayerProgramTest, SampleBundleLoadsLevelZeroAndStepsFrames)
{
    WriteBundle(0);
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 5");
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
    const PlayerRunResult run = Run("'" + Bundle() + "'");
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
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "no boot config - using default values")) << run.output;
}

TEST_F(PlayerProgramTest, BrokenBundlesEndWithTheirStartupLineAndStatusOne)
{
    WriteBundle(0);
    // Without the managed folder the runtime cannot start.
    const std::string moved = m_Folder / "Managed";
    ASSERT_EQ(0, std::rename((Bundle() + "/Data/Managed").c_str(), moved.c_str()));
    PlayerRunResult run = Run("'" + Bundle() + "' -frames 2");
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
    const PlayerRunResult run = Run("--help");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find("usage: player [bundle folder]")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("-frames N")) << run.output;
    EXPECT_EQ(2, Run("-frames zero").exitCode);
}
