#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Misc/BootConfig.h"

#include <algorithm>
#include <cstring>

namespace
{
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
        DestroyGfxDevice();
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
        RegisterClientGfxDeviceFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_Hooks;
        SetCurrentGfxThreadingMode(m_Mode);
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
    EXPECT_GE(gMetalFrameCounter.load(), 6);
}

INSTANTIATE_TEST_SUITE_P(Modes, GfxDeviceMetalModesTest, ::testing::Values("force-gfx-direct", "force-gfx-mt"));
