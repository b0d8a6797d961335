/*
 * Receives touch, key and joystick calls from the platform shell and routes them to the input
 * systems that are switched on. All four touch callbacks meet in ProcessTouches, which feeds the
 * new backend if it exists, then either the legacy touch table or, with legacy input off, the
 * immediate-mode event queue. Per-view settings decide whether a touch reaches the table and which
 * view its coordinates refer to. Touch capabilities are computed once and cached until reset. The
 * Install functions hand other subsystems the callbacks they need.
 */
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include <algorithm>
#include <set>
#include "Platform/Device/DeviceScreen.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/GUIEventQueue.h"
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

// Each set holds a reference on its views, so a stored address cannot come to belong to a
// different view. SetViewTouchProcessing keeps a view in at most one of the two sets.
std::set<View*> s_IgnoredViews;
std::set<View*> s_VuruzCoordinateViews;
// Queried again whenever a view is needed, never cached, so the answer may change between touches.
View* (*s_VuruzViewQuery)() = nullptr;

View* VuruzViewOr(View* fallback)
{
    View* view = s_VuruzViewQuery != nullptr ? s_VuruzViewQuery() : nullptr;
    return view != nullptr ? view : fallback;
}

// Releases only when the view was really in the set, which keeps each release paired with the
// retain made on insertion.
void RemoveFrom(std::set<View*>& views, View* view)
{
    if (views.erase(view) != 0)
        view->Release();
}

struct Capability
{
    // Kept apart from the value, because false is a valid cached answer.
    bool found = false;
    bool value = false;
};
Capability s_ForceTouch;
Capability s_PreciseStylus;
Capability s_Pressure;

// Runs `compute` on the first request and returns the stored result from then on, until
// ResetTouchCapabilities.
bool Find(Capability& capability, bool (*compute)())
{
    if (!capability.found)
    {
        capability.value = compute();
        capability.found = true;
    }
    return capability.value;
}

bool ComputeForceTouch()
{
    // Only the value 2 counts as available; any other answer is cached as false.
    return Screen::GetMain().GetForceTouchCapability() == 2;
}

bool ComputePreciseStylus()
{
    // Both conditions are needed: system version 9.1 or later and a model with force touch.
    return CompareVersionStrings(Device::GetCurrent().GetSystemVersion(), "9.1") >= 0 && ShellHasForceTouchModel();
}

bool ComputePressure()
{
    return IsForceTouchAvailable() || IsPreciseStylusSupported();
}

// Builds the legacy table's record of one touch. The touch must have a view, which is dereferenced
// here; ProcessTouches filters out those without one.
TouchEvent ToTouchEvent(const Touch& touch)
{
    TouchEvent event = {};
    event.deviceTouch = &touch;
    event.phase = touch.GetPhase();
    View* own = touch.GetView();
    // Only views registered with mode 1 are measured against the queried view, and they fall back
    // to their own when the query gives none.
    const View& view = s_VuruzCoordinateViews.count(own) != 0 ? *VuruzViewOr(own) : *own;
    event.type = touch.type;
    // The stand-in's precise locations are its plain ones; only the angles differ on this path.
    if (IsStylusPrecisionEnabled() && IsPreciseStylusSupported() && touch.type == Touch::kStylus)
    {
        event.altitudeAngle = static_cast<float>(touch.altitudeAngle);
        event.azimuthAngle = static_cast<float>(touch.azimuthAngle);
    }
    const CGPoint location = touch.GetLocationInView(&view);
    const CGPoint position = ViewPointToScreenPixels(location, view);
    event.positionX = static_cast<float>(position.x);
    event.positionY = static_cast<float>(position.y);
    event.rawPositionX = static_cast<float>(location.x);
    event.rawPositionY = static_cast<float>(location.y);
    // Negative timestamps are clamped to 0. Unlike the new backend's events, these stay on the
    // platform's clock.
    event.timestamp = std::max(0.0, touch.GetTimestamp());
    event.tapCount = touch.tapCount;
    // Without force data both values are 1, so pressure divided by its maximum reads as full
    // pressure.
    event.pressure = 1.0f;
    event.maximumPossiblePressure = 1.0f;
    if (touch.type == Touch::kStylus || IsForceTouchAvailable())
    {
        event.pressure = static_cast<float>(touch.force);
        event.maximumPossiblePressure = static_cast<float>(touch.maximumPossibleForce);
    }
    event.radius = static_cast<float>(touch.majorRadius);
    event.radiusVariance = static_cast<float>(touch.majorRadiusTolerance);
    return event;
}

