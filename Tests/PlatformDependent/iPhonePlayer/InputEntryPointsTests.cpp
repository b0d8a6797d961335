#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include <gtest/gtest.h>
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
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
        m_Saved = GetPlayerFrameServices();
        InstallInputFrameServices();
        GetTouchTable().Reset();
    }
    void TearDown() override
    {
        GetTouchTable().Reset();
        UpdateInputDevices();
        GetCurrentEventState().Clear();
        GetPlayerFrameServices() = m_Saved;
        SetTouchScreenHeightQuery(nullptr);
        InputManagerTestFixture::TearDown();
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
    EXPECT_EQ(-0.5f, m_Input->GetJoystickAxisValue(0, 2));
    EXPECT_EQ(0.0f, m_Input->GetJoystickAxisValue(17, 0));
    services.inputEndFrame();
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->IsKeyDown(KeyCodeFromName("space")));
    EXPECT_EQ("", std::string(m_Input->GetInputString().c_str()));
    services.resetInputAxes();
    EXPECT_FALSE(m_Input->IsKeyDown(KeyCodeFromName("space")));

    EXPECT_FALSE(services.touchSimulatesMouse());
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
    EXPECT_EQ(0.25f, data.timeDelta);
    touch->Release();
    view->Release();
}
} // namespace
