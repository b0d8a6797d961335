#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include <algorithm>
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerFrameServices.h"

namespace
{
// Device touches per callback are few; beyond this the rest of a callback is dropped like a full table.
constexpr size_t kMaxTouchesPerCallback = TouchTable::kMaxTouches * 2;

TouchEvent ToTouchEvent(const Touch& touch)
{
    TouchEvent event = {};
    event.deviceTouch = &touch;
    event.phase = touch.GetPhase();
    const View& view = *touch.GetView();
    const CGPoint location = touch.GetLocation();
    const CGPoint position = ViewPointToScreenPixels(location, view);
    event.positionX = static_cast<float>(position.x);
    event.positionY = static_cast<float>(position.y);
    event.rawPositionX = static_cast<float>(location.x);
    event.rawPositionY = static_cast<float>(location.y);
    event.timestamp = std::max(0.0, touch.GetTimestamp());
    event.tapCount = touch.tapCount;
    event.type = touch.type;
    event.pressure = 1.0f;
    event.maximumPossiblePressure = 1.0f;
    // Force is read for a stylus only: the stand-in screen has no force touch.
    if (touch.type == Touch::kStylus)
    {
        event.pressure = static_cast<float>(touch.force);
        event.maximumPossiblePressure = static_cast<float>(touch.maximumPossibleForce);
    }
    event.radius = static_cast<float>(touch.majorRadius);
    event.radiusVariance = static_cast<float>(touch.majorRadiusTolerance);
    return event;
}

void ProcessTouches(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    TouchEvent events[kMaxTouchesPerCallback];
    const void* all[kMaxTouchesPerCallback];
    int32_t count = 0;
    for (const Touch* touch : touches)
        if (touch != nullptr && touch->GetView() != nullptr && static_cast<size_t>(count) < kMaxTouchesPerCallback)
            events[count++] = ToTouchEvent(*touch);
    int32_t allCount = 0;
    for (const Touch* touch : event.allTouches)
        if (static_cast<size_t>(allCount) < kMaxTouchesPerCallback)
            all[allCount++] = touch;
    GetTouchTable().ProcessTouches(events, count, all, allCount);
}
} // namespace

CGPoint ViewPointToScreenPixels(const CGPoint& point, const View& view)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    const CGRect bounds = view.GetBounds();
    const float bw = static_cast<float>(bounds.size.width);
    const float bh = static_cast<float>(bounds.size.height);
    CGPoint pixels;
    pixels.x = width * (static_cast<float>(point.x) / bw);
    pixels.y = height * (1.0f - static_cast<float>(point.y) / bh);
    return pixels;
}

void iPhonePlayerTouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    ProcessTouches(touches, event);
}

void iPhonePlayerTouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    ProcessTouches(touches, event);
}

void iPhonePlayerTouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    ProcessTouches(touches, event);
}

void iPhonePlayerTouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    ProcessTouches(touches, event);
}

void iPhonePlayerSetKeyState(int32_t code, bool down)
{
    InputManagerKeyEvent(code, down);
}

int32_t iPhonePlayerKeyCodeFromName(const char* name)
{
    return KeyCodeFromName(core::string(name != nullptr ? name : ""));
}

void iPhonePlayerSetJoystickAxis(int32_t row, int32_t column, float value)
{
    InputManagerJoystickAxis(row, column, value);
}

namespace
{
void UpdateInputAxes()
{
    InputManager* input = GetInputManagerPtr();
    const TimeManager* time = GetTimeManagerPtr();
    if (input != nullptr)
        input->UpdateAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void ClearInputFrameKeys()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ClearFrameKeys();
}

void ResetInputManagerAxes()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ResetInputAxes();
}

bool TextFieldHasInput()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}

float ScreenHeightInPixels()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}
} // namespace

void InstallInputFrameServices()
{
    PlayerFrameServices& frame = GetPlayerFrameServices();
    frame.clearJoystickAxes = &UpdateInputAxes;
    frame.inputEndFrame = &ClearInputFrameKeys;
    frame.resetInputAxes = &ResetInputManagerAxes;
    frame.touchSimulatesMouse = &TextFieldHasInput;
    SetTouchScreenHeightQuery(&ScreenHeightInPixels);
}
