#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/metal/FrameTimingManagerMetal.h"

namespace
{
// Frame f starts at 1000·f ticks and ends 250 ticks later, with 2 ms of GPU time.
void RunFrame(FrameTimingManagerMetal& timing, const MetalFrameTimingSettings* settings, uint64_t f)
{
    timing.SetSettings(settings);
    timing.BeginFrame(1000 * f);
    timing.AddGpuTime(0.002);
    timing.EndFrame(1000 * f + 250);
    timing.Present(1000 * f + 300);
}

TEST(FrameTimingManagerMetalTest, CapturesTheTwoFinishedFramesNewestFirst)
{
    FrameTimingManagerMetal timing;
    timing.CaptureFrameTimings();
    EXPECT_EQ(0, timing.GetCapturedCount());

    const MetalFrameTimingSettings first = {1.0f, 0.5f, 1}, second = {0.75f, 0.75f, 2};
    RunFrame(timing, &first, 1);
    timing.CaptureFrameTimings();
    ASSERT_EQ(1, timing.GetCapturedCount());
    EXPECT_EQ(1250u, timing.GetCapturedTiming(0).frameEndTicks);

    RunFrame(timing, &second, 2);
    // The frame in progress has settings too, but is never captured.
    timing.SetSettings(&first);
    timing.BeginFrame(3000);
    timing.CaptureFrameTimings();
    ASSERT_EQ(2, timing.GetCapturedCount());
    const FrameTiming& newest = timing.GetCapturedTiming(0);
    EXPECT_EQ(2250u, newest.frameEndTicks);
    EXPECT_EQ(1300u, newest.presentTicks) << "stamped into the record that became current at the present";
    EXPECT_DOUBLE_EQ(0.025, newest.cpuFrameTime);
    EXPECT_DOUBLE_EQ(2.0, newest.gpuFrameTime);
    EXPECT_EQ(0.75f, newest.widthScale);
    EXPECT_EQ(2u, newest.syncInterval);
    EXPECT_EQ(1250u, timing.GetCapturedTiming(1).frameEndTicks);
    EXPECT_EQ(0.5f, timing.GetCapturedTiming(1).heightScale);
}

class FrameTimingDeviceTest : public MetalDeviceTest
{
};

TEST_F(FrameTimingDeviceTest, PresentAdvancesTheRecordEvenWithStatisticsOff)
{
    FrameTimingManagerMetal& timing = Device().GetFrameTimingManager();
    const int32_t before = timing.GetCurrentIndex();
    Device().BeginFrame();
    Device().EndFrame();
    EXPECT_EQ(0u, timing.GetRecord(before).frameEndTicks) << "statistics off: the frame is not stamped";
    Device().PresentFrame();
    EXPECT_EQ((before + 1) % 3, timing.GetCurrentIndex());
    EXPECT_NE(0u, timing.GetRecord(timing.GetCurrentIndex()).presentTicks);

    Device().SetFrameTimingStatsEnabled(true);
    Device().BeginFrame();
    Device().EndFrame();
    const FrameTimingManagerMetal::Record& record = timing.GetRecord(timing.GetCurrentIndex());
    EXPECT_NE(0u, record.frameStartTicks);
    EXPECT_GE(record.frameEndTicks, record.frameStartTicks);
}

TEST_F(FrameTimingDeviceTest, EveryCommandBufferOfTheFrameCountsItsGPUTime)
{
    // Read-backs, splits and submits commit before the present does, and the compute command buffer
    // runs ahead of the frame's: all of their GPU time belongs to the frame.
    m_Settings.manualCompletion = true;
    Device().SetFrameTimingStatsEnabled(true);
    MetalContext& context = Device().GetContext();
    // The frame's first buffer was made before the statistics were on; the next one is timed.
    Device().FinishRendering();
    MetalDevice().CompleteAllCommandBuffers();
    FrameTimingManagerMetal& timing = Device().GetFrameTimingManager();
    const int32_t current = timing.GetCurrentIndex();
    ASSERT_EQ(0.0, timing.GetRecord(current).gpuTimeAccumulator);

    // A copy large enough to take measurable time on the timeline.
    const size_t size = 8 << 20;
    const std::shared_ptr<MTLBuffer> source = gMetalDevice->newBufferWithLength(size, 0);
    const std::shared_ptr<MTLBuffer> destination = gMetalDevice->newBufferWithLength(size, 0);
    auto recordCopy = [&]() {
        std::shared_ptr<MTLBlitCommandEncoder> blit = context.GetBlitEncoder();
        ASSERT_NE(nullptr, blit);
        blit->copyFromBuffer(source, 0, destination, 0, size);
        blit->endEncoding();
    };

    Device().BeginFrame();
    recordCopy();
    const std::shared_ptr<MTLCommandBuffer> frameBuffer = context.GetCommandBuffer();
    ASSERT_NE(nullptr, context.GetComputeEncoder());
    const std::shared_ptr<MTLCommandBuffer> computeBuffer = context.GetComputeCommandBuffer();
    ASSERT_NE(nullptr, computeBuffer);
    Device().SubmitPendingCommands();
    MetalDevice().CompleteAllCommandBuffers();
    const double frameSeconds = frameBuffer->GPUEndTime() - frameBuffer->GPUStartTime();
    ASSERT_GT(frameSeconds, 0.0);
    // The compute buffer was enqueued first, so it completed first.
    const double expected = (computeBuffer->GPUEndTime() - computeBuffer->GPUStartTime()) + frameSeconds;
    EXPECT_DOUBLE_EQ(expected, timing.GetRecord(current).gpuTimeAccumulator);
    Device().EndFrame();
    EXPECT_DOUBLE_EQ(expected, timing.GetRecord(current).gpuFrameTime);
    EXPECT_EQ(0.0, timing.GetRecord(current).gpuTimeAccumulator);

    // Statistics off: buffers made from now on, and the one made before, add nothing.
    Device().BeginFrame();
    recordCopy();
    Device().SetFrameTimingStatsEnabled(false);
    Device().SubmitPendingCommands();
    recordCopy();
    Device().SubmitPendingCommands();
    MetalDevice().CompleteAllCommandBuffers();
    EXPECT_EQ(0.0, timing.GetRecord(current).gpuTimeAccumulator);
}
} // namespace
