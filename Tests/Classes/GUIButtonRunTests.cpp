#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 behaviour lays out one immediate-mode button in OnGUI.
namespace
{
class GUIButtonRunTest : public PlayerRunFixture
{
protected:
    // Writes the bundle, with or without the skin, and taps the button, which the layout puts at the
    // screen's top left: touches are in points from the bottom left, 812 points high, the GUI's pixels
    // (three a point) from the top left.
    PlayerRunResult Tap(bool withSkin)
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GUIButton.json", "\"shaderProgramType\": 4 }",
                    withSkin ? "\"shaderProgramType\": 4, \"guiSkin\": true, \"defaultFont\": "
                               "\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" }"
                             : "\"shaderProgramType\": 4 }");
        return Run("'" + Bundle() + "' -frames 6 --touch '3 0 began 3 810' --touch '3 0 ended 3 810'");
    }
    static void ExpectExitSkinErrorsAndClicks(const PlayerRunResult& run, int skinErrors, int clicks)
    {
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(skinErrors, CountOf(run.output, "Failed to find default skin in editor resources!")) << run.output;
        EXPECT_EQ(clicks, CountOf(run.output, "GUIButtonLogger: clicked")) << run.output;
    }
};
} // namespace

// The built-in resources hold no skin: the GUI says so once and no click is reported.
TEST_F(GUIButtonRunTest, WithoutTheDefaultSkinTheGUIReportsItAndNothingClicks)
{
    ExpectExitSkinErrorsAndClicks(Tap(false), 1, 0);
}

// With the skin written into the built-in resources the tap clicks the button once, and nothing
// complains about the skin's load or the GUI's start-up look-ups.
TEST_F(GUIButtonRunTest, WithTheDefaultSkinATapClicksTheButtonOnce)
{
    const PlayerRunResult run = Tap(true);
    ExpectExitSkinErrorsAndClicks(run, 0, 1);
    for (const char* complaint : {"Capture in [VuruzEngine.IMGUIModule.dll]", "Recursive Serialization", "Exception"})
        EXPECT_EQ(0, CountOf(run.output, complaint)) << complaint << "\n" << run.output;
}
