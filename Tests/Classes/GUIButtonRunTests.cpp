#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 behaviour lays out one immediate-mode button in OnGUI.
namespace
{
class GUIButtonRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/GUIButton.json", "\"fields\": { }", "\"fields\": { }");
    }
};
} // namespace

// The built-in resources hold no skin: the GUI says so and no click is reported.
TEST_F(GUIButtonRunTest, WithoutTheDefaultSkinTheGUIReportsItAndNothingClicks)
{
    const PlayerRunResult run =
        Run("'" + Bundle() + "' -frames 6 --touch '3 0 began 10 10' --touch '3 0 ended 10 10'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(0, CountOf(run.output, "Failed to find default skin in editor resources!")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "GUIButtonLogger: clicked")) << run.output;
}
