#include <gtest/gtest.h>
#include <cmath>
#include "Game/ClockHandDrag.h"
#include "Game/DragToTarget.h"
#include "Game/HeightGauge.h"
#include "Game/RubReveal.h"
#include "Game/SnapWhenNear.h"
#include "Game/StirAndReveal.h"
#include "Game/TiltPour.h"
#include "Platform/Tweens/Tween.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "Tests/Game/TouchSceneFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
class ClockHandTest : public TouchSceneFixture
{
protected:
    void SetUp() override
    {
        TouchSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto wrap = [](GameObject& gameObject) {
            return reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(gameObject.QueryComponent<Transform>()));
        };
        pivot = wrap(NewGameObject("Pivot"));
        slowHand = wrap(NewGameObject("Slow"));
        GameObject& handle = NewGameObject("Handle");
        handleObject = &handle;
        clock = AddScript<Game_ClockHandDrag>(handle, VO2ROD_CLASS(Game_ClockHandDrag));
        clock->pivot = pivot;
        clock->slowHand = slowHand;
        clock->turned = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("turned"));
        handleTransform = wrap(handle);
        Step();
        ClockHandDrag_OnMouseDown(clock);
    }
    // One drag frame with the pointer at the world point.
    void DragTo(float x, float y)
    {
        const Vector3f screen = ScreenOf(Vector3f(x, y, 0.0f));
        m_Input->Get()->SetMousePosition(screen.x, screen.y);
        ClockHandDrag_DragTurn(clock);
    }
    float PivotZ() { return Transform_get_eulerAngles(pivot).z; }
    float SlowZ() { return Transform_get_eulerAngles(slowHand).z; }

    Game_ClockHandDrag* clock = nullptr;
    VuruzEngine_Transform* pivot = nullptr;
    VuruzEngine_Transform* slowHand = nullptr;
    VuruzEngine_Transform* handleTransform = nullptr;
    GameObject* handleObject = nullptr;
};

// The first drag frame measures from where the handle then points: a step of 0, nothing moves. A
// clockwise step of 45 turns the pivot and the slow hand by a twelfth of it and raises turned.
TEST_F(ClockHandTest, AClockwiseStepTurnsBothHandsAndAZeroStepNothing)
{
    DragTo(-3.0f, 0.0f);
    EXPECT_EQ(0.0f, clock->step);
    EXPECT_FALSE(clock->turning);
    EXPECT_EQ(0.0f, PivotZ());
    EXPECT_TRUE(TakeRecord().empty());

    DragTo(-3.0f, 3.0f);
    EXPECT_NEAR(-45.0f, clock->step, 1e-3f);
    EXPECT_TRUE(ClockHandDrag_get_Turning(clock));
    EXPECT_NEAR(315.0f, PivotZ(), 1e-3f);
    EXPECT_NEAR(360.0f - 45.0f / 12.0f, SlowZ(), 1e-3f);
    EXPECT_EQ(std::vector<std::string>{"turned"}, TakeRecord());

    DragTo(-3.0f, 3.0f);
    EXPECT_EQ(0.0f, clock->step);
    EXPECT_NEAR(315.0f, PivotZ(), 1e-3f);
    EXPECT_TRUE(TakeRecord().empty());

    // The release puts the handle back onto the pivot.
    ClockHandDrag_OnMouseUp(clock);
    EXPECT_FALSE(clock->turning);
    EXPECT_NEAR(315.0f, Transform_get_eulerAngles(handleTransform).z, 1e-3f);
}

