/*
 * Checks what ParticleGeometryBufferPool hands out within a frame and how it grows between frames,
 * on a device that records its calls. Acquire either serves a mapped buffer or fails and leaves a
 * note of what was wanted; the two OnDeviceFrame steps then make, replace and map buffers. That's
 * why the tests ask, end the frame and ask again. The refusal cases run the same cycle on devices
 * the pool must not serve.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleGeometryBufferPool.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
typedef ParticleGeometryBufferPool Pool;

class ParticleGeometryBufferPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device.ActAsThreadedClient();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The buffers go while the device is still set. The pool is static, so whatever stayed in
        // it would reach the next test.
        Pool::Shutdown();
        GetRenderBufferManager().Cleanup();
        SetGfxDevice(nullptr);
    }
    void EndFrame()
    {
        Pool::OnDeviceFrame(m_Device, 0);
        Pool::OnDeviceFrame(m_Device, 1);
    }

    RecordingGfxDevice m_Device{kGfxRendererOpenGLES3x};
};

TEST_F(ParticleGeometryBufferPoolTest, ATooSmallBufferFailsAndIsReplacedByTheNextPowerOfOneAndAHalf)
{
    // The request is over the starting size of 32768, so it fails but raises the target. That's
    // the first power of 1.5 that holds it: 1.5^26 is about 37877, too small, and 1.5^27 is about
    // 56815.
    EXPECT_EQ(0, Pool::Acquire(m_Device, Pool::kVertices, 40000).valid);
    ASSERT_EQ(1u, Pool::GetBufferCount(Pool::kVertices));
    EXPECT_EQ(32768u, Pool::GetBufferSize(Pool::kVertices, 0));
    EXPECT_EQ(56815u, Pool::GetTargetSize(Pool::kVertices));

    EndFrame();
    ASSERT_EQ(1u, Pool::GetBufferCount(Pool::kVertices));
    EXPECT_EQ(56815u, Pool::GetBufferSize(Pool::kVertices, 0));
    EXPECT_TRUE(Pool::IsMapped(Pool::kVertices, 0));
    const ParticleGeometryBufferDesc served = Pool::Acquire(m_Device, Pool::kVertices, 40000);
    EXPECT_EQ(1, served.valid);
    EXPECT_NE(nullptr, served.mapped);
    EXPECT_EQ(8192u, Pool::GetBufferSize(Pool::kIndices, 0));
}

TEST_F(ParticleGeometryBufferPoolTest, ASecondRequestInOneFrameAddsABufferForTheNextFrame)
{
    // The result isn't checked: this request is here to have a buffer mapped by the end of the
    // frame.
    Pool::Acquire(m_Device, Pool::kVertices, 100);
    EndFrame();
    EXPECT_EQ(1, Pool::Acquire(m_Device, Pool::kVertices, 100).valid);
    EXPECT_EQ(0, Pool::Acquire(m_Device, Pool::kVertices, 100).valid);
    EXPECT_EQ(2u, Pool::GetDesiredCount(Pool::kVertices));

    EndFrame();
    ASSERT_EQ(2u, Pool::GetBufferCount(Pool::kVertices));
    EXPECT_TRUE(Pool::IsMapped(Pool::kVertices, 1));
    const ParticleGeometryBufferDesc first = Pool::Acquire(m_Device, Pool::kVertices, 100);
    const ParticleGeometryBufferDesc second = Pool::Acquire(m_Device, Pool::kVertices, 100);
    EXPECT_EQ(1, second.valid);
    EXPECT_NE(first.buffer, second.buffer);
}

TEST_F(ParticleGeometryBufferPoolTest, ABufferUsedInAFrameIsMappedAgainForTheFrameAfter)
{
    Pool::Acquire(m_Device, Pool::kIndices, 64);
    EndFrame();
    const ParticleGeometryBufferDesc used = Pool::Acquire(m_Device, Pool::kIndices, 64);
    ASSERT_EQ(1, used.valid);
    m_Device.ClearCalls();
    EndFrame();
    // Counted since ClearCalls, so the one write is for the index buffer that was used; the vertex
    // buffer nobody took isn't mapped a second time.
    EXPECT_EQ(1u, m_Device.CountCalls("BeginBufferWrite"));
    EXPECT_EQ(1, Pool::Acquire(m_Device, Pool::kIndices, 64).valid);
}

struct RefusingDevice
{
    const char* name;
    GfxDeviceRenderer renderer;
    bool client;
    // Read only when client is set.
    uint32_t frameState;
};

class ParticleGeometryBufferPoolRefusalTest : public ::testing::TestWithParam<RefusingDevice>
{
protected:
    void TearDown() override { Pool::Shutdown(); }

    RecordingGfxDevice device{GetParam().renderer};
};

TEST_P(ParticleGeometryBufferPoolRefusalTest, ServesNothingAndMakesNoBuffer)
{
    if (GetParam().client)
        device.ActAsThreadedClient(GetParam().frameState);
    // Two frames, because even a device the pool serves can fail at first and deliver only after a
    // frame has ended.
    for (int frame = 0; frame < 2; ++frame)
    {
        EXPECT_EQ(nullptr, Pool::Acquire(device, Pool::kVertices, 16).buffer);
        Pool::OnDeviceFrame(device, 0);
        Pool::OnDeviceFrame(device, 1);
    }
    EXPECT_EQ(0u, Pool::GetBufferCount(Pool::kVertices));
    EXPECT_EQ(0u, device.CountCalls("CreateBuffer"));
}

// The last two use the renderer that is served in the tests above; only the client's frame state
// turns them away.
INSTANTIATE_TEST_SUITE_P(Devices, ParticleGeometryBufferPoolRefusalTest,
                         ::testing::Values(RefusingDevice{"MetalClient", kGfxRendererMetal, true, 0},
                                           RefusingDevice{"VulkanClient", kGfxRendererVulkan, true, 0},
                                           RefusingDevice{"ConsoleClient", kGfxRendererConsoleLegacy, true, 0},
                                           RefusingDevice{"DirectDevice", kGfxRendererOpenGLES3x, false, 0},
                                           RefusingDevice{"ClientRunningDirect", kGfxRendererOpenGLES3x, true,
                                                          GfxDevice::kClientFrameDirect},
                                           RefusingDevice{"ClientRecording", kGfxRendererOpenGLES3x, true,
                                                          GfxDevice::kClientFrameRecording}),
                         [](const ::testing::TestParamInfo<RefusingDevice>& info)
                         { return std::string(info.param.name); });
} // namespace
