/*
 * Runs recorded command lists against a recording device and checks what reaches it, what is put
 * back afterwards and what is logged. A fixture test adds commands to the shared buffer, sets the
 * state the run starts from, then runs it and compares. Render targets, scissor, depth bias and
 * projection return to their earlier values, while the viewport and shader keywords keep what the
 * commands set. The last two tests drive buffers through event lists instead, so they install the
 * device and manage references themselves.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CommandBufferEventLists.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/GPUFencePool.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
class CommandBufferExecution : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Capabilities are global and one test below changes them, so each test starts from a
        // reset set.
        ResetGraphicsCaps();
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        // Starts with one reference, which TearDown gives up while the device is still installed.
        buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    }
    void TearDown() override
    {
        buffer->Release();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }

    // Passing 0 instead of the default runs the same commands as async compute work.
    void Run(int32_t queueType = kQueueGraphics)
    {
        ExecuteCommandBuffer(*buffer, context, 0, nullptr, queueType, nullptr);
    }

    // The buffer receives raw bytes and a size, so T has to be the command struct that belongs to
    // the id.
    template <typename T>
    void Add(int32_t id, const T& payload)
    {
        buffer->AddCommand(id, &payload, sizeof(T));
    }

    RecordingGfxDevice device;
    ShaderPassContext context;
    RenderingCommandBuffer* buffer = nullptr;
};

// Not a uniform scale: only element (0, 0) differs from the identity, which is enough to tell two
// matrices apart by one number.
Matrix4x4f Scale(float s)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = s;
    return matrix;
}
} // namespace

TEST_F(CommandBufferExecution, EmptyBufferLeavesTheDeviceAlone)
{
    Run();
    EXPECT_TRUE(device.GetCalls().empty());
}

TEST_F(CommandBufferExecution, UnknownIdStopsTheRunAndStateIsRestored)
{
    // The starting values differ from those in the commands, so a restored state can be told from
    // a changed one: bias 1 and 2 against 0.5 and 4, projection 3 against 9.
    device.SetGlobalDepthBias(1.0f, 2.0f);
    device.SetProjectionMatrix(Scale(3.0f));
    const GfxRectInt viewport{1, 2, 30, 40};
    device.SetViewport(viewport);
    // Forgets the setup calls, so the scissor count below belongs to the run.
    device.ClearCalls();

    Add(kDepthBias, DepthBiasCommand{0.5f, 4.0f});
    Add(kScissorOn, RectCommand{0, 0, 8, 8});
    ViewProjectionCommand viewProjection = {};
    viewProjection.projection = Scale(9.0f);
    viewProjection.setProjection = 1;
    Add(kViewProjection, viewProjection);
    // A draw with null arguments is still recorded, and it is the "previous command: 1" named in
    // the message.
    buffer->AddDrawMesh(Scale(1.0f), nullptr, nullptr, 0, 0, nullptr);
    const int32_t unknown = 0;
    // Id 77 ends the run, yet the state is still restored. Commands before it have taken effect
    // and the viewport command after it is not reached.
    buffer->AddCommand(77, &unknown, sizeof(unknown));
    Add(kViewport, RectCommand{5, 5, 5, 5});

    CommandBufferLogRecorder log;
    Run();
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Unknown RenderingCommandBuffer command: 77 (previous command: 1) in Unnamed command buffer",
              log.messages[0]);
    EXPECT_EQ(1u, device.CountCalls("SetScissorRect"));  // the command ran before the stop
    float bias = 0.0f, slope = 0.0f;
    device.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(1.0f, bias);
    EXPECT_EQ(2.0f, slope);
    EXPECT_FALSE(device.scissorEnabled);
    EXPECT_EQ(3.0f, device.GetProjectionMatrix().Get(0, 0));
    EXPECT_EQ(viewport, device.viewport);  // the viewport command after the stop never ran
}

TEST_F(CommandBufferExecution, ViewportStaysChangedAndScissorComesBack)
{
    device.SetScissorRect(GfxRectInt{1, 1, 2, 2});
    Add(kViewport, RectCommand{5, 6, 7, 8});
    // Switching the scissor off takes no payload, hence null and size 0.
    buffer->AddCommand(kScissorOff, nullptr, 0);
    Run();
    EXPECT_EQ((GfxRectInt{5, 6, 7, 8}), device.viewport);
    EXPECT_TRUE(device.scissorEnabled);
    EXPECT_EQ((GfxRectInt{1, 1, 2, 2}), device.scissorRect);
}

TEST_F(CommandBufferExecution, AsyncQueueRunLogsOnceAndStillClears)
{
    const ColorRGBAf color(0.0f, 1.0f, 0.0f, 1.0f);
    buffer->AddClearRenderTarget(1, color, 0, 1.0f);
    buffer->AddClearRenderTarget(1, color, 0, 1.0f);
    buffer->SetName("Async");
    CommandBufferLogRecorder log;
    Run(0);
    // The warnings do not stop the clears. Their texts differ in the previous id, which is 50 for
    // the first command, with nothing before it, and 22 for the second, so they are two separate
    // messages.
    EXPECT_EQ(2u, device.CountCalls("Clear"));
    ASSERT_EQ(2u, log.messages.size());
    EXPECT_EQ("Command buffer Async contains at least one command (command type: 22) that is not suitable to be "
              "executed in async compute: (previous command: 50)",
              log.messages[0]);
    EXPECT_EQ("Command buffer Async contains at least one command (command type: 22) that is not suitable to be "
              "executed in async compute: (previous command: 22)",
              log.messages[1]);
}

TEST_F(CommandBufferExecution, GlobalsAndKeywordsOutliveTheRun)
{
    ToggleKeywordCommand on = {};
    on.keyword = 70;
    on.enable = 1;
    Add(kToggleKeyword, on);
    // The enable field stays 0 from the zero initialisation, so this entry turns keyword 3 off.
    ToggleKeywordCommand off = {};
    off.keyword = 3;
    Add(kToggleKeyword, off);
    // Keyword 3 has to be on before the run, or finding it off afterwards would prove nothing.
    context.keywords.Enable(3);
    Run();
    EXPECT_TRUE(context.keywords.IsEnabled(70));
    EXPECT_FALSE(context.keywords.IsEnabled(3));
}

TEST_F(CommandBufferExecution, ImmediateRunUsesTheProcessWidePassContextAndRestoresTheState)
{
    ShaderPassContext& global = GetDefaultPassContext();
    // This context is shared by the whole process, so keyword 71 is cleared here to get a known
    // start and again at the end to leave nothing behind for other tests.
    global.keywords.Disable(71);
    ToggleKeywordCommand on = {};
    on.keyword = 71;
    on.enable = 1;
    Add(kToggleKeyword, on);
    buffer->AddClearRenderTarget(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0, 1.0f);
    Add(kDepthBias, DepthBiasCommand{2.0f, 3.0f});
    device.SetGlobalDepthBias(0.5f, 0.25f);
    // No context is passed here: the keyword must land in the process-wide one and leave the
    // fixture's own context untouched.
    buffer->ExecuteImmediate(kQueueGraphics);
    EXPECT_TRUE(global.keywords.IsEnabled(71));
    EXPECT_FALSE(context.keywords.IsEnabled(71));
    EXPECT_EQ(1u, device.CountCalls("Clear"));
    float bias = 0.0f;
    float slope = 0.0f;
    device.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(0.5f, bias);
    EXPECT_EQ(0.25f, slope);
    global.keywords.Disable(71);
}

TEST_F(CommandBufferExecution, CounterCopyWithUnalignedOffsetIsSkipped)
{
    // Set before the buffers are created, since the test depends on both of them getting a device
    // buffer.
    GetGraphicsCapsForUpdate().shaderCaps |= 0x4000u;  // compute support
    ComputeBuffer source(4, 4, ComputeBuffer::kTypeCounter);
    ComputeBuffer destination(4, 4, ComputeBuffer::kTypeRaw);
    source.CreateBuffer();
    destination.CreateBuffer();
    ASSERT_TRUE(source.HasDeviceBuffer());
    ASSERT_TRUE(destination.HasDeviceBuffer());
    struct Case
    {
        uint32_t offset;
        size_t copies;
        size_t warnings;
    };
    // 6 leaves a remainder of 2 when divided by 4, so that copy is skipped with a warning; 8 is a
    // multiple of 4 and copies silently.
    const Case cases[] = {{6, 0, 1}, {8, 1, 0}};
    for (const Case& c : cases)
    {
        // Without this the second case would run the first case's copy again and see its warning
        // too.
        buffer->ClearCommands();
        CopyBufferCounterCommand copy = {};
        copy.source = &source;
        copy.destination = &destination;
        copy.destinationOffset = c.offset;
        Add(kCopyBufferCounter, copy);
        device.ClearCalls();
        CommandBufferLogRecorder log;
        Run();
        EXPECT_EQ(c.copies, device.CountCalls("CopyComputeBufferCount")) << c.offset;
        ASSERT_EQ(c.warnings, log.messages.size()) << c.offset;
        if (c.warnings != 0)
        {
            EXPECT_EQ("dstOffsetBytes must be a multiple of 4", log.messages[0]);
        }
    }
    source.ReleaseBuffer();
    destination.ReleaseBuffer();
}

TEST_F(CommandBufferExecution, SetRenderTargetToTheCameraTargetUsesTheBackBufferAndIsRestored)
{
    RenderSurfaceBase color = {};
    color.colorSurface = true;
    RenderSurfaceBase depth = {};
    device.SetBackBufferColorDepthSurface(&color, &depth);
    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface();
    RenderSurfaceBase* backDepth = device.GetBackBufferDepthSurface();
    ASSERT_NE(nullptr, backColor);
    RenderSurfaceBase otherColor = {};
    otherColor.colorSurface = true;
    // Plays the target in use before the run, which is the one the run has to bring back.
    device.activeColorSurfaces[0] = &otherColor;
    device.activeColorCount = 1;
    device.renderTargetSetups.clear();

    RenderTargetIdentifier target;
    target.builtinType = 2;
    // Built-in type 2 resolves to the back buffer pair. The 2 and 3 arrive as the colour load and
    // store actions, and the 0 after them as the depth load action.
    buffer->AddSetRenderTarget(target, 2, 3, 0, 0);
    Run();
    // Index 0 is the setup made by the command, index 1 the restore after it.
    ASSERT_EQ(2u, device.renderTargetSetups.size());
    const RenderTargetsDesc& set = device.renderTargetSetups[0];
    EXPECT_EQ(backColor, set.color[0]);
    EXPECT_EQ(backDepth, set.depth);
    EXPECT_EQ(2, set.colorLoadAction[0]);
    EXPECT_EQ(3, set.colorStoreAction[0]);
    EXPECT_EQ(0, set.depthLoadAction);
    EXPECT_EQ(&otherColor, device.renderTargetSetups[1].color[0]);
}

TEST_F(CommandBufferExecution, MissingBuiltinTargetWarnsAndChangesNothing)
{
    RenderTargetIdentifier target;
    target.builtinType = 5;
    buffer->AddSetRenderTarget(target, 0, 0, 0, 0);
    buffer->SetName("B");
    CommandBufferLogRecorder log;
    Run();
    // The second run meets the same missing target, but its identical text is not posted again
    // while the recorder lives.
    Run();
    // Not even a restoring setup is made, since the target never changed.
    EXPECT_TRUE(device.renderTargetSetups.empty());
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("CommandBuffer: built-in render texture type 5 not found while executing B (SetRenderTarget)",
              log.messages[0]);
}

TEST(CommandBufferEventListsTest, MasksSelectBuffersAndCopiesAreDeep)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ShaderPassContext context;
    RenderingCommandBuffer* first = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    RenderingCommandBuffer* second = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    first->AddClearRenderTarget(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0, 1.0f);
    second->AddClearRenderTarget(1, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 0, 1.0f);
    {
        CommandBufferEventLists lists(CommandBufferEventLists::kLightEventCount);
        lists.AddBuffer(4, first, 1);
        lists.AddBuffer(4, second, 64);
        // One reference belongs to this test, the other to the list.
        EXPECT_EQ(2, first->GetRefCount());
        EXPECT_EQ(2, lists.CountAll());
        // 64 | 128 shares a bit with the second buffer's mask 64 and none with the first one's
        // mask 1, so only the blue clear runs.
        lists.Execute(4, 64 | 128, context);
        ASSERT_EQ(1u, device.clearColors.size());
        EXPECT_EQ(1.0f, device.clearColors[0].b);

        CommandBufferEventLists copy(lists);
        // The copy holds buffers of its own, which is why the count of first stays at 2.
        EXPECT_NE(first, copy.GetBuffers(4)[0]);
        EXPECT_EQ(2, first->GetRefCount());
        device.clearColors.clear();
        // -1 has every bit set, so both buffers run in the order they were added, red first.
        copy.Execute(4, -1, context);
        ASSERT_EQ(2u, device.clearColors.size());
        EXPECT_EQ(1.0f, device.clearColors[0].r);
        lists.ClearEvent(4);
        EXPECT_EQ(0, lists.CountAll());
        EXPECT_EQ(1, first->GetRefCount());
    }
    first->Release();
    second->Release();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

TEST(CommandBufferEventListsTest, AsyncRunsTakeFenceRecordsThatTheFrameEndReturns)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    // Taken before the pool exists, so that the count after its destruction can be compared with
    // it.
    const size_t callbacks = device.GetFrameCallbackCount();
    CreateGPUFencePool(device);
    ShaderPassContext context;
    RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    buffer->SetQueueType(0);
    {
        CommandBufferEventLists lists(CommandBufferEventLists::kCameraEventCount);
        lists.AddBuffer(20, buffer);
        // Far more runs than the pool preallocates, spread over frames: each frame's record comes back.
        for (int frame = 0; frame < 3 * GPUFencePool::kPreallocatedRecords; ++frame)
        {
            lists.Execute(20, -1, context);
            lists.Execute(20, -1, context);
            // Ending the frame makes the records of its two runs reusable. If they were not
            // returned, the 6 runs per preallocated record made by this loop would force the pool
            // to grow.
            device.EndGraphicsJobsFrame(kGfxJobsSyncForce);
        }
        EXPECT_EQ(GPUFencePool::kPreallocatedRecords, GetGPUFencePool()->GetRecordCount());
        // A graphics-queue buffer takes none.
        buffer->SetQueueType(kQueueGraphics);
        // No frame ends in this loop, so if these runs took records the count would rise above the
        // preallocated number.
        for (int i = 0; i < 2 * GPUFencePool::kPreallocatedRecords; ++i)
            lists.Execute(20, -1, context);
        EXPECT_EQ(GPUFencePool::kPreallocatedRecords, GetGPUFencePool()->GetRecordCount());
    }
    // Has to happen while the device is still there, because the pool has a frame callback
    // registered on it.
    DestroyGPUFencePool();
    EXPECT_EQ(nullptr, GetGPUFencePool());
    // The pool's frame callback went with it.
    EXPECT_EQ(callbacks, device.GetFrameCallbackCount());
    buffer->Release();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
