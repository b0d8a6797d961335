#pragma once
#include <cstdint>
#include <unordered_map>
#include "PlatformDependent/iPhonePlayer/IOSInputDeviceStates.h"
#include "PlatformDependent/iPhonePlayer/NewInputGameControllerSource.h"

constexpr uint32_t kGameControllerStateFormat = MakeInputFourCC('I', 'G', 'C', ' ');

#pragma pack(push, 1)
struct GameControllerStateEvent
{
    StateEvent state;
    uint32_t buttons;
    float values[16];
    float leftStickX;
    float leftStickY;
    float rightStickX;
    float rightStickY;
};
#pragma pack(pop)
static_assert(sizeof(GameControllerStateEvent) == 108, "game controller state event");

// One new-input device per connected controller, refreshed when controllers come and go; a
// controller that reconnects is a new device. Main thread only.
class IOSGameControllerDevices
{
public:
    IOSGameControllerDevices();
    // Stops observing; the devices stay registered.
    ~IOSGameControllerDevices();
    IOSGameControllerDevices(const IOSGameControllerDevices&) = delete;
    IOSGameControllerDevices& operator=(const IOSGameControllerDevices&) = delete;

    void Refresh();
    // 0 when the controller has no device.
    uint32_t GetDeviceId(const NewInputGameController* controller) const;
    size_t GetDeviceCount() const { return m_Entries.size(); }

private:
    struct ElementSlot
    {
        int32_t kind; // 0 button, 1 direction pad, 3 stick
        int32_t index;
    };
    struct Entry
    {
        NewInputGameController* controller;
        GameControllerStateEvent event;
        std::unordered_map<int32_t, ElementSlot> elements;
        bool seen;
    };

    void Bind(uint32_t deviceId, Entry& entry);
    void OnElementChanged(uint32_t deviceId, GameControllerElement element);
    void OnPaused(uint32_t deviceId);

    std::unordered_map<uint32_t, Entry> m_Entries;
};
