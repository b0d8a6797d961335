/*
 * Builds a device client in the order mode, client, real device, worker, and hands it to the
 * caller to delete.
 */
#include "Tests/Fixtures/GfxDevice/TestGfxDeviceClient.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

GfxDeviceClient* CreateTestGfxDeviceClient(GfxDevice* real, int32_t mode, int32_t streamSize)
{
    SetCurrentGfxThreadingMode(mode);
    GfxDeviceClient* client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, streamSize, nullptr);
    client->AttachRealDevice(real);
    SetRealGfxDevice(real);
    // Started last, when the real device is already attached and registered.
    if (mode != kGfxThreadingModeNonThreadedClient)
        client->GetWorker()->Startup();
    return client;
}
