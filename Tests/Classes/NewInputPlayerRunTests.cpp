#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on the touch-logging bundle with the new input system's native backends switched on in
// its player settings: the backend starts and stops with the player, and the legacy touches are as
// they were.
namespace
{
class NewInputPlayerRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"splashScreen\": false",
                    "\"splashScreen\": false, \"enableNativePlatformBackendsForNewInputSystem\": true");
    }
};
} // namespace

TEST_F(NewInputPlayerRunTest, TheBackendRunsBesideTheLegacyTouches)
{
    const PlayerRunResult run =
        Run("'" + Bundle() + "' -frames 6 --touch '3 0 began 100 200' --touch '4 0 ended 100 200'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "New input system (experimental) initialized\n")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 3 finger 0 phase 0\n")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "TouchLogger: frame 4 finger 0 phase 3\n")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "Touch was already")) << run.output;
}
