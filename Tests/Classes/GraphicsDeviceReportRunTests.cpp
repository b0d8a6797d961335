#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle that lists OpenGL ES 3 first (Mesa here): a script logs what SystemInfo says
// of the graphics device.
namespace
{
class GraphicsDeviceReportRunTest : public PlayerRunFixture
{
};
} // namespace

// The name is the GL renderer the device printed when it started; the memory is the shell's estimate,
// a whole number of megabytes.
TEST_F(GraphicsDeviceReportRunTest, ScriptsSeeTheGLRendererAndTheGraphicsMemory)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GraphicsDeviceReport.json", "\"quitAfterFrames\": 0",
                "\"quitAfterFrames\": 2");
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::vector<std::string> renderers = TextsAfter(run.output, "Renderer: ");
    ASSERT_EQ(1u, renderers.size()) << run.output;
    EXPECT_NE("", renderers.front());
    EXPECT_EQ(renderers, TextsAfter(run.output, "GraphicsDeviceReport: name ")) << run.output;
    EXPECT_EQ(std::vector<std::string>{std::to_string(GetGraphicsMemoryMB())},
              TextsAfter(run.output, "GraphicsDeviceReport: memory "))
        << run.output;
}

// The shell publishes its one screen before the first scene loads; its size is the screen's pixels.
TEST_F(GraphicsDeviceReportRunTest, ScriptsSeeTheMainDisplayAtTheScreensSize)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GraphicsDeviceReport.json", "\"quitAfterFrames\": 0",
                "\"quitAfterFrames\": 2");
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(std::vector<std::string>{"1 main 1125x2436"}, TextsAfter(run.output, "GraphicsDeviceReport: displays "))
        << run.output;
}
