/*
 * Owns one heap object per published XR device and asks each to send its state on every update
 * pass, whatever the pass type. Connection creates the object, and disconnection or destruction
 * deletes it.
 */
#include "Modules/XR/XRInputToISX.h"
#include "Modules/XR/XRInputDevice.h"
#include "Modules/XR/XRToISXDevice.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRInputToISX> s_Bridge(kMemVR, "XRInputToISX", "VR");
StaticInitRegistration s_Creation([](void*) { GetXRInputToISX(); }, nullptr, 0);

bool NativeBackendsEnabled()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->enableNativePlatformBackendsForNewInputSystem;
}
} // namespace

XRInputToISX::XRInputToISX(MemLabelId) : m_Devices(kMemDynamicArray)
{
    ReplayConnectedDevices();
}

XRInputToISX::~XRInputToISX()
{
    for (XRToISXDevice* device : m_Devices)
        VZ_DELETE(device, kMemVR);
    m_Devices.clear_dealloc();
}

XRToISXDevice** XRInputToISX::FindMatch(const XRInputDevice& device)
{
    // Iterating by reference makes the result the address of a slot in m_Devices, which erase can
    // take. It goes stale once the list changes.
    for (XRToISXDevice*& published : m_Devices)
        if (published->Matches(device))
            return &published;
    return nullptr;
}

void XRInputToISX::DeviceConnected(const XRInputDevice& device)
{
    // The setting is read at connection, so changing it later neither withdraws published devices
    // nor adds those already connected.
    if (!NativeBackendsEnabled() || FindMatch(device) != nullptr)
        return;
    // The event's size field is 16 bits; a larger state could never be sent whole.
    if (device.stateSize < 0 || device.stateSize > XRToISXDevice::kMaxStateSize)
        return;
    m_Devices.push_back(VZ_NEW(XRToISXDevice, kMemVR)(device));
}

void XRInputToISX::DeviceDisconnected(const XRInputDevice& device)
{
    XRToISXDevice** match = FindMatch(device);
    if (match == nullptr)
        return;
    // The object goes first, while its slot still holds the pointer; erasing the slot does not
    // free it.
    VZ_DELETE(*match, kMemVR);
    m_Devices.erase(match);
}

void XRInputToISX::Update(uint32_t)
{
    for (XRToISXDevice* device : m_Devices)
        device->SendStateIfChanged();
}

XRInputToISX& GetXRInputToISX()
{
    return s_Bridge.Get();
}
