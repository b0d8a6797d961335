#pragma once
#include <cstdint>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/XRInputDevice.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

struct VRHapticStateMap;

// Device commands, four letters with the first in the high byte.
enum VRInputCommand : uint32_t
{
    kVRCommandHapticCapabilities = 0x58484330, // XHC0, 20 bytes
    kVRCommandHapticImpulse = 0x58484930,      // XHI0, 12 bytes
    kVRCommandHapticState = 0x58485330,        // XHS0, 12 bytes
    kVRCommandHapticStop = 0x58485354,         // XHST
    kVRCommandHapticBuffer = 0x58485530,       // XHU0, 1032 bytes
    kVRCommandGeneral = 0x58524330,            // XRC0, for the command provider
};

struct VRInputDeviceEntry
{
    int32_t deviceNumber; // the low word of the device identifier
    XRInputDevice device;
};

// The VR device layer's general command entry.
struct VRCommandProvider
{
    void (*generalCommand)(int32_t command, uint64_t deviceId, uint64_t targetId, void* buffer, uint32_t size);
};

// The input subsystem of devices a VR device layer drives. The layer fills the device list, the
// haptic-state map and the command provider; this answers haptics commands and follows the
// registry's enabled flag. Main thread only.
class VRInputSubsystem : public IXRInputSubsystem
{
public:
    static constexpr uint32_t kMaxHapticSamples = 1024;

    explicit VRInputSubsystem(MemLabelId label);
    ~VRInputSubsystem() override;

    void Update(uint32_t updateType) override;
    // 1 when handled, else 0.
    int64_t DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size) override;
    XRInputDevice* GetDevice(uint64_t deviceId) override { return FindDevice(deviceId); }
    XRInputDevice* FindDevice(uint64_t deviceId) override;

    // The layer's; entries stay owned by it.
    dynamic_array<VRInputDeviceEntry*>& GetDevices() { return m_Devices; }
    void SetHapticStates(VRHapticStateMap* states) { m_HapticStates = states; }
    void SetCommandProvider(const VRCommandProvider* provider) { m_CommandProvider = provider; }

    bool Impulse(int32_t deviceNumber, int32_t channel, float amplitude, float duration);
    bool StoreSamples(int32_t deviceNumber, int32_t channel, const uint8_t* samples, uint32_t count);
    void Stop(int32_t deviceNumber);

private:
    bool m_Connected;
    int32_t m_LayerIndex;
    uint64_t m_LayerValue;
    dynamic_array<VRInputDeviceEntry*> m_Devices;
    VRHapticStateMap* m_HapticStates;
    const VRCommandProvider* m_CommandProvider;
};

VRInputSubsystem& GetVRInputSubsystem();
