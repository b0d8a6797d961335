/*
 * Feeds the readings of connected XR devices into the joystick axes and key states of the legacy
 * input manager. On connection a device's features are matched to usages once and kept as
 * mappings; the early pass then walks those mappings, reads each feature and writes to the
 * device's joystick row. Button readings from all devices are also merged into a table with one
 * half for this pass and one for the last, and differences between the halves drive row 0. An
 * entry keeps a pointer to its device, so the device must stay alive until it is disconnected
 * here.
 */
#include "Modules/XR/XRInputManager.h"
#include <cstring>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/XRInputDevice.h"
#include "Modules/XR/XRInputUsages.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/JoystickNameRegistry.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRInputManager> s_Manager(kMemVR, "XRInputManager", "VR");
StaticInitRegistration s_Creation([](void*) { GetXRInputManager(); }, nullptr, 0);

// Differs from both 0 and 1, and fits a byte so that memset can fill the table with it.
const uint8_t kNotReported = 255;
// Rows 0 to 16, row 0 being the combined one.
const int32_t kJoystickRows = 17;
const int32_t kJoystickAxes = 28;

// Role 2 and role 3 controllers share the usages and types; where they land differs by hand.
struct ControllerRow
{
    // A pointer to member keeps the table constant data; the hashed usage behind it is fetched
    // when a device connects.
    XRInputUsage XRInputUsages::*usage;
    int32_t type;
    // Indexed by role minus 2. The number is a button for button rows and an axis for the others.
    int32_t target[2];
    int32_t second[2];
    bool invert[2];
};
const int32_t kB = kXRInputFeatureButton;
const int32_t k1 = kXRInputFeatureAxis1D;
const int32_t k2 = kXRInputFeatureAxis2D;
// Traced for a role 3 device: primary2DAxis puts x on axis 3 and -y on axis 4, and primaryButton
// becomes button 0. With role 2 the same two rows give axes 0 and 1, and button 2.
const ControllerRow kControllerRows[] = {
    // usage, type, {role 2, role 3} target, second axis, y inverted
    {&XRInputUsages::primary2DAxis, k2, {0, 3}, {1, 4}, {true, true}},
    {&XRInputUsages::dPad, k2, {5, 5}, {6, 6}, {false, false}},
    {&XRInputUsages::trigger, k1, {8, 9}, {-1, -1}, {false, false}},
    {&XRInputUsages::grip, k1, {10, 11}, {-1, -1}, {false, false}},
    {&XRInputUsages::indexTouch, k1, {12, 13}, {-1, -1}, {false, false}},
    {&XRInputUsages::thumbTouch, k1, {14, 15}, {-1, -1}, {false, false}},
    {&XRInputUsages::secondary2DAxis, k2, {16, 18}, {17, 19}, {true, true}},
    {&XRInputUsages::indexFinger, k1, {20, 21}, {-1, -1}, {false, false}},
    {&XRInputUsages::middleFinger, k1, {22, 23}, {-1, -1}, {false, false}},
    {&XRInputUsages::ringFinger, k1, {24, 25}, {-1, -1}, {false, false}},
    {&XRInputUsages::pinkyFinger, k1, {26, 27}, {-1, -1}, {false, false}},
    {&XRInputUsages::combinedTrigger, k1, {2, 2}, {-1, -1}, {false, false}},
    {&XRInputUsages::primaryButton, kB, {2, 0}, {-1, -1}, {false, false}},
    {&XRInputUsages::primaryTouch, kB, {12, 10}, {-1, -1}, {false, false}},
    {&XRInputUsages::secondaryButton, kB, {3, 1}, {-1, -1}, {false, false}},
    {&XRInputUsages::secondaryTouch, kB, {13, 11}, {-1, -1}, {false, false}},
    {&XRInputUsages::gripButton, kB, {4, 5}, {-1, -1}, {false, false}},
    {&XRInputUsages::triggerButton, kB, {14, 15}, {-1, -1}, {false, false}},
    {&XRInputUsages::menuButton, kB, {6, 7}, {-1, -1}, {false, false}},
    {&XRInputUsages::axisClick2D, kB, {8, 9}, {-1, -1}, {false, false}},
    {&XRInputUsages::axisTouch2D, kB, {16, 17}, {-1, -1}, {false, false}},
    {&XRInputUsages::thumbrest, kB, {18, 19}, {-1, -1}, {false, false}},
};

