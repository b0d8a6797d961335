#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle of the game: the first scene starts the game and moves on to a level
// whose one target clears it when tapped. The preferences stay in the test's folder between runs.
namespace
{
class LevelClearRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        WriteGameTables();
        if (HasFatalFailure())
            return;
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/LevelClear.json", "\"unlockAllSetting\": false",
                    "\"unlockAllSetting\": false");
    }
    // Taps anywhere (the target covers the whole view), every 30 frames from frame 30: the level loads
    // half a second of the run's time after the start, so some of the taps come before it.
    PlayerRunResult RunWithTaps()
    {
        std::string touches;
        for (int frame = 30; frame <= 150; frame += 30)
            touches += " --touch '" + std::to_string(frame) + " 0 began 100 200' --touch '" +
                       std::to_string(frame + 1) + " 0 ended 100 200'";
        return Run("'" + Bundle() + "' -frames 160" + touches);
    }
};
} // namespace

TEST_F(LevelClearRunTest, ATapOnTheTargetClearsTheLevelAndTheNextRunReadsItAsCleared)
{
    const PlayerRunResult first = RunWithTaps();
    ASSERT_EQ(0, first.exitCode) << first.output;
    EXPECT_EQ(1, CountOf(first.output, "Analytics: scene Level1\n")) << first.output;
    EXPECT_EQ(1, CountOf(first.output, "Analytics: first clear Level1 replay False\n")) << first.output;

    const PlayerRunResult second = RunWithTaps();
    ASSERT_EQ(0, second.exitCode) << second.output;
    EXPECT_EQ(0, CountOf(second.output, "ProgressStore: seeded")) << second.output;
    EXPECT_EQ(0, CountOf(second.output, "Analytics: first clear")) << second.output;
    EXPECT_LE(1, CountOf(second.output, "Analytics: replayed Level1 replay True\n")) << second.output;
}