// Without the legacy input manager a touch is a mouse event of the immediate-mode queue right away.
void QueueTouchesAsMouseEvents(const std::vector<Touch*>& touches)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // Without a screen manager the height is 0, and ViewPointToScreenPixels then gives 0 as well.
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    for (const Touch* touch : touches)
    {
        if (touch == nullptr || touch->GetView() == nullptr)
            continue;
        GUIEvent event;
        switch (touch->GetPhase())
        {
        case Touch::kBegan:
            event.m_Type = 0;
            event.m_ClickCount = 1;
            break;
        case Touch::kMoved:
            event.m_Type = 3;
            break;
        case Touch::kEnded:
        // A cancelled touch is sent exactly like an ended one, so a press is always closed in the
        // event queue.
        case Touch::kCancelled:
            event.m_Type = 1;
            event.m_ClickCount = 1;
            break;
        default:
            // Continues the outer loop, so a stationary touch queues nothing.
            continue;
        }
        const CGPoint pixels = ViewPointToScreenPixels(touch->GetLocation(), *VuruzViewOr(touch->GetView()));
        event.m_MousePosition[0] = static_cast<float>(pixels.x);
        // ViewPointToScreenPixels measures y from the bottom and this queue from the top, so y is
        // flipped back. On a 1000 pixel high screen, a point 100 down a 500 high view gives 800
        // there and 200 here.
        event.m_MousePosition[1] = height - static_cast<float>(pixels.y);
        event.m_Pressure = touch->type == Touch::kStylus || IsPressureSupported() ? static_cast<float>(touch->force) : 1.0f;
        GetCurrentEventState().Push(event);
    }
}

void ProcessTouches(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    // The backend gets the callback's list as it came; the ignored views are filtered out further
    // down, for the legacy table. A null view tells it to use each touch's own.
    if (IOSInputDevices* devices = GetIOSInputDevices())
        devices->OnTouchscreenTouches(touches, s_VuruzViewQuery != nullptr ? s_VuruzViewQuery() : nullptr);
    if (!IsLegacyInputEnabled())
    {
        QueueTouchesAsMouseEvents(touches);
        return;
    }
    // Fixed arrays on the stack; both fill loops check the count, and touches beyond the limit are
    // dropped.
    TouchEvent events[kMaxTouchesPerCallback];
    const void* all[kMaxTouchesPerCallback];
    int32_t count = 0;
    for (const Touch* touch : touches)
    {
        if (touch == nullptr || touch->GetView() == nullptr || s_IgnoredViews.count(touch->GetView()) != 0)
            continue;
        if (static_cast<size_t>(count) < kMaxTouchesPerCallback)
            events[count++] = ToTouchEvent(*touch);
    }
    int32_t allCount = 0;
    // Copies addresses only, without the filter used above, so touches of ignored views are in
    // this list too.
    for (const Touch* touch : event.allTouches)
        if (static_cast<size_t>(allCount) < kMaxTouchesPerCallback)
            all[allCount++] = touch;
    GetTouchTable().ProcessTouches(events, count, all, allCount);
}
} // namespace

// Scales by the ratio of screen to view size and turns y upside down, from top-down points to
// bottom-up pixels. On a 1170 by 2532 screen with a 390 by 844 view, the point (195, 211) becomes
// (585, 1899). The view's width and height are divisors and must not be zero. Without a screen
// manager the result is (0, 0).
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

