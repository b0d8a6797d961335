/*
 * Feeds touches and a mouse to the standalone module one frame at a time and compares the pointer
 * events that the targets record. A test first places its targets, then queues touches, calls Step
 * and drains the recorded strings, so a comparison covers what happened since the last drain. The
 * address of a local variable ties the touches of one finger together across frames. Two tests
 * swap the module's input through its override, for states that the touch table doesn't give them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Tests/UI/EventSystems/EventSystemsFixture.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Events;
// A gap of 100 units separates the two areas, so x = 50 hits only the left one, x = 250 only the
// right one, and x = 500 neither.
constexpr VuruzEngine_Rect kLeft{0.0f, 0.0f, 100.0f, 100.0f};
constexpr VuruzEngine_Rect kRight{200.0f, 0.0f, 100.0f, 100.0f};

class PointerEventsTest : public EventSystemsFixture
{
};

TEST_F(PointerEventsTest, ATapEntersPressesReleasesClicksAndExitsInOrder)
{
    Target("Button", kLeft);
    int finger;
    Touch(&finger, kTouchBegan, 50.0f, 50.0f);
    Touch(&finger, kTouchEnded, 50.0f, 50.0f);
    // The touch table reports the tap as began in this frame and ended in the next.
    Step();
    EXPECT_EQ(Events({"Button:enter", "Button:down"}), TakeEvents());
    Step();
    EXPECT_EQ(Events({"Button:up", "Button:click", "Button:exit"}), TakeEvents());
    // The pointer is gone with its release.
    EXPECT_FALSE(UIInputModule::IsPointerOverGameObject(&m_Module->base.base, 0));
}

// The touch table would report such a tap as began first, so the touch comes from a scripted input
// instead. The panel has a recorder but no rectangle, so its enter can only reach it through its
// child.
TEST_F(PointerEventsTest, ATouchFirstSeenEndedIsPressedAndReleasedInOneFrame)
{
    GameObject& parent = NewGameObject("Panel");
    GameObject& button = Target("Button", kLeft);
    Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(button.GetTransformPtr())),
                        reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(parent.GetTransformPtr())));
    Load(parent, VO2ROD_CLASS(UITests_Recorder));
    auto* scripted = AddScript<UITests_ScriptedTouchInput>(*m_SystemObject, VO2ROD_CLASS(UITests_ScriptedTouchInput));
    BaseInputModule_set_inputOverride(&m_Module->base.base, &scripted->base);
    VuruzEngine_Touch tap{};
    tap.m_FingerId = 3;
    tap.m_Position = VuruzEngine_Vector2{50.0f, 50.0f};
    tap.m_Phase = kTouchEnded;
    UITestScriptedTouches().push_back(tap);
    Step();
    // The parent is entered too; the release's exit goes up only to the first object that handles it.
    EXPECT_EQ(Events({"Button:enter", "Panel:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}),
              TakeEvents());
    EXPECT_FALSE(UIInputModule::IsPointerOverGameObject(&m_Module->base.base, 3));
}

// The release lies inside the right rectangle, yet that target records nothing: no enter, no up
// and no click.
TEST_F(PointerEventsTest, ReleasingOverAnotherTargetSendsUpToThePressedOneAndNoClick)
{
    Target("Left", kLeft);
    Target("Right", kRight);
    int finger;
    Touch(&finger, kTouchBegan, 50.0f, 50.0f);
    Step();
    EXPECT_EQ(Events({"Left:enter", "Left:down"}), TakeEvents());
    Touch(&finger, kTouchEnded, 250.0f, 50.0f);
    Step();
    EXPECT_EQ(Events({"Left:up", "Left:exit"}), TakeEvents());
}

// The press is at x = 50. At 59 the finger has moved 9 units and nothing is recorded; at 60 it has
// moved 10, which is enough, and the first drag event comes in the same frame as the begin.
TEST_F(PointerEventsTest, AMoveOfTheDragThresholdStartsTheDragInThatFrame)
{
    Target("Handle", VuruzEngine_Rect{0.0f, 0.0f, 300.0f, 100.0f});
    int finger;
    Touch(&finger, kTouchBegan, 50.0f, 50.0f);
    Step();
    TakeEvents();
    Touch(&finger, kTouchMoved, 59.0f, 50.0f);
    Step();
    EXPECT_EQ(Events(), TakeEvents());
    Touch(&finger, kTouchMoved, 60.0f, 50.0f);
    Step();
    EXPECT_EQ(Events({"Handle:begin-drag", "Handle:drag"}), TakeEvents());
}

TEST_F(PointerEventsTest, WithTouchesPresentTheMouseIsNotProcessed)
{
    Target("UnderMouse", kRight);
    VuruzEngine_EventSystems_BaseInput* mouse = &reinterpret_cast<UITests_MouseInput*>(
        AddScript<UITests_MouseInput>(*m_SystemObject, VO2ROD_CLASS(UITests_MouseInput)))->base;
    BaseInputModule_set_inputOverride(&m_Module->base.base, mouse);
    m_Input->Get()->SetMousePosition(250.0f, 50.0f);
    int finger;
    // This point misses the target, so an enter recorded in this frame could only come from the
    // mouse.
    Touch(&finger, kTouchBegan, 500.0f, 500.0f);
    Step();
    EXPECT_EQ(Events(), TakeEvents());
    EXPECT_FALSE(UIInputModule::IsPointerOverGameObject(&m_Module->base.base, kMouseLeftId));
    // Once the touch has gone, the same mouse hovers the target.
    Touch(&finger, kTouchEnded, 500.0f, 500.0f);
    // The first frame handles the ended touch; the mouse gets its turn in a frame without touches.
    Step();
    Step();
    EXPECT_EQ(Events({"UnderMouse:enter"}), TakeEvents());
    EXPECT_TRUE(UIInputModule::IsPointerOverGameObject(&m_Module->base.base, kMouseLeftId));
}

TEST_F(PointerEventsTest, APositionThatIsNotFiniteHitsNothingAndNeverDrags)
{
    // A negative width hits at any position, so the rectangle itself can't be what turns the bad
    // positions away.
    Target("Everywhere", VuruzEngine_Rect{0.0f, 0.0f, -1.0f, -1.0f});
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float bad : cases)
    {
        int finger;
        Touch(&finger, kTouchBegan, 50.0f, 50.0f);
        Step();
        EXPECT_EQ(Events({"Everywhere:enter", "Everywhere:down"}), TakeEvents());
        // Infinity is further than any threshold, while a comparison with NaN is false; neither
        // may start a drag.
        Touch(&finger, kTouchMoved, bad, 50.0f);
        Step();
        // Off everything: the hover ends and no drag begins.
        EXPECT_EQ(Events({"Everywhere:exit"}), TakeEvents()) << bad;
        // The hover has already ended, so the release adds neither a second exit nor a click. It
        // also leaves no press behind for the next round.
        Touch(&finger, kTouchEnded, bad, 50.0f);
        Step();
        EXPECT_EQ(Events({"Everywhere:up"}), TakeEvents()) << bad;
    }
}
} // namespace
