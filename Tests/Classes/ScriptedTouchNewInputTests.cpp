/*
 * Drives scripted touches through the player's input step and compares what two consumers see: the
 * legacy touch table and the new input system's touchscreen device. The fixture builds a window,
 * view and application, then switches the input devices on. Each simulated frame posts that
 * frame's script lines, lets the run loop deliver them, and updates the devices. Reading the
 * native event queue also empties it, so each check sees one frame's events.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Classes/ScriptedTouches.h"
#include "Classes/TouchScript.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzView.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/IOSInputDeviceStates.h"
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

// Scripted touches with the new input system's devices on: the legacy table and the touchscreen
// device see the same fingers.
namespace
{
// Collects the queued events that carry the touchscreen state format and drops the rest. The
// callback is a plain function without captures, so the vector travels through the user pointer.
std::vector<TouchStateEvent> ReadTouchEvents()
{
    std::vector<TouchStateEvent> events;
    GetNativeInputSystem().ReadEvents(
        [](const InputEvent& event, void* out) {
            TouchStateEvent touch = {};
            // The size is capped both ways: a longer event can't overrun the local, and a shorter
            // one leaves the tail zeroed.
            std::memcpy(&touch, &event, std::min<size_t>(sizeof(touch), event.sizeInBytes));
            if (touch.state.stateFormat == kTouchscreenStateFormat)
                static_cast<std::vector<TouchStateEvent>*>(out)->push_back(touch);
        },
        &events);
    return events;
}

class ScriptedTouchNewInputTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        Screen::ResetForTests();
        View::ResetForTests();
        ResetShellState();
        InitScreenManager(new ScreenManagerIPhone());
        m_Controller = new VuruzAppController();
        m_Application = Application::CreateForTests(m_Controller);
        Window* window = new Window(Screen::GetMain().GetBounds());
        VuruzView* view = VuruzView::CreateFromMainScreen();
        m_Controller->setViewsForTests(window, view);
        window->Release();
        view->Release();
        SetTouchVuruzViewQuery(&ShellVuruzView);
        InitNewInputSystem(false, true);
        // Discards whatever setup queued, or the first frame's count of exactly one event would be
        // off.
        ReadTouchEvents();
    }
    void TearDown() override
    {
        ResetScriptedTouches();
        ShutdownNewInputSystem();
        // Runs after the shutdown so that events still queued by then don't leak into the next
        // test.
        ReadTouchEvents();
        SetTouchVuruzViewQuery(nullptr);
        Application::DestroyForTests();
        RunLoop::GetMain().Reset();
        ReleaseScreenManager();
        ResetShellState();
        View::ResetForTests();
        Screen::ResetForTests();
        InputManagerTestFixture::TearDown();
    }

    // What the frame loop does before frame step `frame`: the script's callbacks, then the input step.
    static void StepInput(int64_t frame)
    {
        PostScriptedTouches(frame);
        // Keeps taking input until nothing is left; a limit in the past means the loop doesn't
        // wait for more. The touches must arrive before the devices are updated.
        while (RunLoop::GetMain().AcceptInput(RunLoop::kDefaultMode, RunLoop::kDistantPast))
        {
        }
        UpdateInputDevices();
    }

    VuruzAppController* m_Controller = nullptr;
    Application* m_Application = nullptr;
};
} // namespace

TEST_F(ScriptedTouchNewInputTest, AScriptedTapReachesTheTouchTableAndTheTouchscreenInTheSameFrame)
{
    std::vector<ScriptedTouch> script;
    std::string error;
    ASSERT_TRUE(ParseTouchScript("1 0 began 100 200\n2 0 ended 100 200\n", script, error)) << error;
    SetScriptedTouches(script);
    const int32_t phases[] = {kTouchBegan, kTouchEnded};
    // The device numbers phases differently from the script: began is 1 here but 0 in a parsed
    // line, while ended is 3 in both.
    const uint8_t devicePhases[] = {1, 3};
    int32_t touchId = 0;
    for (int64_t frame = 1; frame <= 2; ++frame)
    {
        SCOPED_TRACE(frame);
        StepInput(frame);
        ASSERT_EQ(1, GetTouchTable().GetTouchCount());
        TouchData touch;
        ASSERT_TRUE(GetTouchTable().GetTouch(0, touch));
        EXPECT_EQ(phases[frame - 1], touch.phase);
        const std::vector<TouchStateEvent> events = ReadTouchEvents();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(GetIOSInputDevices()->GetTouchscreenId(), events[0].state.header.deviceId);
        EXPECT_EQ(devicePhases[frame - 1], events[0].phase);
        EXPECT_FLOAT_EQ(touch.positionX, events[0].positionX);
        EXPECT_FLOAT_EQ(touch.positionY, events[0].positionY);
        // The id is picked up at began, so the check in frame 2 proves that the ended event
        // belongs to the same finger.
        if (frame == 1)
            touchId = events[0].touchId;
        EXPECT_EQ(touchId, events[0].touchId);
    }
    // No script line names frame 3, so the ended touch must have left the table without a further
    // device event.
    StepInput(3);
    EXPECT_EQ(0, GetTouchTable().GetTouchCount());
    EXPECT_TRUE(ReadTouchEvents().empty());
}
