/*
 * Feeds keys, joystick axes and touches through the shell's entry points and checks what the
 * legacy input shows for them. Touches reach the touch table when UpdateInputDevices runs the
 * frame step; with the legacy input off they become mouse events in the GUI event queue instead.
 * The other frame steps are called through PlayerFrameServices, which the fixture fills and later
 * restores. Screen, touch processing modes and touch capabilities are global state, so TearDown
 * resets them for the next test.
 */
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include <gtest/gtest.h>
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

// The shell's input entry points and the input manager's steps in the player loop's services.
namespace
{
class InputEntryPointsTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        // A copy of the whole table, because InstallInputFrameServices changes the global one and
        // TearDown writes this copy back.
        m_Saved = GetPlayerFrameServices();
        InstallInputFrameServices();
        GetTouchTable().ResetTouchTable();
    }
    void TearDown() override
    {
        GetTouchTable().ResetTouchTable();
        UpdateInputDevices();
        GetCurrentEventState().Clear();
        GetPlayerFrameServices() = m_Saved;
        SetTouchScreenHeightQuery(nullptr);
        SetTouchVuruzViewQuery(nullptr);
        ResetViewTouchProcessing();
        ResetTouchCapabilities();
        SetLegacyInputEnabled(true);
        // Some tests run without a screen manager, so there may be none to release.
        if (GetScreenManagerPtr() != nullptr)
            ReleaseScreenManager();
        Screen::ResetForTests();
        InputManagerTestFixture::TearDown();
    }

    // The default phone: 375 x 812 points at scale 3, so 1125 x 2436 pixels.
    static void UseMainScreen()
    {
        Screen::ResetForTests();
        InitScreenManager(new ScreenManagerIPhone());
    }

    // Uses the began callback for every touch; the touch's own phase decides how it is handled.
    static void Send(Touch* touch)
    {
        TouchesEvent event;
        event.allTouches = {touch};
        iPhonePlayerTouchesBegan({touch}, event);
    }

    // The first reported touch after a frame step; false when none.
    static bool FrameTouch(TouchData& data)
    {
        // The table shows a sent touch after the frame step, so the step has to come before the
        // lookup.
        UpdateInputDevices();
        return GetTouchTable().GetTouch(0, data);
    }

    PlayerFrameServices m_Saved;
};

TEST_F(InputEntryPointsTest, TheFrameStepsReachTheInputManager)
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    iPhonePlayerSetKeyState(iPhonePlayerKeyCodeFromName("space"), true);
    iPhonePlayerSetJoystickAxis(3, 2, -0.5f);
    iPhonePlayerSetJoystickAxis(17, 0, 1.0f); // no such joystick
    EXPECT_EQ(" ", std::string(m_Input->GetInputString().c_str()));

    services.clearJoystickAxes();
    // The axis set for joystick 3 is read at index 0, and its value is still there after
    // clearJoystickAxes. The call for joystick 17 was ignored and reads as 0.
    EXPECT_EQ(-0.5f, m_Input->GetJoystickAxisValue(0, 2));
    EXPECT_EQ(0.0f, m_Input->GetJoystickAxisValue(17, 0));
    services.inputEndFrame();
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    // The end of the frame drops the typed text, but the key stays held until resetInputAxes lets
    // it go.
    EXPECT_TRUE(m_Input->IsKeyDown(KeyCodeFromName("space")));
    EXPECT_EQ("", std::string(m_Input->GetInputString().c_str()));
    services.resetInputAxes();
    EXPECT_FALSE(m_Input->IsKeyDown(KeyCodeFromName("space")));

    EXPECT_FALSE(services.touchSimulatesMouse());
    // Touches stand in for the mouse while a text field has the input.
    m_Input->SetTextFieldInput(true);
    EXPECT_TRUE(services.touchSimulatesMouse());
}

