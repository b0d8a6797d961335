/*
 * Turns platform touches, stylus contacts and key events into state events and queues them for the
 * input system, through the single instance held in s_Devices. InitIOSInputDevices creates that
 * instance, lets it register its devices and only then connects key events and the frame's update
 * step; ShutdownIOSInputDevices disconnects both before deleting it. Touches and keys are queued
 * as they arrive, while sensors and controllers wait for PollIOSInputDevices. The pen and keyboard
 * events are kept as members, so their button and key bits carry over from one event to the next.
 */
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include <cmath>
#include <cstring>
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/IOSGameControllerDevices.h"
#include "PlatformDependent/iPhonePlayer/IOSSensorDevices.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/InputDeviceDescription.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Owned here. It is set before Init runs, so GetIOSInputDevices already returns the object while
// its devices are being registered.
IOSInputDevices* s_Devices = nullptr;
// Null selects GetUptimeSeconds. Creating or shutting down the backend does not change it.
double (*s_Uptime)() = nullptr;

// Legacy key code to the managed keyboard's key bit, in runs of consecutive codes.
struct KeyRun
{
    // Both ends of a run are inclusive, and a code maps to firstBit + (code - firstCode): in {97,
    // 122, 15} code 100 gets bit 15 + 3 = 18.
    int32_t firstCode;
    int32_t lastCode;
    int32_t firstBit;
};
// Every lastCode must stay below kKeyMapSize, because InitKeyboardDevice writes the map without a
// range check; the highest here is 310 for a size of 311. A run breaks wherever the bits stop
// being consecutive: code 48 has bit 50, while 49 to 57 have bits 41 to 49.
constexpr KeyRun kKeyRuns[] = {
    {8, 8, 65},     {9, 9, 3},      {13, 13, 2},    {27, 27, 60},   {32, 32, 1},    {39, 39, 5},    {44, 44, 8},
    {45, 45, 13},   {47, 47, 9},    {48, 48, 50},   {49, 57, 41},   {59, 59, 6},    {61, 61, 14},   {91, 91, 12},
    {92, 92, 10},   {93, 93, 11},   {96, 96, 4},    {97, 122, 15},  {256, 265, 84}, {266, 266, 82}, {267, 267, 78},
    {268, 268, 79}, {269, 269, 81}, {270, 270, 80}, {271, 271, 77}, {272, 272, 83}, {273, 273, 63}, {274, 274, 64},
    {275, 275, 62}, {276, 276, 61}, {301, 301, 72}, {304, 304, 51}, {306, 306, 55}, {308, 308, 53}, {310, 310, 57},
};

CGPoint ScreenPosition(const Touch& touch, const View& view)
{
    return ViewPointToScreenPixels(touch.GetLocationInView(touch.GetView()), view);
}

// A plain function, since the hook is a function pointer without an object; it looks up the
// current instance on each key and drops the key when there is none.
void KeyboardHook(int32_t code, bool down)
{
    if (s_Devices != nullptr)
        s_Devices->OnKeyboardKey(code, down);
}
} // namespace

IOSInputDevices::IOSInputDevices()
    : m_LastTouchId(0), m_TouchscreenId(0), m_PenId(0), m_PenEvent(), m_KeyMap(), m_KeyboardId(0), m_KeyboardEvent(),
      m_Sensors(nullptr), m_Controllers(nullptr)
{
}

IOSInputDevices::~IOSInputDevices()
{
    delete m_Controllers;
    delete m_Sensors;
}

bool IOSInputDevices::Init()
{
    // The input core is notified before the first device registers. Shutdown mirrors this: the
    // object is deleted before NotifyNewInputShutdown.
    NotifyNewInputInitialized();
    m_Controllers = new IOSGameControllerDevices();
    m_Sensors = new IOSSensorDevices();
    m_Sensors->CreateMotionDevices();
    InitKeyboardDevice();
    m_LastTouchId = 0;
    m_TouchscreenId = RegisterIOSInputDevice("Touchscreen", nullptr);
    if (IsPreciseStylusSupported())
    {
        m_PenId = RegisterIOSInputDevice("Pen", nullptr);
        // The event can only be built after registration, because it carries the device id.
        m_PenEvent = MakeStateEvent<PenStateEvent>(m_PenId, kPenStateFormat);
    }
    return true;
}

