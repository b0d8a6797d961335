#pragma once
#include <cstdint>
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

class InputManager;

struct XRInputMapping
{
    int32_t featureIndex;
    int32_t featureType;
    int32_t target;     // button index, or the axis of x
    int32_t secondAxis; // the axis of y, -1 none
    bool invertSecond;
};
struct XRInputMappedDevice
{
    uint64_t deviceId;
    const XRInputDevice* device;
    dynamic_array<XRInputMapping> mappings;
    int32_t joystickEntry; // the device name's place in the joystick names
};
template <> struct IsBitwiseRelocatable<XRInputMappedDevice> : std::true_type
{
};

// Makes XR controllers joysticks of the legacy input manager: each mapped device gets a named
// joystick row, its buttons that row's key codes and its axes that row's axes, and pressed generic
// buttons also show on row 0, which all joysticks share. Main thread only.
class XRInputManager : public IXRInputSubsystemListener
{
public:
    static constexpr int32_t kButtonCount = 20;

    typedef XRInputMapping Mapping;
    typedef XRInputMappedDevice DeviceEntry;

    explicit XRInputManager(MemLabelId label);
    ~XRInputManager() override;

    void Reset() override;
    void DeviceConnected(const XRInputDevice& device) override;
    void DeviceDisconnected(const XRInputDevice& device) override;
    void Update(uint32_t updateType) override;

    const dynamic_array<DeviceEntry>& GetDevices() const { return m_Devices; }

private:
    void UpdateDevice(const DeviceEntry& entry, int32_t row, InputManager* input);
    void MergeButton(int32_t button, bool pressed);

    dynamic_array<DeviceEntry> m_Devices;
    // Two halves per generic button, one per alternate frame: 255 no device reported it, else 0 or 1.
    uint8_t m_ButtonStates[kButtonCount][2];
    int32_t m_CurrentHalf;
};

XRInputManager& GetXRInputManager();
