#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Tests/Classes/PlayerRunFixture.h"

// `player --window` under SDL's offscreen video driver, driven by a program that pushes the events a
// user at the window would make. The window is the main screen in points, 375 x 812.
namespace
{
class WindowPlayerRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    PlayerRunResult Drive(const std::string& actions, const std::string& playerArguments) const
    {
        return RunProgram(VURUZ_WINDOW_DRIVER_PROGRAM, actions + " -- '" + Bundle() + "' --window " + playerArguments);
    }
};
} // namespace

// Press, drag and release of the left button are one finger's began, moved and ended, at the view
// points of the window pixels (bottom-left origin); the script sees them in screen pixels, three a
// point. The window's frames follow real time, so an event may reach the frame after the next one
// (the run loop takes input after a display-link tick that is already due): the pushes are two frames
// apart, and the phases are checked in order with the stationary frames between them left out. A quit
// event ends the unbounded run, in the frame it is read, with status 0.
TEST_F(WindowPlayerRunTest, TheLeftButtonIsOneFingerAndQuitEndsTheRun)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"fields\": { }",
                "\"fields\": { \"logPositions\": 1 }");
    const PlayerRunResult run =
        Drive("push 2 press 100 200 push 4 motion 150 262 push 4 motion 160 312 push 6 release 160 312 push 9 quit", "");
    ASSERT_EQ(0, run.exitCode) << run.output;
    std::vector<std::string> phases;
    std::vector<int> frames;
    for (const std::string& line : TextsAfter(run.output, "TouchLogger: frame "))
    {
        const size_t at = line.find(" finger 0 phase ");
        if (at == std::string::npos || line.find(" phase 2 ") != std::string::npos)
            continue;
        frames.push_back(std::atoi(line.substr(0, at).c_str()));
        phases.push_back(line.substr(at + 1));
    }
    // Two drags read in one frame: the touch moved to the last one.
    const std::vector<std::string> expected = {"finger 0 phase 0 at 300 1836", "finger 0 phase 1 at 480 1500",
                                               "finger 0 phase 3 at 480 1500"};
    EXPECT_EQ(expected, phases) << run.output;
    // Pushed after frames 2, 4 and 6: read in the next frame, or in the one after it.
    ASSERT_EQ(3u, frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_LE(int(3 + 2 * i), frames[i]) << i;
        EXPECT_GE(int(4 + 2 * i), frames[i]) << i;
    }
    EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 9 count ")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "TouchLogger: frame 10 ")) << run.output;
}

// A bundle whose camera clears to (0.2, 0.4, 0.6, 1) and draws on OpenGL ES 3: the frame the display
// presented is on the window surface, in its corners (the sprite sits in the middle).
TEST_F(WindowPlayerRunTest, APresentedFrameIsOnTheWindowSurface)
{
    std::filesystem::copy_file(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", m_Folder / "Box.png",
                               std::filesystem::copy_options::overwrite_existing);
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/CameraSprite.json", "\"depth\": -1", "\"depth\": -1");
    const PlayerRunResult run = Drive("read 3 0 0 read 3 374 811 read 3 5 806", "-frames 4");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "window 3 0 0: 51 102 153 255\n")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "window 3 374 811: 51 102 153 255\n")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "window 3 5 806: 51 102 153 255\n")) << run.output;
}

// Without a video driver the window cannot open: the player says so and ends with status 1 before the
// engine starts.
TEST_F(WindowPlayerRunTest, NoVideoEndsWithStatusOne)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"fields\": { }", "\"fields\": { }");
    setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
    const PlayerRunResult run = Run("'" + Bundle() + "' --window -frames 2");
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "player: --window cannot open a window: ")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Initialize engine version")) << run.output;
}

// With no display SDL falls back to its offscreen driver, whose window nobody sees: the player says so
// and ends with status 1 before the engine starts. Asked for by name, the same driver runs the window.
TEST_F(WindowPlayerRunTest, TheOffscreenDriverServesOnlyWhenAskedFor)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"fields\": { }", "\"fields\": { }");
    const struct
    {
        const char* environment;
        int exitCode;
        int complaints;
    } cases[] = {
        {"-u SDL_VIDEODRIVER", 1, 1},
        {"SDL_VIDEODRIVER=offscreen", 0, 0},
        {"SDL_VIDEODRIVER=nosuchdriver,offscreen", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.environment);
        // No display either way, as on a machine without one.
        const PlayerRunResult run = RunProgram("/usr/bin/env", std::string("-u DISPLAY -u WAYLAND_DISPLAY ") +
                                                                   c.environment + " '" + VURUZ_PLAYER_PROGRAM +
                                                                   "' '" + Bundle() + "' --window -frames 2");
        EXPECT_EQ(c.exitCode, run.exitCode) << run.output;
        EXPECT_EQ(c.complaints, CountOf(run.output, "player: --window cannot open a window: no display to show it on"))
            << run.output;
        EXPECT_EQ(c.complaints == 0 ? 1 : 0, CountOf(run.output, "ran 2 frames;")) << run.output;
    }
}