// Each touch carries its own phase, whichever callback brings it.
TEST_F(InputEntryPointsTest, TouchesAreRecordedWithTheirOwnPhaseAgainstTheEventsSet)
{
    View* view = new View(CGRectMake(0, 0, 320, 480));
    Touch* touch = new Touch(view);
    touch->MoveTo(CGPoint{30, 40}, 2.0, Touch::kBegan);
    TouchesEvent event;
    event.allTouches = {touch};
    iPhonePlayerTouchesMoved({touch}, event);
    UpdateInputDevices();
    ASSERT_EQ(1, GetTouchTable().GetTouchCount());
    TouchData data = {};
    ASSERT_TRUE(GetTouchTable().GetTouch(0, data));
    EXPECT_EQ(kTouchBegan, data.phase);
    EXPECT_EQ(30.0f, data.rawPositionX);
    EXPECT_EQ(40.0f, data.rawPositionY);

    touch->MoveTo(CGPoint{35, 40}, 2.25, Touch::kEnded);
    iPhonePlayerTouchesBegan({touch}, event);
    UpdateInputDevices();
    ASSERT_TRUE(GetTouchTable().GetTouch(0, data));
    EXPECT_EQ(kTouchEnded, data.phase);
    // The stamps are 2.0 and 2.25, so the delta is 0.25.
    EXPECT_EQ(0.25f, data.timeDelta);
    touch->Release();
    view->Release();
}

// Kept outside the test because the query that returns it is a lambda without captures.
View* s_GameView = nullptr;

// Mode 0 keeps a view's touches out, mode 1 measures them in the game view; others undo both.
TEST_F(InputEntryPointsTest, TouchProcessingModesIgnoreAViewOrMeasureItsTouchesInTheGameView)
{
    UseMainScreen();
    s_GameView = new View(CGRectMake(0, 0, 375, 812));
    View* bar = new View(CGRectMake(75, 406, 100, 100));
    s_GameView->AddSubview(bar);
    SetTouchVuruzViewQuery([]() { return s_GameView; });
    // The touch is at 10, 10 in the bar. Mode 1 adds the bar's origin: 85, 416 in the game view,
    // so x is 3 * 85 = 255 and y is (812 - 416) * 3 = 1188. The last two modes take the place
    // within the 100-point bar as a share of the screen: a tenth of 1125 is 112.5, and nine tenths
    // of 2436 is 2192.4.
    const struct
    {
        int32_t mode;
        bool recorded;
        float x, y; // pixels
    } cases[] = {
        {0, false, 0, 0},
        {1, true, 3.0f * 85, 2436.0f * (1.0f - 416.0f / 812.0f)},
        {2, true, 1125.0f * 0.1f, 2436.0f * 0.9f},
        {-1, true, 1125.0f * 0.1f, 2436.0f * 0.9f},
    };
    for (const auto& c : cases)
    {
        // Set twice: the view is in one set at most, whatever it was in before.
        SetViewTouchProcessing(bar, 0);
        // Mode 1 has to take the bar out of the set that mode 0 has just put it in.
        iPhonePlayerSetViewTouchProcessing(bar, c.mode);
        iPhonePlayerSetViewTouchProcessing(bar, c.mode);
        // One reference from new and one from the parent view make 2; being in a set adds a third.
        // A repeated call must not add a fourth.
        EXPECT_EQ(c.mode == 0 || c.mode == 1 ? 3 : 2, bar->GetRetainCount()) << c.mode;
        Touch* touch = new Touch(bar);
        touch->MoveTo(CGPoint{10, 10}, 1.0, Touch::kBegan);
        Send(touch);
        TouchData data = {};
        EXPECT_EQ(c.recorded, FrameTouch(data)) << c.mode;
        if (c.recorded)
        {
            EXPECT_FLOAT_EQ(c.x, data.positionX) << c.mode;
            EXPECT_FLOAT_EQ(c.y, data.positionY) << c.mode;
        }
        // Forgets this touch, so that the next case finds its own at index 0.
        GetTouchTable().ResetTouchTable();
        touch->Release();
    }
    ResetViewTouchProcessing();
    // The reset must give back the set's reference, or the bar would outlive both releases below.
    EXPECT_EQ(2, bar->GetRetainCount());
    bar->Release();
    s_GameView->Release();
    s_GameView = nullptr;
}