void IOSInputDevices::InitKeyboardDevice()
{
    std::memset(m_KeyMap, 0, sizeof(m_KeyMap));
    for (const KeyRun& run : kKeyRuns)
        for (int32_t code = run.firstCode; code <= run.lastCode; ++code)
            m_KeyMap[code] = run.firstBit + (code - run.firstCode);
    m_KeyboardId = RegisterIOSInputDevice("Keyboard", nullptr);
    m_KeyboardEvent = MakeStateEvent<KeyboardStateEvent>(m_KeyboardId, kKeyboardStateFormat);
}

// Gives a new touch the next id and remembers it under the touch's address. A touch that already
// has an id is refused and `id` is left unchanged, so the caller sends no event for it.
bool IOSInputDevices::AllocateTouchId(const Touch* touch, int32_t& id)
{
    if (m_TouchIds.count(touch) != 0)
    {
        ErrorString("Touch was already allocated");
        return false;
    }
    // Id 0 means no touch to the managed side, so the counter skips it when it wraps.
    id = m_LastTouchId == -1 ? 1 : m_LastTouchId + 1;
    m_LastTouchId = id;
    m_TouchIds[touch] = id;
    return true;
}

// Hands back the id for the final event and forgets the touch, so a later touch at the same
// address can begin again with a new id. An unknown touch returns false and leaves `id` unchanged.
bool IOSInputDevices::ReleaseTouchId(const Touch* touch, int32_t& id)
{
    const auto found = m_TouchIds.find(touch);
    if (found == m_TouchIds.end())
    {
        ErrorString("Touch was already deallocated");
        return false;
    }
    id = found->second;
    m_TouchIds.erase(found);
    return true;
}

// Sends one event per finger touch and hands stylus touches to OnStylusTouch. A touch that is
// null, has no view, has an unknown phase or fails its id bookkeeping is skipped on its own; the
// rest of the list still goes through.
void IOSInputDevices::OnTouchscreenTouches(const std::vector<Touch*>& touches, const View* vuruzView)
{
    for (const Touch* touch : touches)
    {
        if (touch == nullptr || touch->GetView() == nullptr)
            continue;
        const View& view = vuruzView != nullptr ? *vuruzView : *touch->GetView();
        if (touch->type == Touch::kStylus)
        {
            OnStylusTouch(*touch, view);
            continue;
        }
        const int32_t phase = touch->GetPhase();
        if (phase > Touch::kCancelled)
        {
            ErrorString(FormatString("Unknown touch event: %d", phase).c_str());
            continue;
        }
        int32_t id = 0;
        uint8_t eventPhase;
        bool ok;
        if (phase == Touch::kBegan)
        {
            ok = AllocateTouchId(touch, id);
            // Event phases differ from the platform's: a begin is sent as 1 and a move as 2, while
            // ended and cancelled keep their platform numbers.
            eventPhase = 1;
        }
        else if (phase == Touch::kEnded || phase == Touch::kCancelled)
        {
            ok = ReleaseTouchId(touch, id);
            eventPhase = static_cast<uint8_t>(phase);
        }
        else
        {
            // A move of a touch that never began starts it.
            const auto found = m_TouchIds.find(touch);
            ok = found != m_TouchIds.end() ? (id = found->second, true) : AllocateTouchId(touch, id);
            eventPhase = found != m_TouchIds.end() ? 2 : 1;
        }
        if (!ok)
            continue;
        TouchStateEvent event = MakeStateEvent<TouchStateEvent>(m_TouchscreenId, kTouchscreenStateFormat);
        event.state.header.time = PlatformTimeToEngineTime(touch->GetTimestamp());
        event.touchId = id;
        const CGPoint position = ScreenPosition(*touch, view);
        event.positionX = static_cast<float>(position.x);
        event.positionY = static_cast<float>(position.y);
        // Without force touch a finger reports a constant 1.0. With it the raw force is sent, not
        // divided by the maximum as the pen's is.
        event.pressure =
            touch->type == Touch::kStylus || IsForceTouchAvailable() ? static_cast<float>(touch->force) : 1.0f;
        event.radiusX = event.radiusY = static_cast<float>(touch->majorRadius);
        event.phase = eventPhase;
        event.flags = touch->type == Touch::kIndirect ? 1 : 0;
        QueueInputEvent(event.state.header);
    }
}

