#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose 3D physics settings pull at 5 m/s² and whose scene holds one body.
namespace
{
class PhysicsFallRunTest : public PlayerRunFixture
{
};
} // namespace

// The first fixed step runs in the frame the level loads in, so a frame just before 1 s of level time
// follows fifty steps of 0.02 s: 2.55 by the step's Euler sums (½ · 5 · 1² = 2.5 continuously), 2.45
// for a frame that comes one step early.
TEST_F(PhysicsFallRunTest, ABodyFallsUnderTheStoredGravity)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/FallingBody.json", "\"gravity\": [0, -5, 0]",
                "\"gravity\": [0, -5, 0]");
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::vector<std::pair<float, float>> heights = BodyWatcherHeights(run.output);
    ASSERT_GE(heights.size(), 2u) << run.output;
    EXPECT_GT(heights.front().second, 9.9f);
    size_t before = heights.size();
    for (size_t i = 0; i < heights.size(); ++i)
        if (heights[i].first < 1.0f)
            before = i;
    ASSERT_LT(before, heights.size()) << run.output;
    ASSERT_GE(heights[before].first, 0.96f) << "no frame shortly before 1 s\n" << run.output;
    const float fallen = 10.0f - heights[before].second;
    EXPECT_GE(fallen, 2.4f);
    EXPECT_LE(fallen, 2.6f);
}