// The mouse dispatcher turns the crank only through its message names.
TEST_F(ClockHandTest, TheMouseDispatchersMessagesTurnTheHandle)
{
    auto dragTo = [this](float x, float y)
    {
        const Vector3f screen = ScreenOf(Vector3f(x, y, 0.0f));
        m_Input->Get()->SetMousePosition(screen.x, screen.y);
        EXPECT_TRUE(Scripting::SendScriptingMessage(*handleObject, PointerMessages::kDragged, nullptr));
    };
    EXPECT_TRUE(Scripting::SendScriptingMessage(*handleObject, PointerMessages::kPressed, nullptr));
    dragTo(-3.0f, 0.0f);
    dragTo(-3.0f, 3.0f);
    EXPECT_TRUE(clock->turning);
    EXPECT_NEAR(315.0f, PivotZ(), 1e-3f);
    EXPECT_TRUE(Scripting::SendScriptingMessage(*handleObject, PointerMessages::kReleased, nullptr));
    EXPECT_FALSE(clock->turning);
}

// A step of exactly -150 turns the pivot but is not a turn; past the 0/360 seam nothing moves.
TEST_F(ClockHandTest, AStepOfMinus150TurnsSilentlyAndTheSeamMovesNothing)
{
    DragTo(0.0f, -3.0f);
    ASSERT_EQ(180.0f, Transform_get_eulerAngles(handleTransform).z);
    clock->lastAngle = 330.0f;
    DragTo(0.0f, -3.0f);
    EXPECT_EQ(-150.0f, clock->step);
    EXPECT_FALSE(clock->turning);
    EXPECT_NEAR(210.0f, PivotZ(), 1e-3f);
    EXPECT_NEAR(360.0f - 12.5f, SlowZ(), 1e-3f);
    EXPECT_TRUE(TakeRecord().empty());

    // Clockwise across the top: from about 10 to about 350 degrees, a step near +340.
    DragTo(-0.5f, 3.0f);
    const float pivotBefore = PivotZ();
    const float slowBefore = SlowZ();
    DragTo(0.5f, 3.0f);
    EXPECT_GT(clock->step, 300.0f);
    DragTo(-0.5f, 3.0f);
    EXPECT_LT(clock->step, -300.0f);
    EXPECT_EQ(pivotBefore, PivotZ());
    EXPECT_EQ(slowBefore, SlowZ());
    EXPECT_TRUE(TakeRecord().empty());
}

class TurnAndTiltTest : public PieceSceneFixture
{
protected:
    VuruzEngine_Color ColorOf(VuruzEngine_SpriteRenderer* sprite) { return SpriteRenderer_get_color(sprite); }
};

// The first picture fades in with the stirring; at full alpha the second one starts from clear and
// stops at its own limit; only a return home after that tells the level. The sound starts once in
// the zone and stops with a fade above it.
TEST_F(TurnAndTiltTest, StirringRevealsBothPicturesAndTheLevelHearsOnTheWayHome)
{
        VuruzEngine_SpriteRenderer* first = NewSprite("First");
    VuruzEngine_SpriteRenderer* second = NewSprite("Second");
    SpriteRenderer_set_color(first, VuruzEngine_Color{0.2f, 0.4f, 0.6f, 0.0f});
    GameObject& toolObject = NewGameObject("Spoon");
    auto* stir = AddScript<Game_StirAndReveal>(toolObject, VO2ROD_CLASS(Game_StirAndReveal));
    stir->level = &m_Main->base;
    stir->firstSprite = first;
    stir->secondSprite = second;
    VuruzEngine_Transform* tool = TransformOf(stir);
    Transform_set_position(tool, VuruzEngine_Vector3{1.0f, 2.0f, 0.0f});
    Step();
    EXPECT_EQ(first, stir->currentSprite);

    Transform_set_position(tool, VuruzEngine_Vector3{1.0f, -3.0f, 0.0f});
    Step();
    EXPECT_EQ(std::vector<std::string>{"play stir"}, ToolkitSounds());
    EXPECT_EQ(0.0f, stir->alpha);

    SetAxis(kStirAxis, 127.5f);
    StirAndReveal_Update(stir);
    EXPECT_EQ(0.5f, ColorOf(first).a);
    EXPECT_EQ(0.2f, ColorOf(first).r);
    EXPECT_NEAR(std::fmod(127.5f * 7.0f, 360.0f), Transform_get_eulerAngles(tool).z, 1e-2f);
    StirAndReveal_Update(stir);
    EXPECT_EQ(1.0f, ColorOf(first).a);
    EXPECT_EQ(second, stir->currentSprite);
    EXPECT_EQ(1, stir->stage);
    EXPECT_EQ(0.0f, stir->alpha);
    StirAndReveal_ReturnHome(stir);
    EXPECT_TRUE(MainCalls().empty());

    SetAxis(kStirAxis, 178.5f);
    StirAndReveal_Update(stir);
    EXPECT_EQ(0.7f, ColorOf(second).a);
    EXPECT_TRUE(stir->finished);
    EXPECT_EQ(2, stir->stage);
    SetAxis(kStirAxis, 0.0f);
    EXPECT_TRUE(ToolkitSounds().empty());

    Transform_set_position(tool, VuruzEngine_Vector3{1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(std::vector<std::string>{"stop stir 0.5"}, ToolkitSounds());
    StirAndReveal_ReturnHome(stir);
    StirAndReveal_ReturnHome(stir);
    EXPECT_EQ((std::vector<std::string>{"StirDone", "StirDone"}), MainCalls());
    Step(16);
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 0.0f}), Transform_get_position(tool));
}

