#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 behaviour lays out one immediate-mode button in OnGUI.
namespace
{
class GUIButtonRunTest : public PlayerRunFixture
{
protected:
    void WriteBundle(bool withSkin)
    {
        PlayerRunFixture::WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GUIButton.json",
                                      "\"shaderProgramType\": 4 }",
                                      withSkin ? "\"shaderProgramType\": 4, \"guiSkin\": true, \"defaultFont\": "
                                                 "\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" }"
                                               : "\"shaderProgramType\": 4 }");
    }
    // A tap on the button, which the layout puts at the screen's top left: touches are in points from
    // the bottom left, 812 points high, the GUI's pixels (three a point) from the top left.
    PlayerRunResult RunWithTap()
    {
        return Run("'" + Bundle() + "' -frames 6 --touch '3 0 began 3 810' --touch '3 0 ended 3 810'");
    }
};
} // namespace

// The built-in resources hold no skin: the GUI says so and no click is reported.
TEST_F(GUIButtonRunTest, WithoutTheDefaultSkinTheGUIReportsItAndNothingClicks)
{
    WriteBundle(false);
    const PlayerRunResult run = RunWithTap();
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "Failed to find default skin in editor resources!")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "GUIButtonLogger: clicked")) << run.output;
}

// With the skin written into the built-in resources the tap clicks the button once, and nothing
// complains about the skin or the GUI's start-up look-ups.
TEST_F(GUIButtonRunTest, WithTheDefaultSkinATapClicksTheButtonOnce)
{
    WriteBundle(true);
    const PlayerRunResult run = RunWithTap();
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "GUIButtonLogger: clicked")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Failed to find default skin")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Capture in [VuruzEngine.IMGUIModule.dll]")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Recursive Serialization")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Exception")) << run.output;
}
