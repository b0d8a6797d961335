#include "PlatformDependent/iPhonePlayer/IOSGameControllerDevices.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Runtime/Input/InputDeviceDescription.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
NewInputGameControllerSource* s_Source = nullptr;

constexpr int32_t kButtonKind = 0;
constexpr int32_t kDirectionPadKind = 1;
constexpr int32_t kStickKind = 3;
constexpr int32_t kPauseButton = 14;

struct ElementRow
{
    GameControllerElement element;
    int32_t kind;
    int32_t index;
    bool extendedOnly;
};
constexpr ElementRow kElementRows[] = {
    {GameControllerElement::kButtonA, kButtonKind, 12, false},
    {GameControllerElement::kButtonB, kButtonKind, 13, false},
    {GameControllerElement::kButtonX, kButtonKind, 10, false},
    {GameControllerElement::kButtonY, kButtonKind, 11, false},
    {GameControllerElement::kLeftShoulder, kButtonKind, 6, false},
    {GameControllerElement::kRightShoulder, kButtonKind, 7, false},
    {GameControllerElement::kLeftTrigger, kButtonKind, 8, true},
    {GameControllerElement::kRightTrigger, kButtonKind, 9, true},
    {GameControllerElement::kDirectionPad, kDirectionPadKind, 0, false},
    {GameControllerElement::kLeftStick, kStickKind, 4, true},
    {GameControllerElement::kRightStick, kStickKind, 5, true},
    {GameControllerElement::kPause, kButtonKind, kPauseButton, false},
};

core::string Capabilities(bool extended)
{
    JSONWrite writer;
    const int32_t controllerType = extended ? 1 : 0;
    writer.Transfer(controllerType, "controllerType");
    core::string text;
    writer.OutputToString(text);
    return text;
}

void SetButton(GameControllerStateEvent& event, int32_t index, const GameControllerButtonValue& value)
{
    if (value.pressed)
        event.buttons |= 1u << index;
    else
        event.buttons &= ~(1u << index);
    event.values[index] = value.value;
}
} // namespace

NewInputGameController::~NewInputGameController()
{
}

NewInputGameControllerSource::~NewInputGameControllerSource()
{
}

void SetNewInputGameControllerSource(NewInputGameControllerSource* source)
{
    s_Source = source;
}

NewInputGameControllerSource* GetNewInputGameControllerSource()
{
    return s_Source;
}

IOSGameControllerDevices::IOSGameControllerDevices()
{
    Refresh();
    NotificationCenter& center = NotificationCenter::GetDefault();
    center.AddObserver(this, kGameControllerDidConnectNotification, [this](const Notification&) { Refresh(); });
    center.AddObserver(this, kGameControllerDidDisconnectNotification, [this](const Notification&) { Refresh(); });
}

IOSGameControllerDevices::~IOSGameControllerDevices()
{
    NotificationCenter::GetDefault().RemoveObserver(this);
    for (auto& entry : m_Entries)
    {
        entry.second.controller->SetValueChangedHandler(nullptr);
        entry.second.controller->SetPausedHandler(nullptr);
    }
}

void IOSGameControllerDevices::Refresh()
{
    for (auto& entry : m_Entries)
        entry.second.seen = false;
    const std::vector<NewInputGameController*> controllers =
        s_Source != nullptr ? s_Source->GetControllers() : std::vector<NewInputGameController*>();
    for (NewInputGameController* controller : controllers)
    {
        const uint32_t known = GetDeviceId(controller);
        if (known != 0)
        {
            m_Entries[known].seen = true;
            continue;
        }
        InputDeviceDescription description;
        description.interfaceName = "iOS";
        description.type = "iOSGameController";
        const char* vendor = controller->GetVendorName();
        description.product = vendor != nullptr ? vendor : "Unknown";
        description.capabilities = Capabilities(controller->HasExtendedProfile());
        const uint32_t deviceId = RegisterInputDeviceWithDescription(description, nullptr);
        if (deviceId == 0)
            continue;
        Entry& entry = m_Entries[deviceId];
        entry.controller = controller;
        entry.event = MakeStateEvent<GameControllerStateEvent>(deviceId, kGameControllerStateFormat);
        entry.seen = true;
        Bind(deviceId, entry);
    }
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();)
    {
        if (entry->second.seen)
        {
            ++entry;
            continue;
        }
        UnregisterInputDevice(entry->first, -1.0);
        entry = m_Entries.erase(entry);
    }
}

uint32_t IOSGameControllerDevices::GetDeviceId(const NewInputGameController* controller) const
{
    for (const auto& entry : m_Entries)
        if (entry.second.controller == controller)
            return entry.first;
    return 0;
}

void IOSGameControllerDevices::Bind(uint32_t deviceId, Entry& entry)
{
    NewInputGameController& controller = *entry.controller;
    controller.SetPausedHandler([this, deviceId] { OnPaused(deviceId); });
    const bool extended = controller.HasExtendedProfile();
    if (!extended && !controller.HasBasicProfile())
        return;
    for (const ElementRow& row : kElementRows)
        if (extended || !row.extendedOnly)
            entry.elements[static_cast<int32_t>(row.element)] = ElementSlot{row.kind, row.index};
    controller.SetValueChangedHandler(
        [this, deviceId](GameControllerElement element) { OnElementChanged(deviceId, element); });
}

void IOSGameControllerDevices::OnElementChanged(uint32_t deviceId, GameControllerElement element)
{
    const auto found = m_Entries.find(deviceId);
    if (found == m_Entries.end())
        return;
    Entry& entry = found->second;
    const auto slot = entry.elements.find(static_cast<int32_t>(element));
    if (slot == entry.elements.end())
        return;
    GameControllerStateEvent& event = entry.event;
    event.state.header.time = InputEventTime();
    const GameControllerElementValue value = entry.controller->GetElementValue(element);
    switch (slot->second.kind)
    {
    case kButtonKind:
        SetButton(event, slot->second.index, value.button);
        break;
    case kDirectionPadKind:
        SetButton(event, 0, value.up);
        SetButton(event, 1, value.down);
        SetButton(event, 2, value.left);
        SetButton(event, 3, value.right);
        break;
    case kStickKind:
        if (slot->second.index == 5)
        {
            event.rightStickX = value.x;
            event.rightStickY = value.y;
        }
        else
        {
            event.leftStickX = value.x;
            event.leftStickY = value.y;
        }
        break;
    default:
        // Still queued: the state so far is valid.
        ErrorString("Unknown Game Controller event type");
        break;
    }
    QueueInputEvent(event.state.header);
}

void IOSGameControllerDevices::OnPaused(uint32_t deviceId)
{
    const auto found = m_Entries.find(deviceId);
    if (found == m_Entries.end())
        return;
    GameControllerStateEvent& event = found->second.event;
    event.state.header.time = InputEventTime();
    // The framework reports only the press: a press and a release make the pause a button.
    SetButton(event, kPauseButton, GameControllerButtonValue{true, 1.0f});
    QueueInputEvent(event.state.header);
    SetButton(event, kPauseButton, GameControllerButtonValue{false, 0.0f});
    QueueInputEvent(event.state.header);
}
