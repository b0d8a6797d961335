/*
 * Sends touches through the touch table to a scene with a swipe detector, a dispatcher and box
 * targets, and checks which handlers are called. A target's events and sound write to one shared
 * record; Frame feeds a touch, runs one frame and returns what was recorded, so an expectation
 * lists the calls in order. A swipe blocks the plain handlers, while the ones that ignore the
 * block still run.
 */
#include <gtest/gtest.h>
#include "Game/SwipeDetector.h"
#include "Game/TouchDispatcher.h"
#include "Game/TouchTarget.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Game/TouchSceneFixture.h"

namespace
{
typedef std::vector<std::string> Record;

// Fingers are told apart by the addresses of these objects, not by their values.
const int s_FirstFinger = 0;
const int s_SecondFinger = 1;

class TouchDispatcherTest : public TouchSceneFixture
{
protected:
    void SetUp() override
    {
        TouchSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The detector runs first, so a stroke that ends this frame already blocks it.
        AddScript<Game_SwipeDetector>(NewGameObject("Swipes"), VO2ROD_CLASS(Game_SwipeDetector));
        AddScript<Game_TouchDispatcher>(NewGameObject("Dispatcher"), VO2ROD_CLASS(Game_TouchDispatcher));
    }

    // A box with a target whose four events and sound are recorded; one frame runs its start.
    GameObject& NewTarget(const Vector3f& position)
    {
        GameObject& box = NewBox("Target", position);
        auto* target = AddScript<Game_TouchTarget>(box, VO2ROD_CLASS(Game_TouchTarget));
        target->sound = scripting_string_new("tap");
        target->pressed = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("pressed"));
        target->pressedIgnoringBlock = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("pressed-any"));
        target->released = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("released"));
        target->releasedIgnoringBlock = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("released-any"));
        // After this frame the box is on kTouchTargetLayer, so a test that wants another layer has
        // to set it afterwards.
        Step();
        return box;
    }
    // Several fingers share a frame when Touch is called first: Step commits the touches queued so
    // far together.
    Record Frame(const void* finger, int32_t phase, const Vector3f& world)
    {
        Touch(finger, phase, ScreenOf(world));
        Step();
        return TakeRecord();
    }
};

TEST_F(TouchDispatcherTest, ATapOnATargetCallsBothPressedHandlersInItsFirstFrameAndBothReleasedOnesAtItsEnd)
{
    GameObject& box = NewTarget(Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(kTouchTargetLayer, static_cast<int32_t>(box.GetLayer()));
    // Off centre but inside: the box is 2 by 2 around (1, 1) and covers 0 to 2 on both axes.
    const Vector3f over(1.5f, 0.5f, 0.0f);
    EXPECT_EQ((Record{"sound tap", "pressed", "sound tap", "pressed-any"}), Frame(&s_FirstFinger, kTouchBegan, over));
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchStationary, over));
    EXPECT_EQ((Record{"released", "released-any"}), Frame(&s_FirstFinger, kTouchEnded, over));
}

struct MissCase
{
    const char* what;
    uint32_t layer; // the target's layer after its start
    float depth;    // the target's z; the ray starts at the near plane, z = -9.5
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const MissCase& c, std::ostream* os)
{
    *os << c.what;
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in.
class TouchDispatcherMissTest : public TouchDispatcherTest, public ::testing::WithParamInterface<MissCase>
{
};

TEST_P(TouchDispatcherMissTest, NothingIsCalled)
{
    const MissCase& c = GetParam();
    GameObject& box = NewTarget(Vector3f(0.0f, 0.0f, c.depth));
    box.SetLayer(c.layer);
    // The touch points straight at the box, so only the layer or the depth can make it miss.
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchBegan, Vector3f(0.0f, 0.0f, 0.0f))) << c.what;
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchEnded, Vector3f(0.0f, 0.0f, 0.0f))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Misses, TouchDispatcherMissTest,
                         ::testing::Values(MissCase{"on the default layer", 0, 0.0f},
                                           MissCase{"21 units along the ray", kTouchTargetLayer, 11.5f}));

TEST_F(TouchDispatcherTest, NineteenUnitsAlongTheRayIsStillHit)
{
    // 9.5 - (-9.5) = 19 units, against 21 in the miss case, so the reach ends somewhere between
    // the two.
    NewTarget(Vector3f(0.0f, 0.0f, 9.5f));
    EXPECT_EQ(4u, Frame(&s_FirstFinger, kTouchBegan, Vector3f(0.0f, 0.0f, 0.0f)).size());
}

TEST_F(TouchDispatcherTest, ASecondFingerBeginningOverATargetStartsNothing)
{
    NewTarget(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f away(-4.0f, -4.0f, 0.0f);
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchBegan, away));
    // The first finger is reported again so that it is still down when the second one begins.
    Touch(&s_FirstFinger, kTouchStationary, ScreenOf(away));
    EXPECT_EQ(Record{}, Frame(&s_SecondFinger, kTouchBegan, Vector3f(0.0f, 0.0f, 0.0f)));
    Touch(&s_FirstFinger, kTouchStationary, ScreenOf(away));
    EXPECT_EQ(Record{}, Frame(&s_SecondFinger, kTouchEnded, Vector3f(0.0f, 0.0f, 0.0f)));
}

TEST_F(TouchDispatcherTest, ASwipeEndingOverATargetCallsOnlyTheReleasedHandlerThatIgnoresTheBlock)
{
    NewTarget(Vector3f(0.0f, 0.0f, 0.0f));
    // The box covers -1 to 1, so the touch begins and moves outside it and is over it only as it
    // ends.
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchBegan, Vector3f(-4.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Record{}, Frame(&s_FirstFinger, kTouchMoved, Vector3f(-2.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Record{"released-any"}, Frame(&s_FirstFinger, kTouchEnded, Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(kSwipeRight, SwipeDetector_get_LastSwipe());
    // The block lasts until the next finished touch: a tap now reaches only the ignoring pair.
    EXPECT_EQ((Record{"sound tap", "pressed-any"}), Frame(&s_FirstFinger, kTouchBegan, Vector3f(0.0f, 0.0f, 0.0f)));
    // It ends where it began: the detector lifts the block before the dispatcher asks.
    EXPECT_EQ((Record{"released", "released-any"}), Frame(&s_FirstFinger, kTouchEnded, Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(kSwipeNone, SwipeDetector_get_LastSwipe());
    EXPECT_EQ(4u, Frame(&s_FirstFinger, kTouchBegan, Vector3f(0.0f, 0.0f, 0.0f)).size());
}
} // namespace
