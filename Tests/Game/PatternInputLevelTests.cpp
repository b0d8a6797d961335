/*
 * Plays input sequences into a Game_PatternInputLevel and checks its progress count, the animator
 * calls it makes and the timed finish that follows. The fixture builds the level by hand: a
 * pattern array, four progress animators, a finish object and a tint holder, wired straight into
 * the level's fields. The tests send inputs through Enter and read the outcome from those fields
 * or from TakeRecord, which hands out the lines gathered since its last call. Because of that
 * draining, a comparison covers just the inputs sent since the one before.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/PatternInputLevel.h"
#include "Game/TintHolder.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Color.h"

namespace
{
typedef std::vector<std::string> Lines;

const char* Text(size_t row)
{
    return g_PatternInputLiterals.Text(row);
}

class PatternInputLevelTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this check stops the
        // level from being built on a half-made scene.
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_PatternInputLevel>(VO2ROD_CLASS(Game_PatternInputLevel));
        m_Level->windowLength = 4;
        m_Level->pattern = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t), 4);
        const int32_t pattern[] = {0, 1, 1, 0};
        for (int32_t i = 0; i < 4; ++i)
            *static_cast<int32_t*>(scripting_array_element_address(m_Level->pattern, sizeof(int32_t), i)) = pattern[i];
        m_Level->progressAnimators = ObjectArray(VO2ROD_CLASS(VuruzEngine_Animator),
                                                 {RecordingAnimator(), RecordingAnimator(), RecordingAnimator(),
                                                  RecordingAnimator()});
        m_Level->inputAnimator = RecordingAnimator();
        m_Finish = &NewGameObject("Finish", false);
        m_Level->finishObject = Managed(*m_Finish);
        GameObject& holder = NewGameObject("Holder");
        m_Tint = AddScript<Game_TintHolder>(holder, VO2ROD_CLASS(Game_TintHolder));
        // Red starts at 0.2 so that the later check for 1 proves the fade changes red as well as
        // alpha.
        m_Tint->color = VuruzEngine_Color{0.2f, 0.4f, 0.6f, 1.0f};
        m_Level->tintHolder = &m_Tint->base;
        m_Input = AddScript<VuruzEngine_Behaviour>(holder, VO2ROD_CLASS(BehaviourTests_Runner));
        m_Level->behaviours = ObjectArray(VO2ROD_CLASS(VuruzEngine_Behaviour), {m_Input});
        m_Level->finishAnimator = AddScript<VuruzEngine_Animator>(holder, VO2ROD_CLASS(BehaviourTests_Runner));
        // Starts disabled, so an enabled flag after the finish can only come from the level.
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(m_Level->finishAnimator), false);
        // The level is handed no pointer to this tween; the id is what ties them together.
        m_FirstTween = NewSceneTween(NewGameObject("Door"), Text(kPatternFirstFinishTween));
    }

    void Enter(int32_t input)
    {
        if (input == 0)
            PatternInputLevel_InputFirst(m_Level);
        else
            PatternInputLevel_InputSecond(m_Level);
    }

    Game_PatternInputLevel* m_Level = nullptr;
    GameObject* m_Finish = nullptr;
    Game_TintHolder* m_Tint = nullptr;
    VuruzEngine_Behaviour* m_Input = nullptr;
    Tweens_TweenAnimation* m_FirstTween = nullptr;
};

// The window holds 0, 1, 1, 0 after the fifth input, although the first input reset the display.
TEST_F(PatternInputLevelTest, TheWindowFinishesOnTheFifthOfOneZeroOneOneZero)
{
    const std::string on = std::string("bool ") + Text(kPatternProgressBool) + " on";
    const std::string off = std::string("bool ") + Text(kPatternProgressBool) + " off";
    const std::string second = std::string("trigger ") + Text(kPatternSecondInputTrigger);
    const std::string first = std::string("trigger ") + Text(kPatternFirstInputTrigger);
    Enter(1);
    // Input 1 differs from pattern[0], which is 0, so after the trigger all four progress
    // animators are switched off.
    EXPECT_EQ((Lines{second, off, off, off, off}), TakeRecord());
    EXPECT_EQ(0, m_Level->progress);
    const int32_t rest[] = {0, 1, 1};
    for (int32_t input : rest)
    {
        Enter(input);
        EXPECT_EQ((Lines{input == 0 ? first : second, on}), TakeRecord());
        EXPECT_FALSE(m_Finish->IsActive());
    }
    Enter(0);
    EXPECT_EQ((Lines{first, on}), TakeRecord());
    EXPECT_TRUE(m_Finish->IsActive());
    EXPECT_EQ(4, m_Level->progress);

    // Half a second on the finish shows; the tint fades out after its own delay; the clear is at 4 s.
    Step(9);
    EXPECT_TRUE(Playing(m_FirstTween));
    EXPECT_FALSE(Behaviour_get_enabled(m_Input));
    EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(m_Level->finishAnimator)));
    EXPECT_EQ(Lines{std::string("trigger ") + Text(kPatternFinishTrigger)}, TakeRecord());
    EXPECT_FLOAT_EQ(1.0f, m_Tint->color.a);
    Step(8 + 21 + 2);
    EXPECT_FLOAT_EQ(0.0f, m_Tint->color.a);
    EXPECT_FLOAT_EQ(1.0f, m_Tint->color.r);
    // Frames last 1/16 s, so the clear at 4 s falls on frame 64. With 9 and 31 frames already run,
    // 24 remain.
    EXPECT_EQ(64 - 9 - 31, FramesUntilCleared(40));
}

TEST_F(PatternInputLevelTest, AWrongInputDarkensTheDisplayAndStartsTheProgressOver)
{
    // The 0 and 1 match, then 0 meets pattern[2], which is 1. That 0 is dropped and not counted as
    // the start of a new run, so the next 0 brings progress to 1.
    for (int32_t input : {0, 1, 0})
        Enter(input);
    EXPECT_EQ(0, m_Level->progress);
    EXPECT_EQ(0, List_get_Count(m_Level->entered));
    Enter(0);
    EXPECT_EQ(1, m_Level->progress);
    EXPECT_FALSE(m_Finish->IsActive());
}
} // namespace
