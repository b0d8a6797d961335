/*
 * Routes device reports, device queries and two update passes between the input subsystems and the
 * listeners. A device identifier carries its subsystem's slot in the upper 32 bits, so a query
 * goes straight to that slot and the device object is then found by the subsystem. The connected
 * list holds bare identifiers. Construction hooks plain functions into the frame and global
 * callbacks, and these come back in through the accessor.
 */
#include "Modules/XR/XRInputDeviceRegistry.h"
#include <algorithm>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Modules/XR/XRFrameCallbacks.h"
#include "Modules/XR/XRInputDevice.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRInputDeviceRegistry> s_Registry(kMemVR, "XRInputDeviceRegistry", "VR");

void EarlyUpdatePass()
{
    GetXRInputDeviceRegistry().Update(kXRInputUpdateEarly);
}

void BeforeRenderPass()
{
    GetXRInputDeviceRegistry().Update(kXRInputUpdateBeforeRender);
}

void ResetListeners()
{
    GetXRInputDeviceRegistry().Reset();
}

void RegisterOnce(CallbackArray<>& array, CallbackArray<>::Callback callback)
{
    // The callbacks fetch the registry anew when they run, so one registration serves whichever
    // instance exists. Without the test, constructing the registry again would add them a second
    // time.
    if (!array.IsRegistered(callback))
        array.Register(callback);
}

// After the frame callbacks, before the listeners of the input bridges.
StaticInitRegistration s_EarlyCreation([](void*) { GetXRInputDeviceRegistry(); }, nullptr, -1);
} // namespace

XRInputDeviceRegistry::XRInputDeviceRegistry(MemLabelId label)
    : m_Subsystems(label), m_ConnectedDevices(label), m_Listeners(label), m_Enabled(true)
{
    XRFrameCallbacks& frame = GetXRFrameCallbacks();
    RegisterOnce(frame.update, &EarlyUpdatePass);
    RegisterOnce(frame.frameStarted, &BeforeRenderPass);
    // Listeners hold managed and per-device state that goes stale with the domain and at quit.
    GlobalCallbacks& global = GetGlobalCallbacks();
    RegisterOnce(global.beforeDomainUnload, &ResetListeners);
    RegisterOnce(global.playerQuit, &ResetListeners);
}

uint32_t XRInputDeviceRegistry::AddSubsystem(IXRInputSubsystem* subsystem)
{
    m_Subsystems.push_back(subsystem);
    // The slot just filled is the index: the third call returns 2, and that subsystem's
    // identifiers start at 2 << 32 = 8589934592. Emptied slots are not filled again, so an old
    // identifier cannot reach a newer subsystem.
    return static_cast<uint32_t>(m_Subsystems.size() - 1);
}

void XRInputDeviceRegistry::RemoveSubsystem(IXRInputSubsystem* subsystem)
{
    // Identifiers of the subsystem's devices stay in the connected list; from here on they resolve
    // to null.
    std::replace(m_Subsystems.begin(), m_Subsystems.end(), subsystem, static_cast<IXRInputSubsystem*>(nullptr));
}

void XRInputDeviceRegistry::DeviceConnected(const XRInputDevice& device)
{
    if (std::find(m_ConnectedDevices.begin(), m_ConnectedDevices.end(), device.deviceId) != m_ConnectedDevices.end())
        return;
    m_ConnectedDevices.push_back(device.deviceId);
    // The size is read again on each turn, so a listener added during the notification is told as
    // well.
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->DeviceConnected(device);
}

void XRInputDeviceRegistry::DeviceDisconnected(const XRInputDevice& device)
{
    if (std::find(m_ConnectedDevices.begin(), m_ConnectedDevices.end(), device.deviceId) == m_ConnectedDevices.end())
        return;
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->DeviceDisconnected(device);
    // Looked up again: a listener may have changed the list while it was told.
    uint64_t* it = std::find(m_ConnectedDevices.begin(), m_ConnectedDevices.end(), device.deviceId);
    if (it != m_ConnectedDevices.end())
        m_ConnectedDevices.erase(it);
}

void XRInputDeviceRegistry::AddListener(IXRInputSubsystemListener* listener)
{
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void XRInputDeviceRegistry::RemoveListener(IXRInputSubsystemListener* listener)
{
    IXRInputSubsystemListener** it = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (it != m_Listeners.end())
        m_Listeners.erase(it);
}

IXRInputSubsystem* XRInputDeviceRegistry::SubsystemFor(uint64_t deviceId) const
{
    // For 0x0000000200000005 the shift gives 2, the third slot. An emptied slot yields null just
    // as an index past the end does, so callers test for one case.
    const uint64_t index = deviceId >> 32;
    return index < m_Subsystems.size() ? m_Subsystems[index] : nullptr;
}

XRInputDevice* XRInputDeviceRegistry::GetDevice(uint64_t deviceId) const
{
    IXRInputSubsystem* subsystem = SubsystemFor(deviceId);
    return subsystem != nullptr ? subsystem->FindDevice(deviceId) : nullptr;
}

int64_t XRInputDeviceRegistry::DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size) const
{
    IXRInputSubsystem* subsystem = SubsystemFor(deviceId);
    return subsystem != nullptr ? subsystem->DeviceCommand(code, deviceId, buffer, size) : 0;
}

void XRInputDeviceRegistry::Update(uint32_t updateType)
{
    // Removed subsystems leave null slots behind, hence the test.
    for (size_t i = 0; i < m_Subsystems.size(); ++i)
        if (m_Subsystems[i] != nullptr)
            m_Subsystems[i]->Update(updateType);
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->Update(updateType);
}

void XRInputDeviceRegistry::Reset()
{
    // Subsystems, connected identifiers and the listeners' registrations stay, so nothing has to
    // be connected again afterwards.
    for (size_t i = 0; i < m_Listeners.size(); ++i)
        m_Listeners[i]->Reset();
}

XRInputDeviceRegistry& GetXRInputDeviceRegistry()
{
    return s_Registry.Get();
}
