#include <benchmark/benchmark.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// Small state commands: recorded on this thread and executed by the render thread (mode 2), against
// the same calls made straight on the device (mode 0). The device only counts, so the measure is the
// cost of carrying a call.
namespace
{
class CountingDevice : public RecordingGfxDevice
{
public:
    void SetViewport(const GfxRectInt& rect) override { viewports += rect.width; }
    void SetScissorRect(const GfxRectInt& rect) override { scissors += rect.height; }
    void FinishRendering() override {}
    int64_t viewports = 0;
    int64_t scissors = 0;
};

const int kCallsPerBatch = 1000;

void Issue(GfxDevice& device)
{
    GfxRectInt rect;
    for (int i = 0; i < kCallsPerBatch / 2; ++i)
    {
        rect.width = i;
        rect.height = i;
        device.SetViewport(rect);
        device.SetScissorRect(rect);
    }
    device.FinishRendering();
}

void BM_DirectDeviceSmallCommands(benchmark::State& state)
{
    CountingDevice* device = VZ_NEW(CountingDevice, kMemGfxDevice)();
    for (auto _ : state)
        Issue(*device);
    benchmark::DoNotOptimize(device->viewports);
    state.SetItemsProcessed(state.iterations() * kCallsPerBatch);
    VZ_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_DirectDeviceSmallCommands);

void BM_ThreadedClientSmallCommands(benchmark::State& state)
{
    const int32_t mode = GetCurrentGfxThreadingMode();
    SetCurrentGfxThreadingMode(kGfxThreadingModeThreaded);
    GfxDeviceClient* client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, 0x800000, nullptr);
    CountingDevice* device = VZ_NEW(CountingDevice, kMemGfxDevice)();
    client->AttachRealDevice(device);
    SetRealGfxDevice(device);
    client->GetWorker()->Startup();
    for (auto _ : state)
        Issue(*client);
    state.SetItemsProcessed(state.iterations() * kCallsPerBatch);
    VZ_DELETE(client, kMemGfxDevice);
    SetCurrentGfxThreadingMode(mode);
}
BENCHMARK(BM_ThreadedClientSmallCommands)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
