#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

namespace
{
// Splitting is read from the environment at creation; each test leaves it as it found it.
class SplittingEnvironment
{
public:
    explicit SplittingEnvironment(const char* value)
    {
        if (value != nullptr)
            setenv("VURUZ_METAL_SPLITTING_CB_COMMITS", value, 1);
        else
            unsetenv("VURUZ_METAL_SPLITTING_CB_COMMITS");
    }
    ~SplittingEnvironment() { unsetenv("VURUZ_METAL_SPLITTING_CB_COMMITS"); }
};
} // namespace

TEST_F(MetalDeviceTest, SplittingSetToZeroIsPrintedAndStaysOff)
{
    SplittingEnvironment environment("0");
    ConsoleCapture console;
    Device();
    EXPECT_EQ((std::vector<std::string>{"Initializing Metal device caps: Apple A11 GPU\n",
                                        "Metal command buffer splitting enabled: 0"}),
              console.lines);
    EXPECT_FALSE(GetGraphicsCapsMetal().metalSplitCommandBuffers);

    // Off: a render-target change with no pass open leaves the command buffer where it is.
    const std::shared_ptr<MTLCommandBuffer> before = Device().GetContext().GetCommandBuffer();
    ASSERT_TRUE(before != nullptr);
    Device().SplitCommandBufferIfEnabled();
    EXPECT_EQ(before, Device().GetContext().GetCommandBuffer());
}

TEST_F(MetalDeviceTest, SplittingUnsetPrintsOnlyTheDeviceName)
{
    SplittingEnvironment environment(nullptr);
    ConsoleCapture console;
    Device();
    EXPECT_EQ((std::vector<std::string>{"Initializing Metal device caps: Apple A11 GPU\n"}), console.lines);
    EXPECT_FALSE(GetGraphicsCapsMetal().metalSplitCommandBuffers);
}

TEST_F(MetalDeviceTest, SplittingOnSubmitsAtOnceWithoutAPass)
{
    SplittingEnvironment environment("1");
    ConsoleCapture console;
    Device();
    EXPECT_EQ("Metal command buffer splitting enabled: 1", console.lines.back());
    const std::shared_ptr<MTLCommandBuffer> before = Device().GetContext().GetCommandBuffer();
    ASSERT_TRUE(before != nullptr);
    Device().SplitCommandBufferIfEnabled();
    EXPECT_GE(before->status(), MTLCommandBufferStatusCommitted);
    EXPECT_EQ(nullptr, Device().GetContext().GetCommandBuffer());
}

TEST_F(MetalDeviceTest, WithoutAShellDeviceThereIsNoMetalDevice)
{
    Shell().hasMetal = false;
    EXPECT_EQ(nullptr, CreateGfxDeviceMetalBackend());
    EXPECT_EQ(nullptr, GetGfxDeviceMetal());

    // Nor without any shell, which is how the player runs until its display surfaces exist.
    SetMetalShell(nullptr);
    EXPECT_EQ(nullptr, CreateGfxDeviceMetalBackend());
}

TEST_F(MetalDeviceTest, FactoryMakesTheMetalDevice)
{
    MetalDevice();
    ASSERT_TRUE(IsGfxDeviceMetalFactoryRegistered());
    GfxDevice* device = CreateGfxDeviceMetal();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxRendererMetal, device->GetRenderer());
    EXPECT_EQ(4, device->GetMaxBufferedFrames());
    EXPECT_EQ(device, GetGfxDeviceMetal());
    m_Device = static_cast<GfxDeviceMetal*>(device);
}