// Updates the kept pen event and queues it whole. Bit 0 of the buttons is set while the stylus is
// in contact and cleared when it ends or is cancelled; an unknown phase is logged and leaves the
// bit as it was, but the position, tilt and pressure are still sent.
void IOSInputDevices::OnStylusTouch(const Touch& touch, const View& view)
{
    const int32_t phase = touch.GetPhase();
    if (phase == Touch::kBegan || phase == Touch::kMoved || phase == Touch::kStationary)
        m_PenEvent.buttons |= 1u;
    else if (phase == Touch::kEnded || phase == Touch::kCancelled)
        m_PenEvent.buttons &= ~1u;
    else
        ErrorString(FormatString("Unknown stylus event: %d", phase).c_str());
    const CGPoint position = ScreenPosition(touch, view);
    m_PenEvent.positionX = static_cast<float>(position.x);
    m_PenEvent.positionY = static_cast<float>(position.y);
    // Holds the cosine of the altitude angle, which is the length of the tilt vector: 0 for an
    // upright pen, 1 for one lying flat. At 60 degrees altitude and azimuth 0 the tilt is (0.5,
    // 0).
    const double altitude = std::cos(touch.altitudeAngle);
    m_PenEvent.tiltX = static_cast<float>(altitude * std::cos(touch.azimuthAngle));
    m_PenEvent.tiltY = static_cast<float>(altitude * std::sin(touch.azimuthAngle));
    m_PenEvent.pressure = static_cast<float>(touch.force / touch.maximumPossibleForce);
    m_PenEvent.state.header.time = PlatformTimeToEngineTime(touch.GetTimestamp());
    // Without a pen the event is still zero-sized, and the core refuses it.
    QueueInputEvent(m_PenEvent.state.header);
}

// Changes one key's bit in the kept keyboard state and queues the full state, so keys held earlier
// remain set in the event. Codes outside the map are dropped without an event.
void IOSInputDevices::OnKeyboardKey(int32_t code, bool down)
{
    if (code < 0 || code >= kKeyMapSize)
        return;
    m_KeyboardEvent.state.header.time = InputEventTime();
    const int32_t bit = m_KeyMap[code];
    if (bit < 128)
    {
        // Bit 18 lives in byte 2 under mask 1 << 2 = 4.
        const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
        if (down)
            m_KeyboardEvent.keys[bit / 8] |= mask;
        else
            m_KeyboardEvent.keys[bit / 8] &= static_cast<uint8_t>(~mask);
    }
    QueueInputEvent(m_KeyboardEvent.state.header);
}

// The touchscreen, pen and keyboard pass null callbacks; a sensor device passes itself to receive
// commands.
uint32_t RegisterIOSInputDevice(const char* type, InputDeviceCallbacks* callbacks)
{
    InputDeviceDescription description;
    description.interfaceName = "iOS";
    description.type = type;
    return RegisterInputDeviceWithDescription(description, callbacks);
}

IOSInputDevices* GetIOSInputDevices()
{
    return s_Devices;
}

// Does nothing when a backend already exists, so a repeated call keeps the devices and their ids.
// Passing false does not tear down a running backend; that takes ShutdownIOSInputDevices.
void InitIOSInputDevices(bool enabled)
{
    if (!enabled || s_Devices != nullptr)
        return;
    s_Devices = new IOSInputDevices();
    if (!s_Devices->Init())
    {
        PrintfConsole("Could not initialize new input system\n");
        delete s_Devices;
        s_Devices = nullptr;
        return;
    }
    // Connected only after Init succeeds, so keys arrive once the keyboard has its id and key map.
    SetNewInputKeyboardHook(&KeyboardHook);
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate] = &NewInputUpdate;
}

void ShutdownIOSInputDevices()
{
    if (s_Devices == nullptr)
        return;
    // The hook and the loop step are cleared first, so neither can run while the object is being
    // deleted.
    SetNewInputKeyboardHook(nullptr);
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_NewInputUpdate] = nullptr;
    delete s_Devices;
    s_Devices = nullptr;
    NotifyNewInputShutdown();
}

void PollIOSInputDevices()
{
    if (s_Devices == nullptr)
        return;
    s_Devices->GetSensorDevices()->Poll();
    s_Devices->GetGameControllerDevices()->Poll();
}

// Takes the stamp's age on the uptime clock and subtracts it from the engine time now. With uptime
// 500.00, stamp 499.98 and engine time 12.00, the result is 11.98.
double PlatformTimeToEngineTime(double timestamp)
{
    const double uptime = s_Uptime != nullptr ? s_Uptime() : GetUptimeSeconds();
    return GetTimeSinceStartup() - (uptime - timestamp);
}

void SetInputUptimeFunction(double (*uptime)())
{
    s_Uptime = uptime;
}