// Both axes rub the picture in; the level is told once, however long the rubbing goes on.
TEST_F(TurnAndTiltTest, RubbingTellsTheLevelOnceAtTheDoneAlpha)
{
        auto* rub = AddScript<Game_RubReveal>(NewGameObject("Cloth"), VO2ROD_CLASS(Game_RubReveal));
    rub->level = &m_Main->base;
    rub->picture = NewSprite("Picture");
    Transform_set_position(TransformOf(rub), VuruzEngine_Vector3{0.0f, -4.0f, 0.0f});
    SetAxis(kStirAxis, 51.0f);
    SetAxis(kRubVerticalAxis, -76.5f);
    RubReveal_Update(rub);
    EXPECT_NEAR(0.5f, SpriteRenderer_get_color(rub->picture).a, 1e-6f);
    EXPECT_EQ(1.0f, SpriteRenderer_get_color(rub->picture).g);
    EXPECT_TRUE(MainCalls().empty());
    RubReveal_Update(rub);
    RubReveal_Update(rub);
    SetAxis(kStirAxis, 0.0f);
    SetAxis(kRubVerticalAxis, 0.0f);
    EXPECT_EQ(std::vector<std::string>{"RubDone"}, MainCalls());
    EXPECT_EQ(std::vector<std::string>{"play stir"}, ToolkitSounds());
}

class TiltPourTest : public TurnAndTiltTest
{
protected:
    void SetUp() override
    {
        TurnAndTiltTest::SetUp();
        if (HasFatalFailure())
            return;
        stream = &NewGameObject("Stream");
        pour = NewSceneTween(*stream, kTiltPourId);
        GameObject& vesselObject = NewGameObject("Jug");
        tilt = AddScript<Game_TiltPour>(vesselObject, VO2ROD_CLASS(Game_TiltPour));
        tilt->pourAnimation = pour;
        tilt->minAngle = 10.0f;
        tilt->maxAngle = 40.0f;
        vessel = TransformOf(tilt);
        Transform_set_position(vessel, VuruzEngine_Vector3{0.0f, -3.0f, 0.0f});
        Transform_set_eulerAngles(vessel, VuruzEngine_Vector3{0.0f, 0.0f, 30.0f});
        Step();
    }
    GameObject* stream = nullptr;
    Tweens_TweenAnimation* pour = nullptr;
    Game_TiltPour* tilt = nullptr;
    VuruzEngine_Transform* vessel = nullptr;
};

