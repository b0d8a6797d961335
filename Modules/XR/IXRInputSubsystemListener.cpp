#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Modules/XR/XRInputDeviceRegistry.h"

IXRInputSubsystemListener::IXRInputSubsystemListener()
{
    GetXRInputDeviceRegistry().AddListener(this);
}

IXRInputSubsystemListener::~IXRInputSubsystemListener()
{
    GetXRInputDeviceRegistry().RemoveListener(this);
}

void IXRInputSubsystemListener::ReplayConnectedDevices()
{
    XRInputDeviceRegistry& registry = GetXRInputDeviceRegistry();
    // By index: a listener may connect or drop devices from inside its own notification.
    for (size_t i = 0; i < registry.GetConnectedDevices().size(); ++i)
        if (XRInputDevice* device = registry.GetDevice(registry.GetConnectedDevices()[i]))
            DeviceConnected(*device);
}