TEST_F(MetalDeviceTest, FeatureSetsDecideSizesTargetsAndFormats)
{
    struct Case
    {
        std::set<uint32_t> featureSets;
        int32_t maxSize;
        int32_t targets;
        bool formats48To59;
    };
    const Case cases[] = {
        {{kMetalFeatureSetGPUFamily1_v3}, 8192, 4, false},
        {{}, 16384, 4, false},
        {{kMetalFeatureSetGPUFamily1_v3, kMetalFeatureSetGPUFamily3_v1}, 16384, 4, false},
        {{kMetalFeatureSetGPUFamily2_v1}, 16384, 8, true},
        {{kMetalFeatureSetGPUFamily2_v1, kMetalFeatureSetGPUFamily1_v3}, 8192, 8, true},
    };
    for (const Case& c : cases)
    {
        m_Settings.featureSets = c.featureSets;
        DestroyDevice();
        MetalDevice();
        gMetalDevice = m_MetalDevice;
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        ConsoleCapture console;
        InitMetalGraphicsCaps(caps);
        EXPECT_EQ(c.maxSize, caps.maxTextureSize);
        EXPECT_EQ(c.maxSize, caps.maxCubemapSize);
        EXPECT_EQ(c.maxSize, caps.maxRenderTextureSize);
        EXPECT_EQ(c.targets, caps.maxRenderTargets);
        for (int format = 48; format <= 59; ++format)
            EXPECT_EQ(c.formats48To59, GetGraphicsCapsMetal().textureFormatSupport[format] != 0) << format;
        EXPECT_NE(0, GetGraphicsCapsMetal().textureFormatSupport[47]);
        EXPECT_EQ(0, GetGraphicsCapsMetal().textureFormatSupport[60]);
        EXPECT_EQ(c.targets == 8, (GetGraphicsCapsMetal().featureFlags & 0x10u) != 0);
    }
}

TEST_F(MetalDeviceTest, IntelGPUOnOldSystemHasNo32BitIndices)
{
    struct Case
    {
        const char* name;
        int32_t os;
        bool has32Bit;
    };
    const Case cases[] = {{"Intel Iris", 101303, false}, {"INTEL HD", 101304, true}, {"Apple A9", 90000, true}};
    for (const Case& c : cases)
    {
        m_Settings.name = c.name;
        DestroyDevice();
        Shell().osVersion = c.os;
        gMetalDevice = m_MetalDevice;
        ConsoleCapture console;
        InitMetalGraphicsCaps(GetGraphicsCapsForUpdate());
        EXPECT_EQ(c.has32Bit, GetGraphicsCaps().has32BitIndexBuffer) << c.name;
    }
}

TEST_F(MetalDeviceTest, FifthPresentWaitsForTheOldestFrame)
{
    m_Settings.manualCompletion = true;
    ConsoleCapture console;
    GfxDeviceMetal& device = Device();
    const int32_t firstFrame = gMetalFrameCounter.load();
    for (int i = 0; i < 4; ++i)
        device.PresentFrame();
    EXPECT_EQ(4u, MetalDevice().GetPendingCommandBufferCount());

    std::atomic<bool> presented{false};
    std::thread presenter([&] {
        device.PresentFrame();
        presented = true;
    });
    // Four frames are in flight and none has completed: the present must still be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(presented.load());
    ASSERT_TRUE(MetalDevice().CompleteNextCommandBuffer());
    presenter.join();
    EXPECT_TRUE(presented.load());
    EXPECT_EQ(firstFrame, gLastCompletedFrame.load());
}

TEST_F(MetalDeviceTest, SubmitModesWaitAsAsked)
{
    m_Settings.manualCompletion = true;
    ConsoleCapture console;
    MetalContext& context = Device().GetContext();

    // Mode 7 is no mode: it commits and returns, as 0 does, although nothing has run yet.
    std::shared_ptr<MTLCommandBuffer> first = context.GetCommandBuffer();
    ASSERT_TRUE(first != nullptr);
    context.SubmitCommandBuffer(7);
    EXPECT_GE(first->status(), MTLCommandBufferStatusCommitted);
    EXPECT_LT(first->status(), MTLCommandBufferStatusCompleted);
    EXPECT_EQ(nullptr, context.GetCommandBuffer());
    MetalDevice().CompleteAllCommandBuffers();

    // Mode 2 returns only once the GPU has completed the buffer.
    MetalDevice().SetManualCompletion(false);
    context.EnsureCommandBuffer();
    std::shared_ptr<MTLCommandBuffer> second = context.GetCommandBuffer();
    context.SubmitCommandBuffer(MetalContext::kSubmitWaitCompleted);
    EXPECT_EQ(MTLCommandBufferStatusCompleted, second->status());
}

