/*
 * Plays the three-step level from first tap to clear. A tap starts a step and sets the animator's
 * step number, and the end of that step arrives through a relay on the finish object; until then
 * further taps do nothing. After the third end the success sound and the finish tween start, and
 * the level clears later.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/LvlThreeSteps.h"
#include "Game/StageCheckForwarder.h"
#include "Tests/Game/ControllerSceneFixture.h"

namespace
{
typedef std::vector<std::string> Lines;

const char* Text(size_t row)
{
    return g_LvlThreeStepsLiterals.Text(row);
}

class LvlThreeStepsTest : public ControllerSceneFixture
{
};

// Taps during a step are ignored, no fourth step starts, and the third step's end (relayed from the
// animation) finishes the level 4.25 s later.
TEST_F(LvlThreeStepsTest, ThreeStepsOneAtATimeFinishTheLevel)
{
    auto* level = BuildController<Game_LvlThreeSteps>(VO2ROD_CLASS(Game_LvlThreeSteps));
    level->animator = RecordingAnimator();
    GameObject& finish = NewGameObject("Finish");
    level->finishTween = NewSceneTween(finish, "finish");
    auto* relay = AddScript<Game_StageCheckForwarder>(finish, VO2ROD_CLASS(Game_StageCheckForwarder));
    relay->main = &level->base;
    Step();
    TakeRecord();
    const std::string step = std::string("int ") + Text(kThreeStepsParameter) + " ";
    for (int32_t expected = 1; expected <= 3; ++expected)
    {
        // Of the two taps the second falls into the running step, so a single line is expected.
        LvlThreeSteps_Tap(level);
        LvlThreeSteps_Tap(level);
        EXPECT_EQ(Lines{step + std::to_string(expected)}, TakeRecord());
        EXPECT_EQ(Lines{std::string(Text(kThreeStepsStepSound)) + " 1 0 4.328"}, Sounds());
        EXPECT_FALSE(Playing(level->finishTween));
        // Ends the step; without it the next pass's taps would be ignored as well.
        StageCheckForwarder_Step(relay);
    }
    EXPECT_EQ(Lines{Text(kThreeStepsSuccessSound)}, Sounds());
    EXPECT_TRUE(Playing(level->finishTween));
    LvlThreeSteps_Tap(level);
    EXPECT_TRUE(TakeRecord().empty());
    // At sixteen frames a second, 68 frames are 4.25 s.
    EXPECT_EQ(68, FramesUntilCleared(80));
}
} // namespace
