/*
 * Mirrors the framework's controllers as engine input devices, in a map from device id to
 * controller, bound elements and last state event. Poll first brings the map in line with the
 * connected controllers, then compares each bound element with the last event and queues a full
 * state when something differs. Pause presses take another path: a handler on the controller
 * queues them directly. Without the framework the controller list is empty and polling finds
 * nothing to do.
 */
#include "PlatformDependent/iPhonePlayer/IOSGameControllerDevices.h"
#include <cstring>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/GameControllers/GameControllerFramework.h"
#include "Runtime/Input/InputDeviceDescription.h"
#include "Runtime/Input/NativeInputSystem.h"

namespace
{
constexpr const char* kFrameworkPath = "/System/Library/Frameworks/GameController.framework";
constexpr int32_t kButtonKind = 0;
constexpr int32_t kDirectionPadKind = 1;
constexpr int32_t kStickKind = 3;
constexpr int32_t kPauseButton = 14;

// A JSON object with the one field controllerType: 1 for an extended profile, 0 for anything else,
// including a controller without a profile.
core::string Capabilities(bool extended)
{
    JSONWrite writer;
    const int32_t controllerType = extended ? 1 : 0;
    writer.Transfer(controllerType, "controllerType");
    core::string text;
    writer.OutputToString(text);
    return text;
}

// Keeps the bit and the value of one index in step: pressing index 12 sets bit 0x1000 and
// values[12]. The index must stay below 16, the length of values.
void SetButton(GameControllerStateEvent& event, int32_t index, bool pressed, float value)
{
    if (pressed)
        event.buttons |= 1u << index;
    else
        event.buttons &= ~(1u << index);
    event.values[index] = value;
}

void SetButton(GameControllerStateEvent& event, int32_t index, const GameControllerButton& button)
{
    SetButton(event, index, button.pressed, button.value);
}

// The elements both profiles share, in the order their changes are reported.
template <class Gamepad> void FaceAndShoulderElements(const Gamepad& pad, std::vector<const GameControllerButton*>& buttons)
{
    // These point into the controller's own profile, so they hold as long as the controller does.
    // The order must match kButtonSlots.
    buttons = {&pad.buttonA, &pad.buttonB, &pad.buttonX, &pad.buttonY, &pad.leftShoulder, &pad.rightShoulder};
}
} // namespace

IOSGameControllerDevices::IOSGameControllerDevices() : m_Framework(OpenGameControllerFramework(kFrameworkPath))
{
    // Controllers that are already connected get their devices here, before the first Poll.
    RefreshGameControllers();
}

IOSGameControllerDevices::~IOSGameControllerDevices()
{
    // The handlers capture this object, and the shared controllers may outlive it, so a later
    // pause press would otherwise call into freed memory.
    for (auto& entry : m_Entries)
        entry.second.controller->SetPausedHandler(nullptr);
}

void IOSGameControllerDevices::RefreshGameControllers()
{
    // Mark and sweep: the marks are cleared, set again for each controller still listed, and
    // entries left unmarked are removed at the end.
    for (auto& entry : m_Entries)
        entry.second.seen = false;
    const std::vector<std::shared_ptr<GameController>> controllers =
        m_Framework != nullptr ? m_Framework->GetControllers() : std::vector<std::shared_ptr<GameController>>();
    for (const std::shared_ptr<GameController>& controller : controllers)
    {
        // Controllers are matched by address. A known one keeps its device, bindings and last
        // event.
        const uint32_t known = GetDeviceId(controller.get());
        if (known != 0)
        {
            m_Entries[known].seen = true;
            continue;
        }
        InputDeviceDescription description;
        description.interfaceName = "iOS";
        description.type = "iOSGameController";
        description.product = !controller->vendorName.empty() ? controller->vendorName.c_str() : "Unknown";
        description.capabilities = Capabilities(controller->GetExtendedGamepad() != nullptr);
        const uint32_t deviceId = RegisterInputDeviceWithDescription(description, nullptr);
        // No entry is made for a failed registration, so the next refresh tries this controller
        // again.
        if (deviceId == 0)
            continue;
        Entry& entry = m_Entries[deviceId];
        entry.controller = controller;
        // The last event starts zeroed: controls at rest cause no event, while a button already
        // held is reported by the next poll.
        entry.event = MakeStateEvent<GameControllerStateEvent>(deviceId, kGameControllerStateFormat);
        entry.seen = true;
        BindControllerElements(deviceId, entry);
    }
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();)
    {
        if (entry->second.seen)
        {
            ++entry;
            continue;
        }
        UnregisterInputDevice(entry->first, -1.0);
        // erase returns the following entry, so the loop steps forward itself only past entries it
        // keeps.
        entry = m_Entries.erase(entry);
    }
}

