/*
 * Starts the graphics system through InitializeGfxDevice with Metal forced by a start-up hook,
 * once for each boot option in the parameter list, and uses the device that comes back. The
 * fixture saves the threading mode and hooks, which outlive a test, and puts them back once the
 * device is destroyed. A test sets its option first and initializes afterwards. Work then goes
 * through the returned device, while GetRealGfxDevice and GetGfxDeviceMetal look behind it.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Misc/BootConfig.h"

#include <algorithm>
#include <cstring>

namespace
{
// All of these are set to "off" before and after a test, so an option chosen by one parameter
// cannot carry over into the next.
const char* const kGfxBootOptions[] = {"force-gfx-direct", "force-gfx-st", "force-gfx-mt", "gfx-disable-mt-rendering",
                                       "gfx-jobs-sync"};

int32_t SelectMetal()
{
    return kShellAPIMetal;
}

// Graphics start-up with Metal selected, direct (mode 0) and with a render thread (mode 2, what a
// two-core device runs).
class GfxDeviceMetalModesTest : public MetalDeviceTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        m_Mode = GetCurrentGfxThreadingMode();
        m_Hooks = GetGfxDeviceStartupHooks();
        // Cleared after the copy is taken, so the API selection below is the one hook this fixture
        // installs.
        GetGfxDeviceStartupHooks() = GfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = SelectMetal;
        RegisterGfxDeviceMetal();
        RegisterThreadedClientGfxDevice();
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
        MetalDevice();
    }
    void TearDown() override
    {
        // The device goes first, while the factory and hooks it was started with are still in
        // place.
        DestroyGfxDevice();
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
        RegisterClientGfxDeviceFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_Hooks;
        SetGfxThreadingMode(m_Mode);
        MetalDeviceTest::TearDown();
    }

    int32_t m_Mode = 0;
    GfxDeviceStartupHooks m_Hooks = {};
};
} // namespace

TEST_P(GfxDeviceMetalModesTest, FramesRunThroughTheStartedDevice)
{
    GetBootConfig().Set(GetParam(), nullptr);
    ConsoleCapture console;
    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    ASSERT_NE(nullptr, GetGfxDeviceMetal());
    // "force-gfx-mt" must give mode 2, and the other parameter, "force-gfx-direct", mode 0.
    EXPECT_EQ(std::strcmp(GetParam(), "force-gfx-mt") == 0 ? 2 : 0, GetCurrentGfxThreadingMode());
    EXPECT_EQ(kGfxRendererMetal, GetRealGfxDevice().GetRenderer());
    EXPECT_NE(console.lines.end(),
              std::find(console.lines.begin(), console.lines.end(), "Initializing Metal device caps: Apple A11 GPU\n"));

    GfxBufferDesc desc;
    desc.size = 16;
    desc.target = 0x10;
    GfxBuffer* buffer = device->CreateBuffer(desc);
    const uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    device->InitBuffer(buffer, data);
    for (int frame = 0; frame < 6; ++frame)
    {
        device->BeginFrame();
        device->EndFrame();
        device->PresentFrame();
    }
    uint8_t read[16] = {};
    device->GetComputeBufferData(buffer, 16, 0, read);
    EXPECT_EQ(0, std::memcmp(data, read, 16));
    device->DeleteBuffer(buffer);
    device->FinishRendering();
    // The counter is global and not reset here, so six presented frames give a lower bound, not an
    // exact value.
    EXPECT_GE(gMetalFrameCounter.load(), 6);
}

TEST_P(GfxDeviceMetalModesTest, ABufferReadbackNamedByTheEngineIdArrives)
{
    // As a ComputeBuffer and the read-back manager do it: the id is the engine's, the buffer and the
    // request go through the device the engine sees (the threaded client in mode 2).
    GetBootConfig().Set(GetParam(), nullptr);
    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    GfxBufferDesc desc;
    desc.size = 64;
    desc.stride = 4;
    desc.target = 0x10;
    desc.bufferID = uint32_t(GetRealGfxDevice().CreateBufferID());
    GfxBuffer* buffer = device->CreateBuffer(desc);
    ASSERT_NE(nullptr, buffer);
    uint8_t data[64];
    // Values fall from 200 to 137 without repeating, so a copy from a wrong offset cannot match.
    for (int i = 0; i < 64; ++i)
        data[i] = uint8_t(200 - i);
    device->InitBuffer(buffer, data);

    GfxAsyncReadbackData* record = device->CreateAsyncReadbackData();
    ASSERT_NE(nullptr, record);
    uint8_t output[16] = {};
    GfxAsyncReadbackRequest request = {};
    request.resourceID = desc.bufferID;
    request.output = output;
    // Bytes 40 to 55 are requested, holding 160 down to 145, well inside the 64-byte buffer.
    request.x = 40;
    request.width = 16;
    request.height = request.depth = 1;
    device->SubmitAsyncReadback(record, request, 0);
    // The output array and the record's status are read only after this wait, as the request just
    // submitted is asynchronous.
    device->WaitAsyncReadback(record, true, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusDone, record->status);
    EXPECT_EQ(0, std::memcmp(data + 40, output, 16));
    device->DeleteAsyncReadbackData(record);
    device->DeleteBuffer(buffer);
}

INSTANTIATE_TEST_SUITE_P(Modes, GfxDeviceMetalModesTest, ::testing::Values("force-gfx-direct", "force-gfx-mt"));
