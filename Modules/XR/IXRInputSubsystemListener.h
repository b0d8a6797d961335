#pragma once
#include <cstdint>

class XRInputDevice;

// A consumer of input devices. Constructing one joins the registry; a derived constructor calls
// ReplayConnectedDevices once it is ready, so that it learns of devices connected before it.
class IXRInputSubsystemListener
{
public:
    virtual ~IXRInputSubsystemListener();
    virtual void Reset() = 0;
    virtual void DeviceConnected(const XRInputDevice& device) = 0;
    virtual void DeviceDisconnected(const XRInputDevice& device) = 0;
    virtual void Update(uint32_t updateType) = 0;

protected:
    IXRInputSubsystemListener();
    IXRInputSubsystemListener(const IXRInputSubsystemListener&) = delete;
    IXRInputSubsystemListener& operator=(const IXRInputSubsystemListener&) = delete;

    // DeviceConnected for every connected device still found, in connection order.
    void ReplayConnectedDevices();
};