// Without the legacy input manager a touch is at once a mouse event, top-left origin, and never a
// touch of the table.
TEST_F(InputEntryPointsTest, WithoutTheLegacyInputTouchesAreQueuedAsMouseEvents)
{
    UseMainScreen();
    // Passing true turns the legacy input off; the call with false at the end turns it on again.
    InitNewInputSystem(true);
    EXPECT_FALSE(IsLegacyInputEnabled());
    View* view = new View(CGRectMake(0, 0, 375, 812));
    // Began is a press, ended and cancelled are both a release, and moved is a drag without a
    // click count. A stationary touch changes nothing, so it queues nothing.
    const struct
    {
        Touch::Phase phase;
        int32_t type; // -1: no event
        int32_t clickCount;
    } cases[] = {
        {Touch::kBegan, 0, 1}, {Touch::kMoved, 3, 0},     {Touch::kStationary, -1, 0},
        {Touch::kEnded, 1, 1}, {Touch::kCancelled, 1, 1},
    };
    for (const auto& c : cases)
    {
        GetCurrentEventState().Clear();
        Touch* touch = new Touch(view);
        touch->MoveTo(CGPoint{37.5, 203}, 1.0, c.phase);
        touch->force = 0.5;
        Send(touch);
        UpdateInputDevices();
        EXPECT_EQ(0, GetTouchTable().GetTouchCount());
        ASSERT_EQ(c.type < 0 ? 0 : 1, GetCurrentEventState().Count()) << c.phase;
        if (c.type >= 0)
        {
            const GUIEvent& event = GetCurrentEventState().At(0);
            EXPECT_EQ(c.type, event.m_Type) << c.phase;
            EXPECT_EQ(0, event.m_Button);
            EXPECT_EQ(c.clickCount, event.m_ClickCount) << c.phase;
            EXPECT_FLOAT_EQ(112.5f, event.m_MousePosition[0]);
            // Counted from the top: 203 * 3 = 609.
            EXPECT_FLOAT_EQ(609.0f, event.m_MousePosition[1]);
            // No force touch on this phone: a finger presses with 1.
            EXPECT_EQ(1.0f, event.m_Pressure);
        }
        touch->Release();
    }
    // The legacy manager was not told of the touches, so it holds no mouse button.
    EXPECT_FALSE(m_Input->IsKeyDown(InputManager::kMouseButtonKeyCode));

    InitNewInputSystem(false);
    EXPECT_TRUE(IsLegacyInputEnabled());
    view->Release();
}

TEST_F(InputEntryPointsTest, PressureIsReadForAStylusOrWhereForceTouchIsAvailable)
{
    View* view = new View(CGRectMake(0, 0, 320, 480));
    // Where pressure is not read, both values are 1, although the touch itself says 0.25 of 4. A
    // stylus is read even on a screen without force touch.
    const struct
    {
        int64_t forceTouch;
        Touch::Type type;
        float pressure, maximum;
    } cases[] = {
        {1, Touch::kDirect, 1.0f, 1.0f},
        {1, Touch::kStylus, 0.25f, 4.0f},
        {2, Touch::kDirect, 0.25f, 4.0f},
        {0, Touch::kIndirect, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Drops the answer kept from the case before; without this the new capability would not be
        // looked at.
        ResetTouchCapabilities();
        Screen::GetMain().SetForceTouchCapability(c.forceTouch);
        EXPECT_EQ(c.forceTouch == 2, IsForceTouchAvailable());
        EXPECT_EQ(c.forceTouch == 2, IsPressureSupported());
        // Found once: a later change of the screen is not seen.
        Screen::GetMain().SetForceTouchCapability(c.forceTouch == 2 ? 1 : 2);
        EXPECT_EQ(c.forceTouch == 2, IsForceTouchAvailable());

        Touch* touch = new Touch(view);
        touch->type = c.type;
        touch->force = 0.25;
        touch->maximumPossibleForce = 4.0;
        touch->MoveTo(CGPoint{1, 1}, 1.0, Touch::kBegan);
        Send(touch);
        TouchData data = {};
        ASSERT_TRUE(FrameTouch(data));
        EXPECT_EQ(c.pressure, data.pressure) << c.forceTouch << " " << c.type;
        EXPECT_EQ(c.maximum, data.maximumPossiblePressure) << c.forceTouch << " " << c.type;
        GetTouchTable().ResetTouchTable();
        touch->Release();
    }
    // The stand-in's phone is not one of the force-touch models.
    EXPECT_FALSE(IsPreciseStylusSupported());
    view->Release();
}

TEST_F(InputEntryPointsTest, TheEndOfTheFrameClearsTheImmediateModeEvents)
{
    GUIEvent event;
    // Two events, so the step has to empty the queue and not just take one event from it.
    GetCurrentEventState().Push(event);
    GetCurrentEventState().Push(event);
    ASSERT_NE(nullptr, GetPlayerFrameServices().clearGUIEvents);
    GetPlayerFrameServices().clearGUIEvents();
    EXPECT_EQ(0, GetCurrentEventState().Count());
}
} // namespace
