/*
 * Sets the controls of several level scripts by hand, steps the scene and checks the state,
 * materials, tweens, sounds and clear event that follow. AnalogLevelTest holds the shared helpers,
 * and each level's fixture builds its controls in PrepareLevel, calling the base version first
 * because that sets the level pointer the rest fills in. A step is one sixteenth of a second,
 * which is where the frame counts come from. The recorded lines are emptied as they are read, so
 * each expectation covers only what happened since the last reading.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/ClockHandDrag.h"
#include "Game/CrankDriveLevel.h"
#include "Game/EmptyComponent.h"
#include "Game/HeightGauge.h"
#include "Game/KnobAlphaLevel.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PullApartLevel.h"
#include "Game/TapReaction.h"
#include "Game/TimingBarLevel.h"
#include "Game/TwoKnobFocusLevel.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector2.h"

namespace
{
typedef std::vector<std::string> Lines;

// The level scripts of this family read their controls every frame; a test turns the controls and
// steps, as the player's drag would.
template <typename Level>
class AnalogLevelTest : public PieceSceneFixture
{
protected:
    // The controls are in place before the level's first frame.
    void PrepareLevel() override { level = reinterpret_cast<Level*>(m_Level); }
    const char* LevelScene() const override { return "Level40"; }
    VuruzEngine_Transform* Knob(const char* name)
    {
        return NewTransform(name, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    }
    static void Turn(VuruzEngine_Transform* knob, float degrees)
    {
        Transform_set_eulerAngles(knob, VuruzEngine_Vector3{0.0f, 0.0f, degrees});
    }
    // Makes the material on the native side and returns its scripting wrapper, the form in which
    // the level's fields hold it.
    VuruzEngine_Material* NewEffectMaterial(const char* name)
    {
        auto* material = static_cast<Material*>(
            Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetName(name);
        m_Assets.push_back(material->GetInstanceID());
        return Wrapper<VuruzEngine_Material>(*material);
    }
    // Takes the property name from the level's own literal table, so the test reads the very
    // property that the script writes and repeats no name here.
    static float Property(VuruzEngine_Material* material, const LevelLiteralTable& table, size_t row)
    {
        return Material_GetFloat(material, scripting_string_new(table.Text(row)));
    }
    // The managed side of a behaviour that only holds state (its own Update does not run).
    template <typename T>
    T* Idle(const char* name, ScriptingClassPtr klass)
    {
        return AddScript<T>(NewGameObject(name), klass, false);
    }
    // FramesUntil gives -1 when the event does not come within the frames allowed. The wait steps
    // the scene, so even a call that expects no clear moves the level forward.
    bool Cleared(int frames) { return FramesUntil("event level_first_clear_Level40", frames) != -1; }
    Level* level = nullptr;
};

class TwoKnobFocusLevelTest : public AnalogLevelTest<Game_TwoKnobFocusLevel>
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TwoKnobFocusLevel); }
    void PrepareLevel() override
    {
        AnalogLevelTest::PrepareLevel();
        level->knobA = Knob("KnobA");
        level->knobB = Knob("KnobB");
        level->slider = Idle<Game_HeightGauge>("Slider", VO2ROD_CLASS(Game_HeightGauge));
        level->effectMaterial = NewEffectMaterial("Effect");
        level->sliderMaterial = NewEffectMaterial("Slider");
        level->reactionAnimator = NewAnimator("reaction");
    }
    // Writes all three controls before the single step, so the level sees them together and its
    // solved flag belongs to this combination. The gauge is idle and keeps the value given here.
    void Set(float degreesA, float degreesB, float slider)
    {
        Turn(level->knobA, degreesA);
        Turn(level->knobB, degreesB);
        HeightGauge_set_Value(level->slider, slider);
        Step();
    }
};

struct FocusCase
{
    float degreesA;
    float degreesB;
    float slider;
    bool solved;
};

// The half angle makes a full turn count as home: 360 degrees gives |sin(180 degrees)| = 0, while
// 180 degrees gives 1, the farthest a knob can be. The sign is dropped, so -17 passes like 17. The
// slider's limit is strict: 0.14 passes and 0.15 does not.
TEST_F(TwoKnobFocusLevelTest, SolvedOnlyWithBothKnobsHomeAndTheSliderLow)
{
    // |sin(17 / 2 degrees)| = 0.148 is inside 0.15, |sin(18 / 2 degrees)| = 0.156 is not.
    const FocusCase cases[] = {
        {0.0f, 0.0f, 0.1f, true},    {360.0f, 0.0f, 0.1f, true}, {0.0f, 360.0f, 0.14f, true},
        {17.0f, -17.0f, 0.0f, true}, {18.0f, 0.0f, 0.0f, false}, {0.0f, 18.0f, 0.0f, false},
        {0.0f, 0.0f, 0.2f, false},   {0.0f, 0.0f, 0.15f, false}, {180.0f, 0.0f, 0.0f, false},
    };
    for (const FocusCase& each : cases)
    {
        Set(each.degreesA, each.degreesB, each.slider);
        EXPECT_EQ(each.solved, level->solved) << each.degreesA << " " << each.degreesB << " " << each.slider;
    }
}

TEST_F(TwoKnobFocusLevelTest, TheKnobsDriveTheEffectAndTheSliderItsMaterialEveryFrame)
{
    // With knob A at 180 degrees the effect gets 2 * |sin(90 degrees)| = 2. Knob B at 60 degrees
    // gives |sin(30 degrees)| = 0.5 with no scale set here, and the slider gives 3 * 0.25 = 0.75.
    level->scaleA = 2.0f;
    level->scaleC = 3.0f;
    Set(180.0f, 60.0f, 0.25f);
    EXPECT_FLOAT_EQ(2.0f, Property(level->effectMaterial, g_TwoKnobFocusLiterals, kFocusPropertyA));
    EXPECT_FLOAT_EQ(0.5f, Property(level->effectMaterial, g_TwoKnobFocusLiterals, kFocusPropertyB));
    EXPECT_FLOAT_EQ(0.75f, Property(level->sliderMaterial, g_TwoKnobFocusLiterals, kFocusPropertyC));

    // The values are read without a step in between, because the next frame would write the knobs'
    // values over the reset ones.
    TwoKnobFocusLevel_ResetEffect(level);
    EXPECT_FLOAT_EQ(1.0f, Property(level->effectMaterial, g_TwoKnobFocusLiterals, kFocusPropertyA));
    EXPECT_FLOAT_EQ(1.0f, Property(level->effectMaterial, g_TwoKnobFocusLiterals, kFocusPropertyB));
}

TEST_F(TwoKnobFocusLevelTest, TheCheckReactsEveryTimeAndClearsOnceWhenSolved)
{
    // |sin(45 degrees)| = 0.707 is far above the limit, so this check may only trigger the
    // reaction.
    Set(90.0f, 0.0f, 0.0f);
    TwoKnobFocusLevel_Check(level);
    EXPECT_FALSE(Cleared(20));
    EXPECT_EQ((Lines{"reaction trigger React"}), Take());

    Set(0.0f, 0.0f, 0.0f);
    TwoKnobFocusLevel_Check(level);
    // The second check comes when the level is already done: it still reacts, which is why two
    // trigger lines are expected.
    TwoKnobFocusLevel_Check(level);
    EXPECT_TRUE(level->done);
    EXPECT_EQ((Lines{"reaction trigger React", "reaction trigger React"}), Take());
    EXPECT_EQ(1, FramesUntil("event level_first_clear_Level40", 5));
}

class KnobAlphaLevelTest : public AnalogLevelTest<Game_KnobAlphaLevel>
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_KnobAlphaLevel); }
    void PrepareLevel() override
    {
        AnalogLevelTest::PrepareLevel();
        level->knobA = Knob("KnobA");
        level->knobB = Knob("KnobB");
        level->effectMaterial = NewEffectMaterial("Effect");
        level->faded = NewSprite("Faded");
        // Alpha starts at 0 and green at 0.4, so the test can tell a change of alpha alone from a
        // colour that was written anew.
        SpriteRenderer_set_color(level->faded, VuruzEngine_Color{0.2f, 0.4f, 0.6f, 0.0f});
        level->reactionAnimator = NewAnimator("reaction");
        // Starts inactive, so that the activation by a solved check can be seen.
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
    }
    void Set(float degreesA, float degreesB)
    {
        Turn(level->knobA, degreesA);
        Turn(level->knobB, degreesB);
        Step();
    }
};

TEST_F(KnobAlphaLevelTest, KnobBHalfRoundIsFullAlphaWithTheColourKept)
{
    // Knob B at 180 degrees gives |sin(90 degrees)| = 1, which becomes the sprite's alpha, and
    // knob A at 0 gives 60 * 0 = 0 for the effect.
    Set(0.0f, 180.0f);
    const VuruzEngine_Color color = SpriteRenderer_get_color(level->faded);
    EXPECT_FLOAT_EQ(1.0f, color.a);
    EXPECT_FLOAT_EQ(0.4f, color.g);
    EXPECT_FLOAT_EQ(0.0f, Property(level->effectMaterial, g_KnobAlphaLiterals, kKnobAlphaProperty));
    EXPECT_TRUE(level->solved);
}

// Each limit is tested from both sides while the other knob stands at its best position, so a
// failing case points to one knob. The factor 60 makes knob A very fine: 0.28 degrees still passes
// and 0.30 no longer does.
TEST_F(KnobAlphaLevelTest, ThresholdsOnTheScaledKnobAAndTheRawKnobB)
{
    struct Case
    {
        float degreesA;
        float degreesB;
        bool solved;
    };
    // A: 60 |sin(0.14 degrees)| = 0.147, 60 |sin(0.15 degrees)| = 0.157; B: |sin(64)| = 0.899, |sin(65)| = 0.906.
    const Case cases[] = {{0.28f, 180.0f, true}, {0.30f, 180.0f, false}, {0.0f, 130.0f, true}, {0.0f, 128.0f, false}};
    for (const Case& each : cases)
    {
        Set(each.degreesA, each.degreesB);
        EXPECT_EQ(each.solved, level->solved) << each.degreesA << " " << each.degreesB;
    }
}

TEST_F(KnobAlphaLevelTest, ACheckWhenSolvedShowsTheWinAndClearsAfterOneAndAHalfSeconds)
{
    // Knob B at 90 degrees gives |sin(45 degrees)| = 0.707, too little to solve the level, so the
    // check reacts but the win object stays hidden.
    Set(0.0f, 90.0f);
    KnobAlphaLevel_Check(level);
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    Set(0.0f, 180.0f);
    KnobAlphaLevel_Check(level);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_EQ((Lines{"reaction trigger React", "reaction trigger React"}), Take());
    // 1.5 seconds at sixteen frames a second are 24 frames.
    EXPECT_EQ(24, FramesUntil("event level_first_clear_Level40", 40));
}

class CrankDriveLevelTest : public AnalogLevelTest<Game_CrankDriveLevel>
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_CrankDriveLevel); }
    void PrepareLevel() override
    {
        AnalogLevelTest::PrepareLevel();
        level->crank = Idle<Game_ClockHandDrag>("Crank", VO2ROD_CLASS(Game_ClockHandDrag));
        GameObject& driven = NewGameObject("Driven");
        AddComponent(driven, &TypeRecords::Animator, nullptr, nullptr);
        // The native component is kept beside the wrapper because the tests read the speed from
        // it.
        animator = driven.QueryComponent<Animator>();
        level->animator = Wrapper<VuruzEngine_Animator>(*animator);
        level->tweenDriver = NewSceneTween(driven, "drive");
        // Started by hand, so that the level's pause in a frame without the crank shows as a
        // change.
        TweenAnimation_DOPlay(level->tweenDriver);
        // The step tweens sit on objects named by the level's own literals. The loop relies on the
        // three rows being neighbours and in step order, so steps[0] belongs to the first step.
        for (size_t row = kCrankStepOneTweens; row <= kCrankStepThreeTweens; ++row)
            steps.push_back(NewSceneTween(NewGameObject(g_CrankDriveLiterals.Text(row)), g_CrankDriveLiterals.Text(row)));
        level->endObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("End", false));
    }
    // The turning flag keeps its value until it is set again, so with several frames the crank
    // counts as turned in each of them.
    void Crank(bool forward, int frames = 1)
    {
        ClockHandDrag_set_Turning(level->crank, forward);
        Step(frames);
    }
    std::vector<bool> StepsPlaying() const
    {
        std::vector<bool> playing;
        for (Tweens_TweenAnimation* each : steps)
            playing.push_back(Playing(each));
        return playing;
    }
    Animator* animator = nullptr;
    std::vector<Tweens_TweenAnimation*> steps;
};

TEST_F(CrankDriveLevelTest, TheSceneRunsOnlyWhileTheCrankTurnsForward)
{
    // The driver tween was playing after the setup; one frame with a resting crank must stop it
    // and hold the animator at speed 0.
    Crank(false);
    EXPECT_EQ(0.0f, animator->GetSpeed());
    EXPECT_FALSE(Playing(level->tweenDriver));
    EXPECT_EQ(Lines{}, ToolkitSounds());

    Crank(true, 2);
    EXPECT_EQ(1.0f, animator->GetSpeed());
    EXPECT_EQ((std::vector<bool>{true, false, false}), StepsPlaying());
    // The level asks for the crank sound in every frame that the crank turns, so two frames leave
    // two lines.
    const std::string crank = std::string("play ") + g_CrankDriveLiterals.Text(kCrankSound);
    EXPECT_EQ((Lines{crank, crank}), ToolkitSounds());

    Crank(false);
    EXPECT_EQ(0.0f, animator->GetSpeed());
}

TEST_F(CrankDriveLevelTest, EachStepPlaysItsOwnTweensAndNoneAfterTheThird)
{
    // The level begins at step 1, so two calls lead to step 3 before the crank has moved. The
    // tweens of the steps passed over must not play.
    CrankDriveLevel_NextStep(level);
    CrankDriveLevel_NextStep(level);
    Crank(true);
    EXPECT_EQ((std::vector<bool>{false, false, true}), StepsPlaying());
    // This leads to step 4, which has no tweens of its own; the crank must still drive the
    // animator there.
    CrankDriveLevel_NextStep(level);
    Crank(true);
    EXPECT_EQ(4, level->step);
    EXPECT_EQ(1.0f, animator->GetSpeed());
}

TEST_F(CrankDriveLevelTest, AfterTheFinishTheAnimatorRunsWithoutTheCrank)
{
    // Empties the sounds of the setup, so that the finish sound stands alone in the next reading.
    ToolkitSounds();
    CrankDriveLevel_Finish(level);
    EXPECT_TRUE(ActiveInHierarchy(level->endObject));
    EXPECT_EQ((Lines{std::string("play ") + g_CrankDriveLiterals.Text(kCrankFinishSound)}), ToolkitSounds());
    // With the crank at rest an unfinished level would hold the animator at 0, so the speed of 1
    // below can only come from the finish.
    ClockHandDrag_set_Turning(level->crank, false);
    // 48 frames are three seconds.
    EXPECT_EQ(48, FramesUntil("event level_first_clear_Level40", 60));
    EXPECT_EQ(1.0f, animator->GetSpeed());
    // Covers the whole wait: after the finish the crank sound must not be asked for in any of
    // those frames.
    const Lines sounds = ToolkitSounds();
    EXPECT_EQ(sounds.end(), std::find(sounds.begin(), sounds.end(),
                                      std::string("play ") + g_CrankDriveLiterals.Text(kCrankSound)));
}

class TimingBarLevelTest : public AnalogLevelTest<Game_TimingBarLevel>
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TimingBarLevel); }
    void PrepareLevel() override
    {
        AnalogLevelTest::PrepareLevel();
        level->bar = NewTransform("Bar", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->windows = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector2), sizeof(VuruzEngine_Vector2), 4);
        level->markers = scripting_array_new(VO2ROD_CLASS(Game_TapReaction), sizeof(void*), 4);
        for (int32_t i = 0; i < 4; ++i)
        {
            // The windows become (2, 4), (5, 7), (8, 10) and (11, 13), with a gap of 1 between
            // neighbours, so a position lies in one window at most.
            ArrayItem<VuruzEngine_Vector2>(level->windows, i) = VuruzEngine_Vector2{2.0f + 3.0f * i, 4.0f + 3.0f * i};
            auto* marker = AddScript<Game_TapReaction>(NewGameObject("Marker"), VO2ROD_CLASS(Game_TapReaction));
            marker->animator = NewAnimator(("marker" + std::to_string(i)).c_str());
            ArrayItem<Game_TapReaction*>(level->markers, i) = marker;
        }
        level->blocker = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Blocker"), VO2ROD_CLASS(Game_EmptyComponent)));
        GameObject& end = NewGameObject("End");
        // The test of the ending reads the colour of this renderer, which it finds as a sibling of
        // the tween.
        AddComponent(end, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        level->endTween = NewSceneTween(end, "end");
    }
    float X() const { return Transform_get_localPosition(level->bar).x; }
    // A press, the bar stopped at x, and the release.
    void ReleaseAt(float x)
    {
        TimingBarLevel_Press(level);
        Step();
        // The bar is placed after the step, so the slide has no further frame in which to move it
        // away from x before the release looks at it.
        Transform_set_localPosition(level->bar, VuruzEngine_Vector3{x, 0.0f, 0.0f});
        TimingBarLevel_Release(level);
    }
};

TEST_F(TimingBarLevelTest, ThePressSlidesTheBarOutLinearlyAndTheReleaseBringsItHome)
{
    TimingBarLevel_Press(level);
    Step(17);
    // 16 frames of the 5 s run: the first tick starts the tween.
    EXPECT_NEAR(kTimingBarEndX / 5.0f, X(), 0.01f);
    // A second press on the way out does not restart the slide. The next frame adds another
    // sixteenth of a second, so the bar stands at 17/16 of the distance it had after one second.
    TimingBarLevel_Press(level);
    Step();
    EXPECT_NEAR(kTimingBarEndX / 5.0f * 17.0f / 16.0f, X(), 0.01f);
    TimingBarLevel_Release(level);
    EXPECT_FALSE(level->moving);
    // Released at 2.8, inside the first window.
    EXPECT_EQ(1, level->windowIndex);
    // Twenty frames, 1.25 seconds, are enough for the way home.
    Step(20);
    EXPECT_EQ(0.0f, X());
}

TEST_F(TimingBarLevelTest, OnlyAReleaseStrictlyInsideTheCurrentWindowCounts)
{
    // The cases run in order on one level, so each depends on the hits before it. 2 and 4 are the
    // edges of the first window, and 5.5 lies in the second window while the first is still
    // current. The first 3 is a hit; the second 3 misses because (5, 7) is now current. 5 is an
    // edge again, and 6.9 is the second hit.
    const struct
    {
        float x;
        int32_t window;
    } cases[] = {{2.0f, 0}, {4.0f, 0}, {5.5f, 0}, {3.0f, 1}, {3.0f, 1}, {5.0f, 1}, {6.9f, 2}};
    for (const auto& each : cases)
    {
        ReleaseAt(each.x);
        EXPECT_EQ(each.window, level->windowIndex) << each.x;
    }
    // Two hits make two sounds; a missed release stays silent.
    EXPECT_EQ(Lines(2, "play creature_tap"), Sounds());
}

TEST_F(TimingBarLevelTest, TheFourthWindowEndsTheGameAndTheWayHomeShowsTheEnd)
{
    // Releases at 3, 6, 9 and 12, the middle of each window in turn.
    for (int32_t i = 0; i < 4; ++i)
        ReleaseAt(3.0f + 3.0f * i);
    EXPECT_TRUE(level->done);
    EXPECT_FALSE(Behaviour_get_enabled(level->blocker));
    EXPECT_EQ((Lines{"play creature_tap", "play creature_tap", "play creature_tap", "play creature_tap"}), Sounds());
    // The end tween waits for the bar's last run and must not play at the release itself.
    EXPECT_FALSE(Playing(level->endTween));
    Step(20);
    EXPECT_TRUE(Playing(level->endTween));
    // After the last window the bar comes to rest at its far end, not at 0 as after an earlier
    // release.
    EXPECT_FLOAT_EQ(kTimingBarEndX, X());
    auto* view = static_cast<VuruzEngine_SpriteRenderer*>(SiblingOf(level->endTween, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    const VuruzEngine_Color color = SpriteRenderer_get_color(view);
    EXPECT_EQ(0.0f, color.a);
    EXPECT_EQ(1.0f, color.r);

    // Done, a press no longer moves the bar.
    TimingBarLevel_Press(level);
    EXPECT_FALSE(level->moving);
}

class PullApartLevelTest : public AnalogLevelTest<Game_PullApartLevel>
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_PullApartLevel); }
    void PrepareLevel() override
    {
        AnalogLevelTest::PrepareLevel();
        level->objectA = NewTransform("A", VuruzEngine_Vector3{-1.0f, 2.0f, 0.5f});
        level->objectB = NewTransform("B", VuruzEngine_Vector3{1.0f, -2.0f, 0.5f});
        // A may move in x between -5 and 0 and B between 0 and 5. The level clears when A is below
        // -3 and B is above 3, so both thresholds lie inside the allowed ranges and can be passed
        // by dragging.
        level->lowerA = -5.0f;
        level->upperA = 0.0f;
        level->lowerB = 0.0f;
        level->upperB = 5.0f;
        level->thresholdA = -3.0f;
        level->thresholdB = 3.0f;
        level->disabledOnClear = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Behaviour), sizeof(void*), 1);
        ArrayItem<VuruzEngine_Behaviour*>(level->disabledOnClear, 0) = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Drag"), VO2ROD_CLASS(Game_EmptyComponent)));
    }
    void Place(float a, float b)
    {
        Transform_set_position(level->objectA, VuruzEngine_Vector3{a, 2.0f, 0.5f});
        Transform_set_position(level->objectB, VuruzEngine_Vector3{b, -2.0f, 0.5f});
    }
    VuruzEngine_Behaviour* Drag() const { return ArrayItem<VuruzEngine_Behaviour*>(level->disabledOnClear, 0); }
};

TEST_F(PullApartLevelTest, DraggedPastTheLimitsTheObjectsStayAtTheLimits)
{
    // In each placement at least one object stays short of its threshold (B at 2, then both at 0,
    // then A at -1), so the limits are tested without the level clearing. Only x is limited; y and
    // z must come through unchanged.
    Place(-9.0f, 2.0f);
    Step();
    VuruzEngine_Vector3 a = Transform_get_position(level->objectA);
    EXPECT_EQ(-5.0f, a.x);
    EXPECT_EQ(2.0f, a.y);
    EXPECT_EQ(0.5f, a.z);
    Place(3.0f, -4.0f);
    Step();
    EXPECT_EQ(0.0f, Transform_get_position(level->objectA).x);
    EXPECT_EQ(0.0f, Transform_get_position(level->objectB).x);
    Place(-1.0f, 9.0f);
    Step();
    EXPECT_EQ(5.0f, Transform_get_position(level->objectB).x);
    EXPECT_FALSE(level->done);
}

TEST_F(PullApartLevelTest, TheThresholdsAreStrict)
{
    // One object stands exactly on its threshold while the other is well past its own, and then
    // the roles change. Equality must not count for either of them.
    Place(-3.0f, 4.0f);
    EXPECT_FALSE(Cleared(3));
    Place(-4.0f, 3.0f);
    EXPECT_FALSE(Cleared(3));
    EXPECT_TRUE(Behaviour_get_enabled(Drag()));
}

TEST_F(PullApartLevelTest, ApartTheLevelClearsOnceAndDisablesTheDragsOnce)
{
    Place(-4.0f, 4.0f);
    EXPECT_EQ(2, FramesUntil("event level_first_clear_Level40", 10));
    EXPECT_TRUE(level->done);
    EXPECT_FALSE(Behaviour_get_enabled(Drag()));
    // The condition still holds; nothing is done again.
    Behaviour_set_enabled(Drag(), true);
    // Were the clear handled again in these frames, it would switch off the drag that was just
    // enabled by hand.
    EXPECT_FALSE(Cleared(20));
    EXPECT_TRUE(Behaviour_get_enabled(Drag()));
}
} // namespace
