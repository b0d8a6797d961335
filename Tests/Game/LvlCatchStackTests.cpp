/*
 * Drives the catch-and-stack level through its plain functions and checks what the scene shows
 * afterwards: active objects, positions, tweens, recorded animator and sound lines, and the frames
 * until the level clears. The fixture builds a level with two toggles, a cascade of three
 * recording animators and two tweens. It also replaces the engine's random calls, so a test can
 * read which float range was asked for and know the answer in advance. A frame is a sixteenth of a
 * second, and waits are counted in frames with Step.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/LvlCatchStack.h"
#include "Platform/Tweens/Tween.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Kept at file scope because the draws are plain functions that cannot reach the fixture. The list
// outlives a test, so SetUp empties it.
std::vector<std::pair<float, float>> s_FloatAsked;
std::vector<std::pair<int32_t, int32_t>> s_IntAsked;

// Every draw is its range's low end, and the asks are kept.
float DrawFloat(float min, float max)
{
    s_FloatAsked.emplace_back(min, max);
    return min;
}
int32_t DrawInt(int32_t min, int32_t max)
{
    s_IntAsked.emplace_back(min, max);
    return max - 1;
}

const char* Text(size_t row)
{
    return g_LvlCatchStackLiterals.Text(row);
}

class LvlCatchStackTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses a scene that was not built.
        if (HasFatalFailure())
            return;
        s_FloatAsked.clear();
        s_IntAsked.clear();
        m_Level = BuildController<Game_LvlCatchStack>(VO2ROD_CLASS(Game_LvlCatchStack));
        m_Level->spawning = false;
        m_Level->climber = NewTransform("Climber");
        m_Level->climbStep = VuruzEngine_Vector3{0.0f, 1.0f, 0.0f};
        GameObject& steps = NewGameObject("Steps");
        m_Level->stepTween = NewSceneTween(steps, "steps");
        m_Level->cascadeEndTween = NewSceneTween(steps, "cascade end");
        m_ToggleA = &NewGameObject("ToggleA");
        m_ToggleB = &NewGameObject("ToggleB", false);
        m_Level->toggleA = Managed(*m_ToggleA);
        m_Level->toggleB = Managed(*m_ToggleB);
        m_Level->cascade = ObjectArray(VO2ROD_CLASS(VuruzEngine_Animator),
                                       {RecordingAnimator(), RecordingAnimator(), RecordingAnimator()});
        m_Level->landingRange = ObjectArray(VO2ROD_CLASS(VuruzEngine_Vector2), {nullptr});
        // One frame runs with everything wired, and the record is then emptied so that a test
        // reads its own lines and not those of the setup.
        Step();
        TakeRecord();
    }

    Game_LvlCatchStack* m_Level = nullptr;
    GameObject* m_ToggleA = nullptr;
    GameObject* m_ToggleB = nullptr;
    // Members are built before SetUp and destroyed after TearDown, so the fixed draws cover the
    // whole life of the scene.
    ScopedInternalCallSlot<Binding::Random_Range> m_FloatDraw{&DrawFloat};
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> m_IntDraw{&DrawInt};
};

// The count starts at 1, so the first call shows B; the later ones only run the cascade again.
TEST_F(LvlCatchStackTest, TheFirstToggleShowsBAndEveryCallRunsTheCascade)
{
    const std::string trigger = std::string("trigger ") + Text(kCatchCascadeTrigger);
    // The three calls share one level without a reset, since the second and third must leave B
    // shown.
    for (int call = 0; call < 3; ++call)
    {
        SCOPED_TRACE(call);
        LvlCatchStack_ToggleAndCascade(m_Level);
        EXPECT_FALSE(m_ToggleA->IsActive());
        EXPECT_TRUE(m_ToggleB->IsActive());
        // Each wait is drawn in [0, 0.2] s; the lowest draw moves on one frame later.
        TweenAnimation_DOPlayForward(m_Level->cascadeEndTween);
        // The tween has to run forward again before the frames pass. Otherwise the second pass
        // would find it still backwards from the first, and the check below would prove nothing.
        EXPECT_FALSE(TweenAnimation_GetTween(m_Level->cascadeEndTween)->IsBackwards());
        Step(4);
        EXPECT_EQ(Lines(3, trigger), TakeRecord());
        EXPECT_TRUE(TweenAnimation_GetTween(m_Level->cascadeEndTween)->IsBackwards());
        // One draw for each of the three animators. The list is emptied at the end of the pass so
        // that the next pass counts its own three.
        ASSERT_EQ(3u, s_FloatAsked.size());
        for (const auto& asked : s_FloatAsked)
            EXPECT_EQ(std::make_pair(0.0f, 0.2f), asked);
        s_FloatAsked.clear();
    }
}

TEST_F(LvlCatchStackTest, TheClimberStepsUpUntilItsTopStopsTheSpawning)
{
    m_Level->spawning = true;
    // With a step of one unit up, y goes from -4.5 to -3.5 and then to -2.5. The x of 0.5 is there
    // so that the return to 0 on settling can be seen.
    Transform_set_localPosition(m_Level->climber, VuruzEngine_Vector3{0.5f, -4.5f, 0.0f});
    LvlCatchStack_Climb(m_Level);
    EXPECT_FLOAT_EQ(-3.5f, Transform_get_localPosition(m_Level->climber).y);
    EXPECT_TRUE(m_Level->spawning);
    LvlCatchStack_Climb(m_Level);
    EXPECT_FLOAT_EQ(-2.5f, Transform_get_localPosition(m_Level->climber).y);
    EXPECT_FALSE(Playing(m_Level->stepTween));
    // A hold keeps the climber where it is until it settles.
    LvlCatchStack_Hold(m_Level);
    LvlCatchStack_Climb(m_Level);
    EXPECT_FALSE(m_Level->spawning);
    EXPECT_FLOAT_EQ(-2.5f, Transform_get_localPosition(m_Level->climber).y);
    LvlCatchStack_Settle(m_Level);
    // Settling lowers the climber from -2.5 to -3.0, centres it, starts the step tween that the
    // two free climbs left alone, and takes the hold off.
    EXPECT_FLOAT_EQ(-3.0f, Transform_get_localPosition(m_Level->climber).y);
    EXPECT_FLOAT_EQ(0.0f, Transform_get_localPosition(m_Level->climber).x);
    EXPECT_TRUE(Playing(m_Level->stepTween));
    EXPECT_FALSE(m_Level->hold);
    EXPECT_EQ(Lines(3, Text(kCatchClimbSound)), Sounds());
}

// Far right and far left have fixed ranges; between them the landing range's heights hold.
TEST_F(LvlCatchStackTest, TheLandingHeightRangeFollowsTheFallingObjectsX)
{
    m_Level->landingRange = nullptr;
    // The heights are the y values of the two elements, the first passed as the draw's first bound
    // and the second as its other bound.
    ScriptingArray* range = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector2), sizeof(VuruzEngine_Vector2), 2);
    *static_cast<VuruzEngine_Vector2*>(scripting_array_element_address(range, sizeof(VuruzEngine_Vector2), 0)) = {0.0f, -1.5f};
    *static_cast<VuruzEngine_Vector2*>(scripting_array_element_address(range, sizeof(VuruzEngine_Vector2), 1)) = {0.0f, -2.5f};
    m_Level->landingRange = range;
    // The low bound is passed first although it is the larger number, as in -4.0 before -4.1. The
    // replaced draw returns its first argument, so the landing height equals low. The x values sit
    // close on either side of the two limits: 2.3 against 2.2, and -7.4 against -7.3.
    const struct
    {
        float x;
        float low;
        float high;
    } rows[] = {{2.3f, -4.0f, -4.1f}, {2.2f, -1.5f, -2.5f}, {-7.3f, -1.5f, -2.5f}, {-7.4f, -2.8f, -3.6f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.x);
        s_FloatAsked.clear();
        EXPECT_FLOAT_EQ(row.low, LvlCatchStack_LandingHeight(m_Level, NewTransform("Falling", row.x, 5.0f)));
        EXPECT_EQ((std::vector<std::pair<float, float>>{{row.low, row.high}}), s_FloatAsked);
    }
}

// The cascade has three animators, so two placements leave the finisher unarmed and the third arms
// it.
TEST_F(LvlCatchStackTest, ThePlacedCountArmsTheFinisherAtTheCascadesLength)
{
    GameObject& button = NewGameObject("Finisher");
    m_Level->finisher = AddScript<Game_HoldToCharge>(button, VO2ROD_CLASS(Game_HoldToCharge));
    m_Level->finisher->animator = RecordingAnimator();
    LvlCatchStack_OnPlaced(m_Level);
    LvlCatchStack_OnPlaced(m_Level);
    EXPECT_FALSE(m_Level->finisher->armed);
    LvlCatchStack_OnPlaced(m_Level);
    EXPECT_TRUE(m_Level->finisher->armed);
    m_Level->finishObject = Managed(NewGameObject("Done", false));
    LvlCatchStack_Finish(m_Level);
    // Thirty-two frames are two seconds, well inside the 40 that the helper is given to wait.
    EXPECT_EQ(32, FramesUntilCleared(40));
}
} // namespace
