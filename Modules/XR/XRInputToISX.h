#pragma once
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

class XRToISXDevice;

// Publishes connected XR devices to the native input system when the player enables its native
// backends, and sends their state each pass. Main thread only.
class XRInputToISX : public IXRInputSubsystemListener
{
public:
    explicit XRInputToISX(MemLabelId label);
    // Removes every published device before leaving the registry.
    ~XRInputToISX() override;

    void Reset() override {}
    void DeviceConnected(const XRInputDevice& device) override;
    void DeviceDisconnected(const XRInputDevice& device) override;
    void Update(uint32_t updateType) override;

    const dynamic_array<XRToISXDevice*>& GetDevices() const { return m_Devices; }

private:
    XRToISXDevice** FindMatch(const XRInputDevice& device);

    dynamic_array<XRToISXDevice*> m_Devices;
};

XRInputToISX& GetXRInputToISX();
