#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "PlatformDependent/iPhonePlayer/IOSInputDeviceStates.h"

class Touch;
class View;
class IOSSensorDevices;
class IOSGameControllerDevices;
class InputDeviceCallbacks;

// The iOS backend of the new input system: it registers the touchscreen, the pen (where precise
// stylus input exists), the keyboard, the motion sensors and the game controllers, and turns platform touches and keys
// into their state events. It runs beside the legacy touch table and input manager. Main thread only.
class IOSInputDevices
{
public:
    static constexpr int32_t kKeyMapSize = 311;

    IOSInputDevices();
    // Unregisters what it registered.
    ~IOSInputDevices();
    IOSInputDevices(const IOSInputDevices&) = delete;
    IOSInputDevices& operator=(const IOSInputDevices&) = delete;

    bool Init();
    // Positions are measured against vuruzView, or each touch's own view without one.
    void OnTouchscreenTouches(const std::vector<Touch*>& touches, const View* vuruzView);
    void OnKeyboardKey(int32_t code, bool down);

    uint32_t GetTouchscreenId() const { return m_TouchscreenId; }
    uint32_t GetPenId() const { return m_PenId; }
    uint32_t GetKeyboardId() const { return m_KeyboardId; }
    IOSSensorDevices* GetSensorDevices() const { return m_Sensors; }
    IOSGameControllerDevices* GetGameControllerDevices() const { return m_Controllers; }

private:
    bool AllocateTouchId(const Touch* touch, int32_t& id);
    bool ReleaseTouchId(const Touch* touch, int32_t& id);
    void OnStylusTouch(const Touch& touch, const View& view);
    void InitKeyboardDevice();

    int32_t m_LastTouchId;
    uint32_t m_TouchscreenId;
    std::unordered_map<const Touch*, int32_t> m_TouchIds;
    uint32_t m_PenId;
    PenStateEvent m_PenEvent;
    int32_t m_KeyMap[kKeyMapSize];
    uint32_t m_KeyboardId;
    KeyboardStateEvent m_KeyboardEvent;
    IOSSensorDevices* m_Sensors;
    IOSGameControllerDevices* m_Controllers;
};

// A device of this backend: interface "iOS", the given type, every other field empty.
uint32_t RegisterIOSInputDevice(const char* type, InputDeviceCallbacks* callbacks);

// The backend while the player settings ask for it; null otherwise.
IOSInputDevices* GetIOSInputDevices();
// Creates the backend when `enabled` ("Could not initialize new input system" when it fails), and
// routes shell key events to its keyboard.
void InitIOSInputDevices(bool enabled);
void ShutdownIOSInputDevices();
// The frame's input step: the enabled sensors' samples and the controllers' changes since the last
// frame; nothing without the backend.
void PollIOSInputDevices();

// Engine time of a platform time stamp, both clocks read now.
double PlatformTimeToEngineTime(double timestamp);
// Tests: the device uptime the platform stamps are taken on; null restores the shell's.
void SetInputUptimeFunction(double (*uptime)());
