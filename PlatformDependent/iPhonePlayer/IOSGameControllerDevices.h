#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "PlatformDependent/iPhonePlayer/IOSInputDeviceStates.h"

class GameController;
class GameControllerFramework;
struct GameControllerButton;
struct GameControllerDirectionPad;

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

// One new-input device per connected controller of the framework; a controller that reconnects is a
// new device. The framework announces neither connections nor value changes, so the frame's input
// step polls: it refreshes the list and queues a state for each element whose value moved. Main
// thread only.
class IOSGameControllerDevices
{
public:
    IOSGameControllerDevices();
    // Leaves the controllers; the devices stay registered.
    ~IOSGameControllerDevices();
    IOSGameControllerDevices(const IOSGameControllerDevices&) = delete;
    IOSGameControllerDevices& operator=(const IOSGameControllerDevices&) = delete;

    void RefreshGameControllers();
    void Poll();
    // 0 when the controller has no device.
    uint32_t GetDeviceId(const GameController* controller) const;
    size_t GetDeviceCount() const { return m_Entries.size(); }

private:
    // One element of the controller's profile: a button, or a pad or stick.
    struct ElementSlot
    {
        const GameControllerButton* button;
        const GameControllerDirectionPad* pad;
        int32_t kind; // 0 button, 1 direction pad, 3 stick
        int32_t index;
    };
    struct Entry
    {
        std::shared_ptr<GameController> controller;
        GameControllerStateEvent event;
        std::vector<ElementSlot> elements;
        bool seen;
    };

    void BindControllerElements(uint32_t deviceId, Entry& entry);
    void OnControllerElementChanged(Entry& entry, const ElementSlot& slot);
    void OnControllerPaused(uint32_t deviceId);

    GameControllerFramework* m_Framework;
    std::unordered_map<uint32_t, Entry> m_Entries;
};
