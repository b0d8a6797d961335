/*
 * Keeps at most one client running over a given real device, together with the threading mode to
 * go back to.
 */
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

GfxDeviceClient* ThreadedClientOverDevice::Start(GfxDevice* real, int32_t mode, int32_t streamSize)
{
    // Ends an earlier run first, so the mode saved next is the restored one, not the one set for
    // that run.
    Stop();
    m_Mode = GetCurrentGfxThreadingMode();
    SetGfxThreadingMode(mode);
    m_Client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, streamSize, nullptr);
    m_Client->AttachRealDevice(real);
    SetRealGfxDevice(real);
    if (mode != kGfxThreadingModeNonThreadedClient)
        m_Client->GetWorker()->Startup();
    return m_Client;
}

void ThreadedClientOverDevice::Stop()
{
    if (m_Client == nullptr)
        return;
    VZ_DELETE(m_Client, kMemGfxDevice);
    // Null marks the scope as stopped, so a second Stop, such as the destructor's, does nothing.
    m_Client = nullptr;
    SetGfxThreadingMode(m_Mode);
}