TEST_F(MetalDeviceTest, ComputeBufferIsCommittedAheadOfTheFrame)
{
    m_Settings.manualCompletion = true;
    ConsoleCapture console;
    MetalContext& context = Device().GetContext();
    ASSERT_NE(nullptr, context.GetComputeEncoder());
    std::shared_ptr<MTLCommandBuffer> compute = context.GetComputeCommandBuffer();
    std::shared_ptr<MTLCommandBuffer> frame = context.GetCommandBuffer();
    ASSERT_TRUE(compute != nullptr && frame != nullptr);
    EXPECT_EQ(MTLCommandBufferStatusEnqueued, compute->status());
    context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
    EXPECT_GE(compute->status(), MTLCommandBufferStatusCommitted);
    EXPECT_GE(frame->status(), MTLCommandBufferStatusCommitted);
    ASSERT_TRUE(MetalDevice().CompleteNextCommandBuffer());
    EXPECT_EQ(MTLCommandBufferStatusCompleted, compute->status());
    EXPECT_LT(frame->status(), MTLCommandBufferStatusCompleted);
}

TEST_F(MetalDeviceTest, FinishRenderingLeavesAFreshEmptyCommandBuffer)
{
    m_Settings.manualCompletion = true;
    ConsoleCapture console;
    std::shared_ptr<MTLCommandBuffer> before = Device().GetContext().GetCommandBuffer();
    Device().FinishRendering();
    std::shared_ptr<MTLCommandBuffer> after = Device().GetContext().GetCommandBuffer();
    ASSERT_TRUE(after != nullptr);
    EXPECT_NE(before, after);
    EXPECT_GE(before->status(), MTLCommandBufferStatusCommitted);
    EXPECT_LT(before->status(), MTLCommandBufferStatusCompleted);
    EXPECT_EQ(MTLCommandBufferStatusNotEnqueued, after->status());
}

TEST_F(MetalDeviceTest, PresentShowsTheDrawableOnceTheGPUHasIt)
{
    ConsoleCapture console;
    Device().PresentFrame();
    MetalDevice().WaitUntilIdle();
    uint32_t presented = 0;
    for (const std::shared_ptr<MTLDrawable>& drawable : Shell().GetLayer().GetDrawables())
        presented += drawable->GetPresentCount();
    EXPECT_EQ(1u, presented);
    EXPECT_EQ(1, Shell().presents);
}

TEST_F(MetalDeviceTest, PresentHandsTheShellTheFramesDrawStatistics)
{
    ConsoleCapture console;
    GfxDeviceStats::DrawCounters& draws = Device().GetFrameStatsForUpdate().draws;
    draws.drawCalls = 7;
    draws.batches = 3;
    draws.setPassCalls = 2;
    draws.batchedMeshes = 5;
    draws.vertices = 0x100000001;
    draws.primitives = 0x200000002;
    Device().PresentFrame();
    const VuruzFrameStats& stats = Shell().lastStats;
    EXPECT_EQ(7, stats.drawCounts[0]);
    EXPECT_EQ(3, stats.drawCounts[1]);
    EXPECT_EQ(2, stats.drawCounts[2]);
    EXPECT_EQ(5, stats.statCounts[0]);
    // Counts above 32 bits keep their width.
    EXPECT_EQ(0x100000001u, stats.drawValue);
    EXPECT_EQ(0x200000002u, stats.batchValue);
}

TEST_F(MetalDeviceTest, InvalidateStateForgetsWhatTheEncodersHold)
{
    ConsoleCapture console;
    GfxDeviceMetal& device = Device();
    device.ClearStateDirtyFlags();
    device.GetContext().stencilRef = 3;
    device.InvalidateState();
    EXPECT_TRUE(device.IsRasterStateDirty());
    EXPECT_TRUE(device.IsDepthStencilStateDirty());
    EXPECT_EQ(-1, device.GetContext().stencilRef);
}

TEST_F(MetalDeviceTest, EqualLayoutsShareOneDeclaration)
{
    ConsoleCapture console;
    VertexChannelsInfo a = {};
    a.channels[0].format = 0;
    a.channels[0].dimension = 3;
    VertexChannelsInfo b = a;
    VertexDeclaration* first = Device().CreateVertexDeclaration(a);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Device().CreateVertexDeclaration(b));
    // The base's entry, which graphics-job devices use, reaches the same declaration.
    EXPECT_EQ(first, Device().GfxDeviceMetalBase::CreateVertexDeclaration(b));
}
