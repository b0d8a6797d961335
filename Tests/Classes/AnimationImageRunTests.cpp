#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on the animated-sprite bundle, which names the animation image: every class and method the
// engine's animation table asks for is there, so its look-ups post nothing.
namespace
{
class AnimationImageRunTest : public PlayerRunFixture
{
};
} // namespace

TEST_F(AnimationImageRunTest, TheEnginesAnimationLookUpsFindTheirClasses)
{
    std::filesystem::copy_file(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/Box.png", m_Folder / "Box.png",
                               std::filesystem::copy_options::overwrite_existing);
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/AnimatedSprite.json", "\"triggerFrame\": 4",
                "\"triggerFrame\": 2");
    const PlayerRunResult run = Run("'" + Bundle() + "' -frames 3");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "AnimatorTrigger: SetTrigger Go\n")) << run.output;
    EXPECT_EQ(0, CountOf(run.output, "[VuruzEngine.AnimationModule.dll]")) << run.output;
}