// Tilting plays the pour; pressed against the limit the angle no longer changes and the pour pauses.
// The tilt sound starts on each change of the axis value only.
TEST_F(TiltPourTest, HeldAgainstALimitThePourPauses)
{
    SetAxis(kStirAxis, 1.0f);
    TiltPour_Update(tilt);
    EXPECT_NEAR(37.0f, Transform_get_eulerAngles(vessel).z, 1e-4f);
    EXPECT_TRUE(Playing(pour));
    TiltPour_Update(tilt);
    EXPECT_NEAR(40.0f, Transform_get_eulerAngles(vessel).z, 1e-4f);
    EXPECT_TRUE(Playing(pour));
    TiltPour_Update(tilt);
    EXPECT_NEAR(40.0f, Transform_get_eulerAngles(vessel).z, 1e-4f);
    EXPECT_FALSE(Playing(pour));
    EXPECT_EQ(std::vector<std::string>{"play tilt"}, ToolkitSounds());
    SetAxis(kStirAxis, -1.0f);
    TiltPour_Update(tilt);
    EXPECT_NEAR(33.0f, Transform_get_eulerAngles(vessel).z, 1e-4f);
    EXPECT_TRUE(Playing(pour));
    EXPECT_EQ(std::vector<std::string>{"play tilt"}, ToolkitSounds());
    SetAxis(kStirAxis, 0.0f);
    // Above the line the pour pauses whatever the angle.
    Transform_set_position(vessel, VuruzEngine_Vector3{0.0f, 1.0f, 0.0f});
    TiltPour_Update(tilt);
    EXPECT_FALSE(Playing(pour));
}

// After the pour every return home shows the finish again; before it the way home only moves.
TEST_F(TiltPourTest, EveryReturnAfterThePourReplaysTheFinish)
{
    GameObject& finish = NewGameObject("Finish", false);
    GameObject& pourEnd = NewGameObject("PourEnd", false);
    GameObject& confetti = NewGameObject("Confetti");
    Tweens_TweenAnimation* finishA = NewSceneTween(confetti, kTiltFinishId);
    Tweens_TweenAnimation* finishB = NewSceneTween(confetti, kTiltFinishId);
    tilt->finishObject = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&finish));
    tilt->pourEndObject = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&pourEnd));
    tilt->finishAnimationA = finishA;
    tilt->finishAnimationB = finishB;
    tilt->home = VuruzEngine_Vector3{4.0f, 4.0f, 0.0f};
    TiltPour_ReturnHome(tilt);
    EXPECT_FALSE(finish.IsActive());
    EXPECT_FALSE(Playing(finishA));
    Step(16);
    EXPECT_EQ((VuruzEngine_Vector3{4.0f, 4.0f, 0.0f}), Transform_get_position(vessel));
    EXPECT_NEAR(270.0f, Transform_get_eulerAngles(vessel).z, 1e-3f);

    TiltPour_FinishPour(tilt);
    EXPECT_FALSE(stream->IsActive());
    EXPECT_TRUE(pourEnd.IsActive());
    EXPECT_EQ(std::vector<std::string>{"play pourDone"}, ToolkitSounds());
    TiltPour_ReturnHome(tilt);
    EXPECT_TRUE(finish.IsActive());
    EXPECT_TRUE(Playing(finishA));
    EXPECT_TRUE(Playing(finishB));
    TweenAnimation_DOPause(finishA);
    finish.SetActive(false);
    TiltPour_ReturnHome(tilt);
    EXPECT_TRUE(finish.IsActive());
    EXPECT_TRUE(Playing(finishA));
}

struct GaugeCase
{
    float top;
    float bottom;
    float startY;
    float movedY;
    float startValue;
    float movedValue;
};

