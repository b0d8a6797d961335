#include <gtest/gtest.h>
#include <signal.h>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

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

// The counter runs Start once, then one Update per frame; the system ends the bounded run after its
// last frame and the process exits 0 after the clean-up.
TEST_F(PlayerProgramTest, SampleBundleLoadsLevelZeroAndStepsFrames)
{
    WriteBundle(0);
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 5");
    EXPECT_EQ(0, run.exitCode) << run.output;
    const std::string& out = run.output;
    EXPECT_EQ(1, CountOf(out, "-> applicationDidFinishLaunching()\n")) << out;
    EXPECT_EQ(1, CountOf(out, "-> applicationDidBecomeActive()\n")) << out;
    EXPECT_EQ(1, CountOf(out, "FrameCounter: Start")) << out;
    EXPECT_EQ(1, CountOf(out, "Engine modules loaded: Animation AssetBundle Audio IMGUI ParticleSystem Physics "
                              "Physics2D ScreenCapture TextRendering\n"))
        << out;
    const size_t start = out.find("FrameCounter: Start");
    size_t previous = start;
    // The game UI's two frames count as the first two of the bound.
    for (int frame = 1; frame <= 5; ++frame)
    {
        const size_t at = out.find("FrameCounter: Update " + std::to_string(frame) + "\n");
        ASSERT_NE(std::string::npos, at) << frame << "\n" << out;
        EXPECT_GT(at, previous);
        previous = at;
    }
    EXPECT_EQ(std::string::npos, out.find("FrameCounter: Update 6\n")) << out;
    EXPECT_NE(std::string::npos, out.find("-> applicationWillTerminate()\n", previous)) << out;
}

// Every managed type and method the engine asks for by name at start-up and in its first frames is
// there, in the core module and in each engine module the bundle ships.
TEST_F(PlayerProgramTest, EveryTypeAndMethodTheEngineLooksUpIsFound)
{
    WriteBundle(0);
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Unable to find")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "FrameCounter: Start")) << run.output;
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

// Crash capture is the first thing the player starts; a first run has no report to save.
TEST_F(PlayerProgramTest, CrashCaptureStartsFirstAndAFirstRunSavesNothing)
{
    WriteBundle(1);
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(0u, run.output.find("CrashReporter: initialized\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("CrashReporter: saved")) << run.output;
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

// A bundle folder the start-up cannot use gets one line of the player's own that says what is wrong with
// it and how a bundle is written, before the managed runtime's two lines about its metadata file.
TEST_F(PlayerProgramTest, AnUnusableBundleFolderIsNamedBeforeTheStartupFails)
{
    WriteBundle(0);
    ASSERT_TRUE(WriteTestFile(m_Folder / "file", "not a bundle"));
    ASSERT_TRUE(std::filesystem::create_directory(m_Folder / "Empty"));
    const struct
    {
        std::string folder;
        const char* fault; // null: the bundle is whole
    } cases[] = {
        {m_Folder / "missing", "does not exist"},
        {m_Folder / "file", "is a file, not a folder"},
        {m_Folder / "Empty", "has no \"Data\" folder"},
        {Bundle(), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        const PlayerRunResult run = Run("'" + c.folder + "' -frames 2");
        const std::string& out = run.output;
        if (c.fault == nullptr)
        {
            EXPECT_EQ(0, run.exitCode) << out;
            EXPECT_EQ(0, CountOf(out, "player: the bundle folder")) << out;
            continue;
        }
        EXPECT_EQ(1, run.exitCode) << out;
        const std::string line = "player: the bundle folder " + c.folder + " " + c.fault +
                                 "; \"vuruzdata bundle FOLDER BUNDLE.json\" writes a bundle from its description\n";
        EXPECT_EQ(1, CountOf(out, line)) << out;
        EXPECT_EQ(1, CountOf(out, "player: the bundle folder")) << out;
        const size_t metadata = out.find("VO2ROD start-up failed: cannot open " + c.folder +
                                         "/Data/Managed/Metadata/global-metadata.dat\n");
        ASSERT_NE(std::string::npos, metadata) << out;
        EXPECT_LT(out.find(line), metadata) << out;
        EXPECT_NE(std::string::npos, out.find("   VO2ROD intialization failed\n", metadata)) << out;
    }
}

// Ctrl-C and SIGTERM end an unbounded run as the system's quit does: the player says which came, the
// application hears of its termination, its clean-up saves the preferences a script set without saving
// them, and the process exits 0.
TEST_F(PlayerProgramTest, TerminationSignalsEndTheApplicationAsTheSystemsQuitDoes)
{
    PlayerRunFixture::WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json",
                                  "\"PlayerSample.TouchLogger\"", "\"PlayerSample.PrefsRecorder\"");
    const struct
    {
        int signal;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_Folder / "Library");
        const PlayerRunResult run = RunUntilSignalled("'" + Bundle() + "'", "PrefsRecorder: frame 3\n", c.signal);
        const std::string& out = run.output;
        EXPECT_EQ(0, run.exitCode) << out;
        const std::string line = std::string("player: ") + c.name + ": the application ends as the system ends it\n";
        const size_t said = out.find(line);
        ASSERT_NE(std::string::npos, said) << out;
        EXPECT_NE(std::string::npos, out.find("-> applicationWillTerminate()\n", said)) << out;
        FileDefaultsStore prefs(PreferencesFile().c_str());
        int32_t frames = 0;
        EXPECT_TRUE(prefs.GetInt("FramesSeen", frames)) << out;
        EXPECT_LE(3, frames);
    }
}

TEST_F(PlayerProgramTest, HelpListsTheOptions)
{
    const PlayerRunResult run = Run("--help");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find("usage: player [bundle folder]")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("-frames N")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("-audio-wav FILE")) << run.output;
    EXPECT_EQ(2, Run("-frames zero").exitCode);
    EXPECT_EQ(2, Run("-audio-wav").exitCode);
}

// The player carries the managed 2D physics module: a bundle whose metadata names it starts and runs.
TEST_F(PlayerProgramTest, MetadataNamingTheManaged2DPhysicsModuleIsAccepted)
{
    WriteBundle(2);
    const std::string metadata = Bundle() + "/Data/Managed/" + MetadataFile::kRelativePath;
    std::vector<MetadataFile::ImageEntry> images;
    std::string error;
    ASSERT_TRUE(MetadataFile::Read(metadata, images, error)) << error;
    const std::vector<MetadataFile::ImageEntry> physics2D =
        MetadataFile::DescribeCompiledImages({VUZ_PHYSICS2D_MODULE_IMAGE});
    ASSERT_EQ(1u, physics2D.size());
    images.push_back(physics2D[0]);
    ASSERT_TRUE(MetadataFile::Write(metadata, images));
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("FrameCounter: Update 2\n")) << run.output;
}
