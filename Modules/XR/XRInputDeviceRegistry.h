#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

class IXRInputSubsystem;
class IXRInputSubsystemListener;
class XRInputDevice;

// The hub between input subsystems, which report devices, and the listeners that consume them.
// Main thread only.
class XRInputDeviceRegistry
{
public:
    explicit XRInputDeviceRegistry(MemLabelId label);
    XRInputDeviceRegistry(const XRInputDeviceRegistry&) = delete;
    XRInputDeviceRegistry& operator=(const XRInputDeviceRegistry&) = delete;

    // The index a subsystem puts in the high word of its device identifiers.
    uint32_t AddSubsystem(IXRInputSubsystem* subsystem);
    // Leaves the slot empty so that the other subsystems keep their indices.
    void RemoveSubsystem(IXRInputSubsystem* subsystem);
    const dynamic_array<IXRInputSubsystem*>& GetSubsystems() const { return m_Subsystems; }

    // Repeated connections and disconnections of unknown devices are ignored. Listeners hear of a
    // connection after the device joins the list, and of a disconnection before it leaves.
    void DeviceConnected(const XRInputDevice& device);
    void DeviceDisconnected(const XRInputDevice& device);
    const dynamic_array<uint64_t>& GetConnectedDevices() const { return m_ConnectedDevices; }

    void AddListener(IXRInputSubsystemListener* listener);
    void RemoveListener(IXRInputSubsystemListener* listener);

    // Null, or 0, when the identifier's high word names no subsystem.
    XRInputDevice* GetDevice(uint64_t deviceId) const;
    int64_t DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size) const;

    // Subsystems first, so that listeners see this pass's values.
    void Update(uint32_t updateType);
    void Reset();

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

private:
    IXRInputSubsystem* SubsystemFor(uint64_t deviceId) const;

    dynamic_array<IXRInputSubsystem*> m_Subsystems;
    dynamic_array<uint64_t> m_ConnectedDevices;
    dynamic_array<IXRInputSubsystemListener*> m_Listeners;
    bool m_Enabled;
};

XRInputDeviceRegistry& GetXRInputDeviceRegistry();