// Mode 0 ignores the view's touches, mode 1 measures them against the queried view, and any other
// mode restores the default. The view is first taken out of both sets, so the last call wins and
// repeating one does not pile up references.
void SetViewTouchProcessing(View* view, int32_t mode)
{
    if (view == nullptr)
        return;
    RemoveFrom(s_IgnoredViews, view);
    RemoveFrom(s_VuruzCoordinateViews, view);
    std::set<View*>* views = mode == 0 ? &s_IgnoredViews : mode == 1 ? &s_VuruzCoordinateViews : nullptr;
    if (views != nullptr && views->insert(view).second)
        view->Retain();
}

void iPhonePlayerSetViewTouchProcessing(View* view, int32_t mode)
{
    SetViewTouchProcessing(view, mode);
}

void SetTouchVuruzViewQuery(View* (*query)())
{
    s_VuruzViewQuery = query;
}

// Drops the references before clearing, since the sets hold raw pointers and would not release
// them. The view query stays installed.
void ResetViewTouchProcessing()
{
    for (std::set<View*>* views : {&s_IgnoredViews, &s_VuruzCoordinateViews})
    {
        for (View* view : *views)
            view->Release();
        views->clear();
    }
}

bool IsForceTouchAvailable()
{
    return Find(s_ForceTouch, &ComputeForceTouch);
}

bool IsPreciseStylusSupported()
{
    return Find(s_PreciseStylus, &ComputePreciseStylus);
}

bool IsPressureSupported()
{
    return Find(s_Pressure, &ComputePressure);
}

// All three are cleared together, because the pressure answer is derived from the other two and
// would otherwise be stale.
void ResetTouchCapabilities()
{
    s_ForceTouch = s_PreciseStylus = s_Pressure = Capability();
}

// The two systems are switched independently, so both can run side by side. With both off, touches
// still reach the immediate-mode queue as mouse events.
void InitNewInputSystem(bool disableOldInputManagerSupport, bool enableNativeBackends)
{
    InitIOSInputDevices(enableNativeBackends);
    SetLegacyInputEnabled(!disableOldInputManagerSupport);
    if (!disableOldInputManagerSupport)
        ResetTouchesOnFocusLoss();
}

void ShutdownNewInputSystem()
{
    ShutdownIOSInputDevices();
    // The table is reset only while legacy input is on; the legacy setting itself is left as it
    // is.
    if (IsLegacyInputEnabled())
        GetTouchTable().ResetTouchTable();
    GetDeviceScreen().StopOrientationNotifications();
}

void InstallKeyboardShellServices(View* (*gameView)())
{
    KeyboardShellServices services;
    services.gameView = gameView;
    services.setViewTouchProcessing = &iPhonePlayerSetViewTouchProcessing;
    services.screenDPI = &ShellDeviceDPI;
    SetKeyboardShellServices(services);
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
    // Axes still update without a time manager, with a step of 0 seconds.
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

// Answers false when there is no input manager.
bool TextFieldHasInput()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}

void ClearGUIEvents()
{
    GetCurrentEventState().Clear();
}

float ScreenHeightInPixels()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}
} // namespace

// Hands the player loop its input callbacks. Go by the functions and not the slot names:
// clearJoystickAxes runs the axis update with the frame's delta time, and touchSimulatesMouse
// reports the text field input flag.
void InstallInputFrameServices()
{
    PlayerFrameServices& frame = GetPlayerFrameServices();
    frame.clearJoystickAxes = &UpdateInputAxes;
    frame.inputEndFrame = &ClearInputFrameKeys;
    frame.resetInputAxes = &ResetInputManagerAxes;
    frame.touchSimulatesMouse = &TextFieldHasInput;
    frame.clearGUIEvents = &ClearGUIEvents;
    SetTouchScreenHeightQuery(&ScreenHeightInPixels);
}