// The input manager drops nothing itself, so rows and axes it does not have are dropped here.
void SetAxis(InputManager* input, int32_t row, int32_t axis, float value)
{
    if (input != nullptr && row < kJoystickRows && axis >= 0 && axis < kJoystickAxes)
        input->SetJoystickAxisValue(row, axis, value);
}
} // namespace

XRInputManager::XRInputManager(MemLabelId label) : m_Devices(label), m_CurrentHalf(0)
{
    std::memset(m_ButtonStates, kNotReported, sizeof(m_ButtonStates));
    // Called from this body, after the members are ready, because virtual calls made while the
    // base is under construction would not reach the overrides below.
    ReplayConnectedDevices();
}

XRInputManager::~XRInputManager()
{
    m_Devices.clear_dealloc();
}

void XRInputManager::Reset()
{
    // Devices and their mappings stay; the button history goes. The next pass therefore compares
    // against 255 and writes row 0 for each button that is reported, even a released one.
    m_CurrentHalf = 0;
    std::memset(m_ButtonStates, kNotReported, sizeof(m_ButtonStates));
}

void XRInputManager::DeviceConnected(const XRInputDevice& device)
{
    const XRInputUsages& usages = GetXRInputUsages();
    DeviceEntry* entry = nullptr;
    // The first feature that maps creates the entry, so a device with no usable feature gets
    // neither an entry nor a joystick name. The pointer stays valid because the list grows at most
    // once per call.
    auto add = [&](int32_t feature, int32_t type, int32_t target, int32_t second, bool invert) {
        if (entry == nullptr)
        {
            entry = &m_Devices.emplace_back();
            entry->deviceId = device.deviceId;
            entry->device = &device;
            entry->mappings.set_memory_label(kMemVR);
            JoystickNameRegistry& joysticks = GetJoystickNameRegistry();
            entry->joystickEntry = joysticks.GetJoystickEntry(device.name.c_str());
            joysticks.SetJoystickEntryConnected(entry->joystickEntry, true);
        }
        entry->mappings.push_back(Mapping{feature, type, target, second, invert});
    };
    for (int32_t i = 0; i < XRInputUsages::kButtonIdCount; ++i)
    {
        const int32_t feature = device.FindFeature(usages.buttonIds[i]);
        // ButtonId5 lands on button 5. A feature of another type under that usage is passed over.
        if (feature >= 0 && device.GetFeatureType(feature) == kXRInputFeatureButton)
            add(feature, kXRInputFeatureButton, i, -1, false);
    }
    for (int32_t j = 0; j < XRInputUsages::kAxisIdCount; ++j)
    {
        const int32_t feature = device.FindFeature(usages.axisIds[j]);
        const int32_t type = feature >= 0 ? device.GetFeatureType(feature) : -1;
        // A missing feature has type -1 here and leaves by the same test as one of an unsuitable
        // type.
        if (type != kXRInputFeatureAxis1D && type != kXRInputFeatureAxis2D)
            continue;
        // The last generic axis has no neighbour for its y.
        const int32_t second = type == kXRInputFeatureAxis2D && j + 1 < kJoystickAxes ? j + 1 : -1;
        // Names count from 1 and axes from 0, so a 2D feature under AxisId4 takes axes 3 and 4. If
        // the device also has AxisId5, that mapping comes later in the list and is written to axis
        // 4 last.
        add(feature, type, j, second, false);
    }
    // These mappings come on top of the generic ones, so a target can be fed twice. On a shared
    // axis the row from this table is written last; on a shared button the merged state is pressed
    // if either feature is.
    if (device.role == 2 || device.role == 3)
    {
        const int hand = device.role - 2;
        for (const ControllerRow& row : kControllerRows)
        {
            const int32_t feature = device.FindFeature(usages.*row.usage);
            if (feature >= 0 && device.GetFeatureType(feature) == row.type)
                add(feature, row.type, row.target[hand], row.second[hand], row.invert[hand]);
        }
    }
}

void XRInputManager::DeviceDisconnected(const XRInputDevice& device)
{
    for (size_t i = 0; i < m_Devices.size(); ++i)
    {
        if (m_Devices[i].deviceId != device.deviceId)
            continue;
        // The name is marked, not taken out, so the entry numbers stored for other devices, and
        // with them their rows, are not touched here.
        GetJoystickNameRegistry().SetJoystickEntryConnected(m_Devices[i].joystickEntry, false);
        m_Devices.erase(m_Devices.begin() + i);
        return;
    }
}

