/*
 * Sends the same four property sheets to a capturing device twice, first by direct calls and then
 * through a threaded client, and compares the flattened bytes that arrive. Deliver makes identical
 * calls in both runs, so a difference can only come from the hand-off between threads. The fixture
 * registers the sheet transport before the test and restores the threading mode after it. Captured
 * sheets are read once the client has finished rendering and before the device that holds them is
 * destroyed.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <mutex>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSheetTransportImpl.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Keeps the flat form of every sheet it is handed: the worker's view only lives for the call.
class SheetCapturingDevice : public RecordingGfxDevice
{
public:
    SheetCapturingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        // Flattening works on a local buffer, so the lock is held just for the shared list and the
        // base class's own recording.
        std::vector<uint8_t> bytes(properties.GetFlattenedSize());
        properties.Flatten(bytes.data());
        std::lock_guard<std::mutex> lock(m_Mutex);
        sheets.push_back(bytes);
        RecordingGfxDevice::SetShaderPropertiesCopied(properties);
    }
    std::vector<std::vector<uint8_t>> sheets;

private:
    std::mutex m_Mutex;
};

ShaderPropertySheet* MakeSheet(int variant)
{
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    const float f = static_cast<float>(variant);
    sheet->SetFloat(FastPropertyName("_HandOffF"), 0, 0.25f + f);
    sheet->SetVector(FastPropertyName("_HandOffV"), Vector4f(1, 2, 3, f), 0);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Variant 0 leaves a plain identity matrix; variant 2 puts 2 in this one element, so the two
    // filled sheets differ in their matrix as well.
    matrix.Get(0, 3) = f;
    sheet->SetMatrix(FastPropertyName("_HandOffM"), matrix, 0);
    TexturePropertyNames tex(FastPropertyName("_HandOffT"));
    sheet->SetTextureWithSize(tex, 40u + static_cast<uint32_t>(variant), 16, 8, 0.0625f, 0.125f);
    sheet->SetBuffer(FastPropertyName("_HandOffB"), 7u + static_cast<uint32_t>(variant), 0);
    sheet->ComputeHash();
    return sheet;
}

// The same calls, odd ones with an empty sheet: what reaches the real device.
void Deliver(GfxDevice& device)
{
    // Calls 0 and 2 carry filled sheets of variants 0 and 2; calls 1 and 3 carry sheets with
    // nothing set.
    for (int i = 0; i < 4; ++i)
    {
        ShaderPropertySheet* sheet = (i % 2 == 0) ? MakeSheet(i) : CreatePropertySheet(kMemShader);
        device.SetShaderPropertiesCopied(*sheet);
        // The caller's reference goes right after the call, so a threaded client cannot count on
        // the caller to keep the sheet until the worker reads it.
        sheet->Release();
    }
}

class ShaderSheetHandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterShaderSheetTransport();
        m_Mode = GetCurrentGfxThreadingMode();
    }
    void TearDown() override
    {
        UnregisterShaderSheetTransport();
        SetGfxThreadingMode(m_Mode);
    }
    int32_t m_Mode = 0;
};

TEST_F(ShaderSheetHandOffTest, RenderThreadGetsTheSamePropertiesAsTheDirectDevice)
{
    SetGfxThreadingMode(kGfxThreadingModeDirect);
    SheetCapturingDevice* direct = VZ_NEW(SheetCapturingDevice, kMemGfxDevice)();
    Deliver(*direct);
    // A copy, because the device that owns the list is deleted on the next line.
    const std::vector<std::vector<uint8_t>> expected = direct->sheets;
    VZ_DELETE(direct, kMemGfxDevice);

    SetGfxThreadingMode(kGfxThreadingModeThreaded);
    GfxDeviceClient* client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, 0x10000, nullptr);
    SheetCapturingDevice* real = VZ_NEW(SheetCapturingDevice, kMemGfxDevice)();
    client->AttachRealDevice(real);
    SetRealGfxDevice(real);
    client->GetWorker()->Startup();
    Deliver(*client);
    client->FinishRendering();
    const std::vector<std::vector<uint8_t>> threaded = real->sheets;
    // The client's destructor stops the worker, which destroys the real device.
    VZ_DELETE(client, kMemGfxDevice);

    // The direct device sees every call; the render thread only the sheets that hold properties.
    ASSERT_EQ(4u, expected.size());
    ASSERT_EQ(2u, threaded.size());
    // The empty sheets drop out of the threaded run, so its entries 0 and 1 pair with direct
    // entries 0 and 2.
    EXPECT_TRUE(expected[0] == threaded[0]);
    EXPECT_TRUE(expected[2] == threaded[1]);
}
} // namespace
