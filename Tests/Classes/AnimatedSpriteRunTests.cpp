#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose level0 animates a sprite: an Animator on "Hero" plays state A (its child
// "Box", the sprite renderer showing "BoxOne", at x = 1) until the script's trigger "Go" switches it to
// state B (x = 2, sprite "BoxTwo"). The script logs the x the last animation pass left before it sets
// the trigger in that frame's update; scripts cannot read a renderer's sprite, so the data tool's
// bundle tests look at the sprite in a player started in process.
namespace
{
// The x each frame's update saw, by frame number, from "AnimatorTrigger: frame <n> x <x>" lines.
std::map<int, float> BoxPositions(const std::string& output)
{
    std::map<int, float> positions;
    for (const std::string& text : TextsAfter(output, "AnimatorTrigger: frame "))
    {
        int frame = 0;
        float x = 0;
        if (std::sscanf(text.c_str(), "%d x %f", &frame, &x) == 2)
            positions[frame] = x;
    }
    return positions;
}

class AnimatedSpriteRunTest : public PlayerRunFixture
{
protected:
    // The fixture's bundle with the script's trigger frame (0: never).
    void WriteBundle(int triggerFrame)
    {
        // The description's image is named beside it.
        std::filesystem::copy_file(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", m_Folder / "Box.png",
                                   std::filesystem::copy_options::overwrite_existing);
        PlayerRunFixture::WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/AnimatedSprite.json",
                                      "\"triggerFrame\": 4", "\"triggerFrame\": " + std::to_string(triggerFrame));
    }
};
} // namespace

// Frame 1's update runs before any animation pass and sees the stored x = 3; from then on each update
// sees the pose of the frame before: A's x = 1 until the trigger's frame has been animated, B's x = 2
// after. The transition takes no time, so the result does not depend on the frames' real durations.
TEST_F(AnimatedSpriteRunTest, TheTriggerSwitchesTheSpriteToTheSecondState)
{
    const struct
    {
        int triggerFrame;
        int firstFrameAtTwo; // 0: never
    } cases[] = {{4, 5}, {1, 2}, {0, 0}};
    // One update per frame of the bound.
    const int updates = 8;
    for (const auto& c : cases)
    {
        SCOPED_TRACE("trigger in frame " + std::to_string(c.triggerFrame));
        WriteBundle(c.triggerFrame);
        const PlayerRunResult run = Run("'" + Bundle() + "' -frames " + std::to_string(updates));
        ASSERT_EQ(0, run.exitCode) << run.output;
        const std::map<int, float> positions = BoxPositions(run.output);
        ASSERT_EQ(static_cast<size_t>(updates), positions.size()) << run.output;
        EXPECT_EQ(3.0f, positions.at(1)) << run.output;
        for (int frame = 2; frame <= updates; ++frame)
        {
            const bool atTwo = c.firstFrameAtTwo != 0 && frame >= c.firstFrameAtTwo;
            EXPECT_NEAR(atTwo ? 2.0f : 1.0f, positions.at(frame), 1e-5f) << "frame " << frame << "\n" << run.output;
        }
        EXPECT_EQ(c.triggerFrame != 0 ? 1 : 0, CountOf(run.output, "AnimatorTrigger: SetTrigger Go\n")) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "AnimatorTrigger: no animator")) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "is not valid. Animations will not play")) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "Could not produce class")) << run.output;
    }
}