// value = |y / (top - bottom) x 2|, measured at start and whenever the handle moves; a range of zero
// follows the float division.
TEST_F(TurnAndTiltTest, TheGaugeMeasuresOnEveryMoveAndAZeroRangeFollowsTheFloats)
{
    const float inf = INFINITY;
    const GaugeCase cases[] = {{4.0f, 0.0f, 1.0f, -2.0f, 0.5f, 1.0f}, {3.0f, 3.0f, 1.0f, 0.0f, inf, NAN}};
    for (const GaugeCase& c : cases)
    {
        SCOPED_TRACE(c.top - c.bottom);
        auto* gauge = AddScript<Game_HeightGauge>(NewGameObject("Handle"), VO2ROD_CLASS(Game_HeightGauge));
        gauge->top = c.top;
        gauge->bottom = c.bottom;
        VuruzEngine_Transform* handle = TransformOf(gauge);
        Transform_set_position(handle, VuruzEngine_Vector3{0.0f, c.startY, 0.0f});
        Step();
        EXPECT_EQ(c.startValue, HeightGauge_get_Value(gauge));
        Transform_set_position(handle, VuruzEngine_Vector3{5.0f, c.movedY, 0.0f});
        Step();
        if (std::isnan(c.movedValue))
            EXPECT_TRUE(std::isnan(HeightGauge_get_Value(gauge)));
        else
            EXPECT_EQ(c.movedValue, HeightGauge_get_Value(gauge));
        HeightGauge_set_Value(gauge, 9.0f);
        Step();
        EXPECT_EQ(9.0f, HeightGauge_get_Value(gauge)) << "no move, no measure";
    }
}

// Within the radius the piece lands on its place and stops dragging; the check never ends, so its
// animation starts over every frame and never gets past one frame's time.
TEST_F(TurnAndTiltTest, ASnappedPieceRestartsItsAnimationEveryFrame)
{
    GameObject& pieceObject = NewGameObject("Piece");
    auto* snap = AddScript<Game_SnapWhenNear>(pieceObject, VO2ROD_CLASS(Game_SnapWhenNear));
    snap->dragger = AddScript<Game_DragToTarget>(pieceObject, VO2ROD_CLASS(Game_DragToTarget));
    snap->snapAnimation = NewSceneTween(NewGameObject("Glow"), "snap");
    snap->place = NewTransform("Place", VuruzEngine_Vector3{2.0f, 2.0f, 1.0f});
    snap->radius = 1.0f;
    VuruzEngine_Transform* piece = TransformOf(snap);
    Transform_set_position(piece, VuruzEngine_Vector3{2.0f, 3.0f, 0.0f});
    Step();
    EXPECT_FALSE(Playing(snap->snapAnimation));
    EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(snap->dragger)));

    Transform_set_position(piece, VuruzEngine_Vector3{2.5f, 2.5f, 0.0f});
    Step(16);
    EXPECT_EQ((VuruzEngine_Vector3{2.0f, 2.0f, 1.0f}), Transform_get_position(piece));
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(snap->dragger)));
    EXPECT_TRUE(Playing(snap->snapAnimation));
    EXPECT_EQ(1.0f / 16.0f, TweenAnimation_GetTween(snap->snapAnimation)->Elapsed());
}

// An unset picture is a scene fault: the frame's call logs one null reference and the next frames run.
TEST_F(TurnAndTiltTest, AnUnsetPictureLogsOneNullReferencePerCallAndTheFramesGoOn)
{
    auto* stir = AddScript<Game_StirAndReveal>(NewGameObject("Spoon"), VO2ROD_CLASS(Game_StirAndReveal));
    Transform_set_position(TransformOf(stir), VuruzEngine_Vector3{0.0f, -3.0f, 0.0f});
    CapturedLogRecords log;
    Step();
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("NullReferenceException"));
    // The failing Update stopped before the sound; every frame fails the same way and no more.
    Step(2);
    EXPECT_EQ(3u, log.Records().size());
    EXPECT_TRUE(ToolkitSounds().empty());
}
} // namespace