void IOSGameControllerDevices::Poll()
{
    // Refreshing first means that a departed controller is not read and a new one is polled in the
    // same frame.
    RefreshGameControllers();
    for (auto& entry : m_Entries)
        for (const ElementSlot& slot : entry.second.elements)
            OnControllerElementChanged(entry.second, slot);
}

uint32_t IOSGameControllerDevices::GetDeviceId(const GameController* controller) const
{
    for (const auto& entry : m_Entries)
        if (entry.second.controller.get() == controller)
            return entry.first;
    return 0;
}

void IOSGameControllerDevices::BindControllerElements(uint32_t deviceId, Entry& entry)
{
    GameController& controller = *entry.controller;
    // Captures the id rather than the entry, which may be erased later. Set before the profiles
    // are looked at, so a controller without one still reports pause.
    controller.SetPausedHandler([this, deviceId](GameController&) { OnControllerPaused(deviceId); });
    std::vector<const GameControllerButton*> buttons;
    const GameControllerDirectionPad* dpad = nullptr;
    const ExtendedGamepad* extended = controller.GetExtendedGamepad();
    const BasicGamepad* basic = controller.GetGamepad();
    // When a controller offers both profiles the extended one is used, as it adds triggers and
    // sticks.
    if (extended != nullptr)
    {
        FaceAndShoulderElements(*extended, buttons);
        buttons.push_back(&extended->leftTrigger);
        buttons.push_back(&extended->rightTrigger);
        dpad = &extended->dpad;
    }
    else if (basic != nullptr)
    {
        FaceAndShoulderElements(*basic, buttons);
        dpad = &basic->dpad;
    }
    else
    {
        return;
    }
    // A, B, X, Y, the shoulders, then the triggers.
    static const int32_t kButtonSlots[] = {12, 13, 10, 11, 6, 7, 8, 9};
    // The position in the list picks the slot: buttonB, at position 1, gets 13. A basic profile
    // has six buttons, so the trigger slots 8 and 9 stay untouched.
    for (size_t i = 0; i < buttons.size(); ++i)
        entry.elements.push_back(ElementSlot{buttons[i], nullptr, kButtonKind, kButtonSlots[i]});
    entry.elements.push_back(ElementSlot{nullptr, dpad, kDirectionPadKind, 0});
    if (extended != nullptr)
    {
        // 4 and 5 just tell the sticks apart; they are not positions in values.
        entry.elements.push_back(ElementSlot{nullptr, &extended->leftThumbstick, kStickKind, 4});
        entry.elements.push_back(ElementSlot{nullptr, &extended->rightThumbstick, kStickKind, 5});
    }
}

void IOSGameControllerDevices::OnControllerElementChanged(Entry& entry, const ElementSlot& slot)
{
    // Starts from the last event, so the other controls keep their state. If A and B change in one
    // poll, two events go out, and the second also contains the change of A.
    GameControllerStateEvent event = entry.event;
    switch (slot.kind)
    {
    case kButtonKind:
        SetButton(event, slot.index, *slot.button);
        break;
    case kDirectionPadKind:
        SetButton(event, 0, slot.pad->up);
        SetButton(event, 1, slot.pad->down);
        SetButton(event, 2, slot.pad->left);
        SetButton(event, 3, slot.pad->right);
        break;
    case kStickKind:
        if (slot.index == 5)
        {
            event.rightStickX = slot.pad->x;
            event.rightStickY = slot.pad->y;
        }
        else
        {
            event.leftStickX = slot.pad->x;
            event.leftStickY = slot.pad->y;
        }
        break;
    }
    // Polled: only an element whose value moved is a change.
    if (std::memcmp(&event, &entry.event, sizeof(event)) == 0)
        return;
    entry.event = event;
    // Stamped after the comparison: until then both copies hold the old time, so the time alone
    // never counts as a change.
    entry.event.state.header.time = InputEventTime();
    QueueInputEvent(entry.event.state.header);
}

void IOSGameControllerDevices::OnControllerPaused(uint32_t deviceId)
{
    // The device may have been removed since the handler was set; the press is then dropped.
    const auto found = m_Entries.find(deviceId);
    if (found == m_Entries.end())
        return;
    // Changes the stored event itself, which ends with the pause bit clear, so later element
    // events do not carry the press. Both events share one time.
    GameControllerStateEvent& event = found->second.event;
    event.state.header.time = InputEventTime();
    // The framework reports only the press: a press and a release make the pause a button.
    SetButton(event, kPauseButton, true, 1.0f);
    QueueInputEvent(event.state.header);
    SetButton(event, kPauseButton, false, 0.0f);
    QueueInputEvent(event.state.header);
}