void XRInputManager::MergeButton(int32_t button, bool pressed)
{
    if (button < 0 || button >= kButtonCount)
        return;
    uint8_t& state = m_ButtonStates[button][m_CurrentHalf];
    // The first report replaces the marker and later ones are combined: released then pressed
    // gives 0 | 1 = 1, and pressed then released stays 1. Without the marker test, 255 | 0 would
    // stay 255 and a released button would pass for an unreported one.
    state = state == kNotReported ? static_cast<uint8_t>(pressed) : static_cast<uint8_t>(state | pressed);
}

void XRInputManager::UpdateDevice(const DeviceEntry& entry, int32_t row, InputManager* input)
{
    const XRInputDevice& device = *entry.device;
    // A row's twenty button codes follow one another (targets are 0 to 19); past the last row none.
    const int32_t firstKey = JoystickButtonKeyCode(row, 0);
    for (const Mapping& mapping : entry.mappings)
    {
        switch (mapping.featureType)
        {
            case kXRInputFeatureButton:
            {
                bool pressed;
                // A failed read writes nothing, so the row's key is left as it was. In the merged
                // table the button stays unreported unless another mapping supplies it.
                if (!device.ReadButton(mapping.featureIndex, pressed))
                    break;
                // Without key codes for the row the key is 0 rather than the bare target; 0 + 5
                // would otherwise address key 5.
                if (input != nullptr)
                    input->SetKeyState(firstKey != 0 ? firstKey + mapping.target : 0, pressed);
                // Merged even if the row has no key codes, so the button can still show on row 0.
                MergeButton(mapping.target, pressed);
                break;
            }
            case kXRInputFeatureAxis1D:
            {
                float value;
                if (device.ReadAxis(mapping.featureIndex, value))
                    SetAxis(input, row, mapping.target, value);
                break;
            }
            case kXRInputFeatureAxis2D:
            {
                Vector2f value;
                if (!device.ReadAxis2D(mapping.featureIndex, value))
                    break;
                SetAxis(input, row, mapping.target, value.x);
                // A primary2DAxis y of 0.75 is written as -0.75; generic axes pass y on unchanged.
                if (mapping.secondAxis != -1)
                    SetAxis(input, row, mapping.secondAxis, mapping.invertSecond ? -value.y : value.y);
                break;
            }
            default:
                break;
        }
    }
}

void XRInputManager::Update(uint32_t updateType)
{
    // One pass per frame: a second would swap the halves again and compare two readings of the
    // same frame instead of two frames.
    if (updateType != kXRInputUpdateEarly || m_Devices.empty())
        return;
    InputManager* input = GetInputManagerPtr();
    // Just this pass's half is cleared. The other holds the last pass's result, which the
    // comparison further down needs.
    const int32_t current = m_CurrentHalf;
    for (int32_t i = 0; i < kButtonCount; ++i)
        m_ButtonStates[i][current] = kNotReported;
    // Joystick numbers follow the platform's joysticks, whose count is refreshed once per pass; row 0
    // is the combined one.
    JoystickNameRegistry& joysticks = GetJoystickNameRegistry();
    // With 3 platform joysticks, entry 0 gets row 4 and entry 2 gets row 6. Axis values for row 17
    // and beyond are dropped by SetAxis.
    const int32_t firstRow = joysticks.GetPlatformJoystickCount() + 1;
    const std::vector<JoystickNameRegistry::Entry>& names = joysticks.GetEntries();
    for (const DeviceEntry& entry : m_Devices)
    {
        // A device in the list counts as connected, so a mark lost since the last pass is
        // restored.
        if (!names[entry.joystickEntry].connected)
            joysticks.SetJoystickEntryConnected(entry.joystickEntry, true);
        UpdateDevice(entry, firstRow + entry.joystickEntry, input);
    }
    // Row 0 changes only when the merged state differs from the last frame's, so a button no device
    // reports any more is released there once.
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (m_ButtonStates[i][current] != m_ButtonStates[i][1 - current] && input != nullptr)
            input->SetKeyState(JoystickButtonKeyCode(0, i), m_ButtonStates[i][current] == 1);
    // Has to follow the device loop, so that the axes being combined are the ones written in this
    // pass.
    if (input != nullptr && !IsPlaying())
        input->CombineJoystickAxes();
    // Swapped last, because MergeButton reads the member while the loops above use the local copy;
    // both must name the same half throughout the pass.
    m_CurrentHalf = 1 - current;
}

XRInputManager& GetXRInputManager()
{
    return s_Manager.Get();
}
