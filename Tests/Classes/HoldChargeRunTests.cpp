#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a game bundle whose one level holds an armed hold-to-charge control wired to its main
// script; headless frames last exactly 1/60 s, so a scripted hold of 180 frames is one of 3 s.
namespace
{
class HoldChargeRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteGameTables();
        if (HasFatalFailure())
            return;
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/HoldCharge.json", "\"unlockAllSetting\": false",
                    "\"unlockAllSetting\": false");
    }
    static std::string Touch(int frame, const char* phase)
    {
        return " --touch '" + std::to_string(frame) + " 0 " + phase + " 100 200'";
    }
};
} // namespace

TEST_F(HoldChargeRunTest, TwoHoldsOfThreeSecondsCompleteTheChargeOnceAndClearTheLevelTwoSecondsLater)
{
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 560" + Touch(10, "began") + Touch(190, "ended") +
                                    Touch(200, "began") + Touch(380, "ended"));
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::vector<std::string> expected = {"hold", "hold", "charge complete", "clear after 2"};
    EXPECT_EQ(expected, TextsAfter(run.output, "ChargeLevel: ")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "Analytics: first clear Level1 replay False\n")) << run.output;
    // From the level's first frame to the clear: the second release at frame 380, then the 2 s wait.
    const std::vector<std::string> playTime = TextsAfter(run.output, "Analytics: play time Level1 bucket 0-30 seconds ");
    ASSERT_EQ(1u, playTime.size()) << run.output;
    EXPECT_NEAR(379.0 / 60.0 + 2.0, std::atof(playTime[0].c_str()), 0.05) << run.output;
}
