/*
 * Checks the behaviour common to graphics devices: matrices and winding, frame callbacks, plug-in
 * events, buffers, render surfaces, statistics, stereo, shared objects, teardown and asynchronous
 * jobs. Most tests drive a RecordingGfxDevice and then read its list of calls, where nested calls
 * appear in the order they were made, or read the state back through getters. Callbacks are plain
 * function pointers that cannot capture, so they report through static variables, which the tests
 * clear before relying on them. The teardown and job tests also touch global state, such as the
 * installed device, the shutdown hooks and the job queue, and put it back before they end.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Fills sixteen consecutive values, 1 to 16 for a first of 1, so that an element that is swapped,
// skipped or negated shows up in a comparison.
Matrix4x4f MakeMatrix(float first)
{
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = first + static_cast<float>(i);
    return Matrix4x4f(values);
}

// Filled by the two callbacks below. It outlives a single test, so a test clears it before the run
// it wants to look at.
std::vector<std::string> s_Order;

void FirstCallback(GfxDevice&, int32_t phase)
{
    s_Order.push_back("first " + std::to_string(phase));
}

void SecondCallback(GfxDevice&, int32_t phase)
{
    s_Order.push_back("second " + std::to_string(phase));
}

TEST(GfxDeviceTest, WorldMatrixAndTypeSetsTheWindingFromTheMirrorBit)
{
    RecordingGfxDevice device;
    const Matrix4x4f world = MakeMatrix(1.0f);
    // Bit 0 is the mirror bit: 4 | 1 has it set and gives true, while 2 further down has it clear
    // and gives false. The 4 shows that other bits do not disturb the test for it.
    device.SetWorldMatrixAndType(world, 4 | 1);
    EXPECT_EQ((std::vector<std::string>{"SetWorldMatrixAndType", "SetWorldMatrix", "SetBackfaceMode"}),
              device.GetCallNames());
    EXPECT_EQ("true", device.FindCall("SetBackfaceMode")->arguments);
    EXPECT_EQ(0, std::memcmp(world.GetPtr(), device.GetWorldMatrix().GetPtr(), sizeof(Matrix4x4f)));

    device.SetWorldMatrixAndType(world, 2);
    EXPECT_EQ("false", device.FindCall("SetBackfaceMode", 1)->arguments);
}

TEST(GfxDeviceTest, InvertingTheProjectionFlipsItsYScaleAndOffsetOnlyOnAChange)
{
    RecordingGfxDevice device;
    const Matrix4x4f projection = MakeMatrix(1.0f);
    const Matrix4x4f view = MakeMatrix(-3.0f);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    // A copy, not a reference, because the device's own matrix is changed in place by the calls
    // that follow.
    const Matrix4x4f before = device.GetDeviceProjectionMatrix();

    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(0, std::memcmp(before.GetPtr(), device.GetDeviceProjectionMatrix().GetPtr(), sizeof(Matrix4x4f)));

    device.SetInvertProjectionMatrix(true);
    // The repeated call must do nothing. Negating a second time would bring back the old signs and
    // undo the inversion.
    device.SetInvertProjectionMatrix(true);
    const Matrix4x4f& flipped = device.GetDeviceProjectionMatrix();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Switching the flag negates two elements of row 1, those in columns 1 and 3. Column 2
            // keeps its sign here, unlike when a projection is set while the inversion is on.
            const bool flips = row == 1 && (column == 1 || column == 3);
            const float expected = flips ? -before.Get(row, column) : before.Get(row, column);
            EXPECT_EQ(expected, flipped.Get(row, column)) << row << "," << column;
        }
    }
    // The projection as set stays as set.
    EXPECT_EQ(0, std::memcmp(projection.GetPtr(), device.GetProjectionMatrix().GetPtr(), sizeof(Matrix4x4f)));

    // A projection set while inverted is inverted too (its whole y row); the world-view follows the view.
    device.SetProjectionMatrix(projection);
    EXPECT_EQ(-projection.Get(1, 2), device.GetDeviceProjectionMatrix().Get(1, 2));
    const Matrix4x4f world = MakeMatrix(0.5f);
    device.SetWorldMatrix(world);
    // The multiplication works in place, so the product starts as the view and becomes view times
    // world. The factors cannot be swapped.
    Matrix4x4f expectedWorldView = view;
    MultiplyMatrices4x4(expectedWorldView, world);
    EXPECT_EQ(0, std::memcmp(expectedWorldView.GetPtr(), device.GetWorldViewMatrix().GetPtr(), sizeof(Matrix4x4f)));
}

TEST(GfxDeviceTest, FrameCallbacksAllSeePhaseZeroBeforeAnySeesPhaseOne)
{
    RecordingGfxDevice device;
    device.RegisterFrameCallback(FirstCallback);
    device.RegisterFrameCallback(SecondCallback);
    s_Order.clear();
    device.RunFrameCallbacks();
    EXPECT_EQ((std::vector<std::string>{"first 0", "second 0", "first 1", "second 1"}), s_Order);

    // Removing one callback must leave the other registered and still called in both phases.
    device.UnregisterFrameCallback(FirstCallback);
    s_Order.clear();
    device.RunFrameCallbacks();
    EXPECT_EQ((std::vector<std::string>{"second 0", "second 1"}), s_Order);
}

TEST(GfxDeviceTest, GraphicsJobsEndOnlyAtTheSyncPointOrWhenForced)
{
    RecordingGfxDevice device;
    device.RegisterFrameCallback(FirstCallback);
    s_Order.clear();
    // A new device is not set to this sync point, so the call has to return without running
    // callbacks or inserting a fence.
    device.EndGraphicsJobsFrame(kGfxJobsSyncAfterScriptLateUpdate);
    EXPECT_TRUE(s_Order.empty());
    EXPECT_EQ(0u, device.CountCalls("InsertCPUFence"));

    // Forcing ends the frame whatever sync point is set. The geometry jobs finish before the
    // callbacks run, and the fence goes in last.
    device.EndGraphicsJobsFrame(kGfxJobsSyncForce);
    const std::vector<std::string> names = device.GetCallNames();
    EXPECT_EQ(
        (std::vector<std::string>{"EndGeometryJobFrame", "EndAllGeometryJobs", "RunFrameCallbacks", "InsertCPUFence"}),
        names);
    // One registered callback gives two entries, one for each phase.
    EXPECT_EQ(2u, s_Order.size());

    device.SetGfxJobsSyncPoint(kGfxJobsSyncAfterScriptLateUpdate);
    device.EndGraphicsJobsFrame(kGfxJobsSyncAfterScriptLateUpdate);
    // The list was not cleared, so the two new entries come on top of the two from the forced end.
    EXPECT_EQ(4u, s_Order.size());
}

TEST(GfxDeviceTest, UnsupportedOperationsLogTheirFixedMessages)
{
    RecordingGfxDevice device;
    TestLogRecorder log;
    device.CopyBuffer(nullptr, nullptr);
    device.IssuePluginCustomTextureUpdate(nullptr, nullptr);
    GfxAsyncReadbackData* readback = device.CreateAsyncReadbackData();
    ASSERT_NE(nullptr, readback);
    // The base refuses before it looks at the request.
    device.SubmitAsyncReadback(readback, *reinterpret_cast<const GfxAsyncReadbackRequest*>(readback), 0);
    device.DeleteAsyncReadbackData(readback);
    // Exactly three entries: creating and deleting the readback data must not log anything.
    ASSERT_EQ(3u, log.Entries().size());
    EXPECT_EQ("CopyBuffer is not supported by this GfxDevice", log.Entries()[0].message);
    EXPECT_EQ("IssuePluginCustomTextureUpdate is not supported by this GfxDevice", log.Entries()[1].message);
    EXPECT_EQ("This GfxDevice does not support asynchronous readback", log.Entries()[2].message);
    for (const TestLogRecorder::Entry& entry : log.Entries())
        EXPECT_EQ(kLogModeError, entry.mode & kLogModeError);
}

TEST(GfxDeviceTest, DefaultsLetWaitsOnDevicesWithoutFencesPass)
{
    RecordingGfxDevice device;
    // Any fence value counts as passed, so code that waits for one does not hang on a device that
    // has no fences.
    EXPECT_TRUE(device.HasCPUFencePassed(12345));
    EXPECT_TRUE(device.HasGpuFencePassed(99));
    EXPECT_TRUE(device.IsValidState());
    EXPECT_TRUE(device.GetDeviceReadyFlag());
    const GfxSparseTileSize tile = device.CreateSparseTexture(TextureID(7), 256, 256, GraphicsFormat(8), 1);
    // A one by one tile rather than zero, so a caller can divide by the tile size.
    EXPECT_EQ(1, tile.width);
    EXPECT_EQ(1, tile.height);
    EXPECT_EQ(1, device.GetParallelRenderJobCount());
    EXPECT_EQ(128, device.GetMinItemsPerRenderJob());
}

TEST(GfxDeviceTest, PoseBufferCreationPassesTheNullAnswerOn)
{
    RecordingGfxDevice device;
    EXPECT_EQ(nullptr, device.CreateAndInitSkinPoseBuffer());
    // The initialisation is still called when creation gives null, so a device's own version of it
    // has to cope with a null buffer.
    EXPECT_EQ("null", device.FindCall("InitSkinPoseBuffer")->arguments);
}

TEST(GfxDeviceTest, PluginEventsRunBetweenStateInvalidations)
{
    // Static because the lambda must turn into a plain function pointer and so cannot capture the
    // local device.
    static RecordingGfxDevice* s_Device = nullptr;
    static int32_t s_Event = 0;
    RecordingGfxDevice device;
    s_Device = &device;
    device.SetUserBackfaceMode(true);
    device.IssuePluginEvent(
        [](int32_t eventID)
        {
            s_Event = eventID;
            // Changes device state from inside the event, which the second invalidation must wipe
            // out again.
            s_Device->SetForceCullMode(2);
        },
        42);
    EXPECT_EQ(42, s_Event);
    // The plug-in's state change is forgotten afterwards, and so is the user's backface mode.
    EXPECT_EQ(-1, device.GetForceCullMode());
    EXPECT_FALSE(device.GetUserBackfaceMode());
    const std::vector<std::string> names = device.GetCallNames();
    const std::vector<std::string> expected = {"IssuePluginEvent", "BeforePluginRender", "InvalidateState",
                                               "SetForceCullMode", "AfterPluginRender",  "InvalidateState"};
    // Compares the tail of the record, so calls logged before the event do not matter. The
    // invalidations stand on both sides of the plug-in: the first drops state before it runs, the
    // second drops what it changed.
    EXPECT_EQ(expected, std::vector<std::string>(names.end() - expected.size(), names.end()));

    static int32_t s_CommandBufferEvent = 0;
    static void* s_Data = nullptr;
    int payload = 0;
    device.IssuePluginCommandBufferEvent(
        [](int32_t eventID, void* data)
        {
            s_CommandBufferEvent = eventID;
            s_Data = data;
        },
        &payload);
    // The caller passes no event number for a command buffer event; the callback receives 6.
    EXPECT_EQ(6, s_CommandBufferEvent);
    EXPECT_EQ(&payload, s_Data);
}

TEST(GfxDeviceTest, BufferRangesAreCopiedOnlyInsideTheMappedSpan)
{
    RecordingGfxDevice device;
    GfxBufferDesc desc;
    desc.size = 64;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    uint8_t source[64];
    // Values run from 1 to 64, never 0, so a copied byte cannot be mistaken for one left at zero.
    for (int i = 0; i < 64; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    // The mapped span is bytes 16 to 31. The first two ranges lie inside it, {8, 4} ends before it
    // and {40, 4} starts after it. The last one starts inside, but its end wraps in 32 bits: 30 +
    // 0xFFFFFFF0 gives 14, which a plain comparison with 32 would accept.
    const GfxBufferRange ranges[] = {{16, 8}, {28, 4}, {8, 4}, {40, 4}, {30, 0xFFFFFFF0u}};
    device.UpdateBufferRanges(buffer, source, ranges, 5, 16, 32);

    // The buffer is mapped from offset 16 for 16 bytes, since the last two arguments of the update
    // are a start and an end, not a start and a size.
    EXPECT_EQ("ptr,16,16", device.FindCall("BeginBufferWrite")->arguments);
    EXPECT_EQ("ptr,16", device.FindCall("EndBufferWrite")->arguments);
    const std::vector<uint8_t>& bytes = static_cast<RecordingGfxBuffer*>(buffer)->bytes;
    for (int i = 0; i < 64; ++i)
    {
        const bool copied = (i >= 16 && i < 24) || (i >= 28 && i < 32);
        EXPECT_EQ(copied ? source[i] : 0, bytes[i]) << i;
    }
    device.DeleteBuffer(buffer);
}

TEST(GfxDeviceTest, RenderSurfaceRecordsAreZeroedAndNeverSmallerThanTheCommonHead)
{
    RecordingGfxDevice device;
    // Four bytes cannot hold a RenderSurfaceBase. The device has to raise the size to that of the
    // common head, or the fields written and read below would lie outside the allocation.
    device.renderSurfaceStructSize = 4;
    RenderSurfaceBase* color = device.CreateRenderColorSurface(TextureID(5), 64, 32, 1, 1, 2, GraphicsFormat(8), 0);
    ASSERT_NE(nullptr, color);
    EXPECT_TRUE(color->colorSurface);
    EXPECT_FALSE(color->backBuffer);
    EXPECT_EQ(5u, color->textureID.m_ID);
    EXPECT_EQ(64, color->width);
    EXPECT_EQ(32, color->height);
    EXPECT_EQ("ptr,8", device.FindCall("CreateColorRenderSurfacePlatform")->arguments);

    // The back buffer keeps copies, marked as back-buffer records, which destruction leaves alone.
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(TextureID(6), 64, 32, 1, 2, 2, 0);
    device.SetBackBufferColorDepthSurface(color, depth);
    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface();
    ASSERT_NE(nullptr, backColor);
    EXPECT_NE(color, backColor);
    EXPECT_TRUE(backColor->backBuffer);
    EXPECT_EQ(64, backColor->width);
    EXPECT_TRUE(device.GetBackBufferDepthSurface()->backBuffer);
    EXPECT_FALSE(device.GetBackBufferDepthSurface()->colorSurface);

    // The device counts as rendering to the back buffer when the active surface carries the
    // backBuffer mark. The copy has it and the original does not, though both describe the same 64
    // by 32 surface.
    device.activeColorSurfaces[0] = backColor;
    device.activeColorCount = 1;
    EXPECT_TRUE(device.IsRenderingToBackBuffer());
    EXPECT_EQ(64, device.GetActiveRenderSurfaceWidth());
    device.activeColorSurfaces[0] = color;
    EXPECT_FALSE(device.IsRenderingToBackBuffer());

    device.ClearCalls();
    // Destroying the device's own copy must not reach the platform code. The two records the test
    // created do, once each.
    device.DestroyRenderSurface(backColor);
    EXPECT_EQ(0u, device.CountCalls("DestroyRenderSurfacePlatform"));
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    EXPECT_EQ(2u, device.CountCalls("DestroyRenderSurfacePlatform"));
}

TEST(GfxDeviceTest, ActiveSurfacesNeverOverrunTheCallersArray)
{
    RecordingGfxDevice device;
    device.activeColorCount = 12;
    // One slot more than the limit, holding a marker. With 12 active surfaces claimed, a copy that
    // trusted that count would overwrite it.
    RenderSurfaceBase* colors[GfxDevice::kMaxColorRenderTargets + 1] = {};
    RenderSurfaceBase sentinel = {};
    colors[GfxDevice::kMaxColorRenderTargets] = &sentinel;
    // Starts out non-null, so the null expected at the end shows that the call writes the depth
    // result even when there is no depth surface.
    RenderSurfaceBase* depth = &sentinel;
    EXPECT_EQ(GfxDevice::kMaxColorRenderTargets, device.GetActiveRenderSurfaces(colors, &depth));
    EXPECT_EQ(&sentinel, colors[GfxDevice::kMaxColorRenderTargets]);
    EXPECT_EQ(nullptr, depth);
}

TEST(GfxDeviceTest, DeviceStateCopiesWhole)
{
    RecordingGfxDevice source;
    RecordingGfxDevice target;
    source.SetViewMatrix(MakeMatrix(2.0f));
    source.SetGlobalDepthBias(1.5f, -2.0f);
    source.SetUserBackfaceMode(true);
    target.CopyDeviceStateFrom(source);
    // The temporary matrix lives until the end of the full expression, so its pointer is still
    // valid during the comparison.
    EXPECT_EQ(0, std::memcmp(MakeMatrix(2.0f).GetPtr(), target.GetViewMatrix().GetPtr(), sizeof(Matrix4x4f)));
    float bias = 0.0f;
    float slope = 0.0f;
    target.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(1.5f, bias);
    EXPECT_EQ(-2.0f, slope);
    EXPECT_TRUE(target.GetUserBackfaceMode());
    EXPECT_TRUE(target.IsStateDirty());
}

TEST(GfxDeviceTest, FrameStatisticsClockAccumulatesAndSurvivesSaveAndRestore)
{
    RecordingGfxDevice device;
    device.IncrementSetPassCount();
    device.IncrementSetPassCount();
    device.SaveFrameStats();
    device.ResetFrameStats();
    // Shows that the reset took effect; otherwise the 2 after the restore would prove nothing.
    EXPECT_EQ(0, device.GetFrameStats().draws.setPassCalls);
    device.RestoreFrameStats();
    EXPECT_EQ(2, device.GetFrameStats().draws.setPassCalls);
    // Ending a clock that never started adds nothing.
    EXPECT_EQ(0.0, device.EndFrameStats());
    device.BeginFrameStats();
    EXPECT_TRUE(device.GetFrameStats().renderTimeRunning);
    // This test uses the real clock, and the interval may be too short to measure, so zero is
    // accepted too.
    EXPECT_LE(0.0, device.EndFrameStats());
    EXPECT_FALSE(device.GetFrameStats().renderTimeRunning);
}

TEST(GfxDeviceTest, DynamicVertexBufferIsMadeOnceEvenWhenAskedFromManyThreads)
{
    // Atomic because a faulty getter could run the factory on several threads at once, and the
    // count has to be right in that case as well.
    static std::atomic<int32_t> s_Created{0};
    RecordingGfxDevice device;
    // Without a factory the getter answers null, so callers need a check until one is set.
    EXPECT_EQ(nullptr, device.GetDynamicVBO());
    device.SetDynamicVBOFactory(
        [](GfxDevice& owner)
        {
            s_Created.fetch_add(1);
            return CountingDynamicVBO::Create(owner);
        });
    // The counter is static and would carry over if the test ran again in the same process.
    s_Created = 0;
    // Sized before the threads start and not resized afterwards, so each thread can write its own
    // element without a lock.
    std::vector<DynamicVBO*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&device, &seen, i] { seen[i] = device.GetDynamicVBO(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, s_Created.load());
    // The joins above make the threads' writes visible here, so the elements can be read without
    // further synchronisation.
    ASSERT_NE(nullptr, seen[0]);
    for (DynamicVBO* vbo : seen)
        EXPECT_EQ(seen[0], vbo);
    EXPECT_EQ(&device, &seen[0]->GetDevice());
}

// Counts its own destruction through a pointer to the test's variable, because the object can no
// longer be asked once it is gone. That variable has to outlive the object.
class CountedObject : public ThreadSharedObject
{
public:
    explicit CountedObject(int* destroyed) : ThreadSharedObject(kMemGfxDevice), m_Destroyed(destroyed) {}
    ~CountedObject() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

TEST(GfxDeviceTest, SharedDataIsFreedByTheLastRelease)
{
    RecordingGfxDevice device;
    int destroyed = 0;
    CountedObject* object = VZ_NEW(CountedObject, kMemGfxDevice)(&destroyed);
    // A new object starts with one reference, so this makes two. The mesh release drops it to one
    // and the command header release to zero, which destroys it: the differently named releases
    // work on the same count.
    object->AddRef();
    device.ReleaseSharedMeshData(object);
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1, object->GetRefCount());
    device.ReleaseAsyncCommandHeader(object);
    EXPECT_EQ(1, destroyed);
    // A null object is accepted and ignored.
    device.ReleaseSharedTextureData(nullptr);
}

// References taken and dropped several at once count as single ones: the object goes with the last.
TEST(GfxDeviceTest, SharedDataCountedInBulkIsFreedWhenTheCountReachesZero)
{
    int destroyed = 0;
    CountedObject* object = VZ_NEW(CountedObject, kMemGfxDevice)(&destroyed);
    // The count goes 1 + 5 = 6, then 2, then 1, where the object must still live. Adding 2 makes
    // 3, and releasing 3 at once reaches zero.
    object->AddRef(5);
    EXPECT_EQ(6, object->GetRefCount());
    object->Release(4);
    object->Release();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1, object->GetRefCount());
    object->AddRef(2);
    object->Release(3);
    EXPECT_EQ(1, destroyed);
}

TEST(GfxDeviceTest, InstanceDataBlocksAreUploadedAndFreed)
{
    RecordingGfxDevice device;
    void* blocks[2] = {};
    const int32_t ids[2] = {3, 9};
    const uint32_t sizes[2] = {32, 2048};
    device.AllocateInstanceBufferData(blocks, ids, sizes, 2);
    ASSERT_NE(nullptr, blocks[0]);
    ASSERT_NE(nullptr, blocks[1]);
    // Blocks must be aligned to 16 bytes.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(blocks[1]) % 16);
    // Writes the whole block, so an allocation shorter than the 2048 bytes asked for can show up.
    std::memset(blocks[1], 0xAB, sizes[1]);
    JobFence fence;
    // The test does not free the blocks itself, and the pointers must not be used after the
    // upload.
    device.UploadInstanceBufferData(fence, blocks, ids, sizes, 2);
    // Uploads follow the order of the arrays, with each id paired with its own size.
    EXPECT_EQ("3,ptr,32", device.FindCall("UpdateConstantBuffer", 0)->arguments);
    EXPECT_EQ("9,ptr,2048", device.FindCall("UpdateConstantBuffer", 1)->arguments);
}
} // namespace

namespace
{
TEST(GfxDeviceTest, ImmediateModeOperationsReachTheDevicesRecord)
{
    RecordingGfxDevice device;
    device.SetDynamicVBOFactory(CountingDynamicVBO::Create);
    device.shaderActive[kShaderFragment] = true;
    device.ImmediateBegin(kPrimitiveTriangles, 0);
    // Green is the channel to watch: 0.25 differs from the reset value of 1, whereas blue and
    // alpha are 1 already.
    device.ImmediateColor(0.5f, 0.25f, 1.0f, 1.0f);
    device.ImmediateVertex(1.0f, 2.0f, 3.0f);
    // Invalidating resets the attributes but keeps the primitive open.
    device.InvalidateState();
    device.ImmediateVertex(4.0f, 5.0f, 6.0f);
    device.ImmediateVertex(7.0f, 8.0f, 9.0f);
    device.ImmediateEnd();

    CountingDynamicVBO& vbo = static_cast<CountingDynamicVBO&>(*device.GetDynamicVBO());
    // All three vertices belong to one draw even though the state was invalidated between them.
    ASSERT_EQ(1u, vbo.draws.size());
    const CountingDynamicVBO::Draw& draw = vbo.draws[0];
    EXPECT_EQ(3u, draw.vertexCount);
    ASSERT_EQ(3u * 88u, draw.vertices.size());
    float color[2][4];
    // A vertex takes 88 bytes with its colour at byte 24, so the second colour starts at 88 + 24 =
    // 112.
    std::memcpy(color[0], draw.vertices.data() + 24, sizeof(color[0]));
    std::memcpy(color[1], draw.vertices.data() + 88 + 24, sizeof(color[1]));
    EXPECT_EQ(0.25f, color[0][1]);
    EXPECT_EQ(1.0f, color[1][1]);
}

TEST(GfxDeviceTest, VertexDeclarationsComeThroughTheCacheOfTheirKind)
{
    RecordingGfxDevice device;
    VertexChannelsInfo a = {};
    VertexChannelsInfo b = {};
    // A difference in a single channel must be enough to make a separate declaration.
    b.channels[13].dimension = 2;
    device.GetVertexDeclaration(a, 0);
    device.GetVertexDeclaration(b, 0);
    device.GetVertexDeclaration(a, 0);
    // Three requests give two creations, because the third finds the first one's declaration in
    // the cache.
    EXPECT_EQ(2u, device.CountCalls("CreateVertexDeclaration"));
    // Each kind has a cache of its own.
    device.GetVertexDeclaration(a, 3);
    EXPECT_EQ(3u, device.CountCalls("CreateVertexDeclaration"));
}
} // namespace

namespace
{
TEST(GfxDeviceTest, StereoOperationsDriveTheDevicesStereoBlock)
{
    RecordingGfxDevice device;
    device.BindSinglePassStereo(nullptr);
    const Matrix4x4f view = MakeMatrix(3.0f);
    device.SetStereoMatrix(1, 1, view);
    Matrix4x4f readBack;
    device.GetStereoMatrix(1, 1, readBack);
    EXPECT_EQ(0, std::memcmp(view.GetPtr(), readBack.GetPtr(), sizeof(Matrix4x4f)));

    device.SetStereoActiveEye(2);
    EXPECT_EQ(2, device.GetStereoActiveEye());
    // Cleared so that the dirty flag checked below can come from the change of stereo mode alone.
    device.SetStateDirty(false);
    device.SetSinglePassStereo(1);
    EXPECT_EQ(1, device.GetSinglePassStereo());
    EXPECT_TRUE(device.IsStateDirty());
    // Leaving per-eye viewports restores the device's own viewport.
    device.viewport = GfxRectInt{1, 2, 30, 40};
    device.ClearCalls();
    device.SetSinglePassStereo(0);
    EXPECT_EQ(1u, device.CountCalls("GetStereoBaseViewport"));
    EXPECT_EQ(1u, device.CountCalls("GetViewport"));
}
} // namespace

namespace
{
std::vector<std::string> s_Teardown;
constexpr TextureID kMappedTexture(77);
// Just the address matters: it stands for some mapped resource and is never read.
int s_MappedResource = 0;

// Logs its destruction, which places the end of the device among the other teardown steps.
class TeardownDevice : public RecordingGfxDevice
{
public:
    ~TeardownDevice() override { s_Teardown.push_back("destructor"); }
};

class TeardownVBO : public CountingDynamicVBO
{
public:
    using CountingDynamicVBO::CountingDynamicVBO;
    void ReleasePendingBuffers() override { s_Teardown.push_back("dynamic buffer end of frame"); }
    // Hides the function of the same name in the base class, which would build a buffer that does
    // not log.
    static DynamicVBO* Create(GfxDevice& device) { return VZ_NEW(TeardownVBO, device.GetMemoryLabel())(device); }
};

// The caches say whether the texture identifiers were still mapped when they went.
std::string IdentifierMap()
{
    // Tells whether the mapping made by the test is still there, which shows on which side of the
    // map's clearing a step runs.
    return GetTextureIdMap().QueryResource(kMappedTexture) != nullptr ? " (ids mapped)" : " (ids cleared)";
}
void OnPendingBuffers()
{
    // Asks whether a device is still installed, because releasing these buffers needs one.
    s_Teardown.push_back(IsGfxDevice() ? "pending buffers (device up)" : "pending buffers (no device)");
}
void OnDeviceCleanupList()
{
    s_Teardown.push_back(IsGfxDevice() ? "device clean-up list (device up)" : "device clean-up list (no device)");
}
void OnCapabilityTables()
{
    s_Teardown.push_back("capability tables" + IdentifierMap());
}
void OnRendererGlobals()
{
    s_Teardown.push_back("renderer globals" + IdentifierMap());
}
void OnSurfaceQueue()
{
    s_Teardown.push_back("surface queue");
}

TEST(GfxDeviceTest, DestroyReleasesPendingBuffersBeforeTheDeviceAndItsCachesAfterItInOrder)
{
    GfxDeviceShutdownHooks& hooks = GetGfxDeviceShutdownHooks();
    const GfxDeviceShutdownHooks saved = hooks;
    // The values are assigned by position, so they must follow the order of the fields in the
    // hooks structure.
    hooks = GfxDeviceShutdownHooks{&OnPendingBuffers, &OnCapabilityTables, &OnRendererGlobals, &OnSurfaceQueue};
    // Renderer classes forget their device objects first, while the device is still there.
    GetGfxDeviceCallbacks().cleanup.Register(&OnDeviceCleanupList);
    s_Teardown.clear();
    // No device is installed at this point, so neither the hooks nor the clean-up list may run.
    DestroyGfxDevice();
    EXPECT_TRUE(s_Teardown.empty());

    // A dynamic buffer nothing asked for is not made just to be released.
    for (const bool madeBuffer : {true, false})
    {
        SCOPED_TRACE(madeBuffer ? "buffer made" : "no buffer");
        s_Teardown.clear();
        // Teardown deletes the device, so each round allocates a new one instead of using a local
        // object.
        TeardownDevice* device = VZ_NEW(TeardownDevice, kMemGfxDevice)();
        device->SetDynamicVBOFactory(&TeardownVBO::Create);
        if (madeBuffer)
        {
            // Asking for the buffer is what creates it; setting the factory alone does not.
            ASSERT_NE(nullptr, device->GetDynamicVBO());
        }
        SetGfxDevice(device);
        // Both global pointers name the same object, yet the destructor may appear once in the
        // log, and both must be null afterwards.
        SetRealGfxDevice(device);
        // Mapped again in each round, because teardown clears the map.
        GetTextureIdMap().UpdateResource(kMappedTexture, &s_MappedResource);
        DestroyGfxDevice();
        // The clean-up list, the pending buffers and the dynamic buffer go while the device
        // exists. The capability tables follow its destruction but still find the texture ids,
        // which are cleared before the renderer globals go.
        std::vector<std::string> expected = {"device clean-up list (device up)",
                                             "pending buffers (device up)",
                                             "dynamic buffer end of frame",
                                             "destructor",
                                             "capability tables (ids mapped)",
                                             "renderer globals (ids cleared)",
                                             "surface queue"};
        // Element 2 is the dynamic buffer's entry, which must be missing when no buffer was made.
        if (!madeBuffer)
            expected.erase(expected.begin() + 2);
        EXPECT_EQ(expected, s_Teardown);
        EXPECT_FALSE(IsGfxDevice());
        EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
    }
    // The list is global, so a callback left in it would still run when a later test destroys a
    // device.
    GetGfxDeviceCallbacks().cleanup.Unregister(&OnDeviceCleanupList);
    hooks = saved;
}
} // namespace

namespace
{
// A job's scratch that logs, into the shared argument, when its job ran and when it ended.
struct LogArgument : GfxDeviceAsyncCommand::Arg
{
    LogArgument() : Arg(kMemTempJobAlloc) {}
    // Set on whichever thread runs the dependency and read by the jobs, hence atomic.
    std::atomic<bool> dependencyDone{false};
    // Has no lock, so it relies on the jobs running one at a time and on the test reading it after
    // they are done.
    std::vector<std::string> events;
};

struct LogScratch : GfxDeviceAsyncCommand::ArgScratch
{
    // Keeps a reference to the argument, which therefore has to outlive the scratches.
    LogScratch(LogArgument& argument, int32_t index) : ArgScratch(kMemTempJobAlloc), log(argument), id(index) {}
    // Expected straight after the scratch's own job, not once all jobs are done.
    void EndJob() override { log.events.push_back("end " + std::to_string(id)); }
    LogArgument& log;
    int32_t id;
    GfxDevice* ranOn = nullptr;
};

void LogJob(GfxDeviceAsyncCommand::ArgScratch* scratch, GfxDeviceAsyncCommand::Arg* argument)
{
    LogScratch& job = *static_cast<LogScratch*>(scratch);
    LogArgument& log = *static_cast<LogArgument*>(argument);
    // Copied while the job runs, so the test can check later which device the job was given.
    job.ranOn = job.device;
    log.events.push_back(std::string("run ") + std::to_string(job.id) + (log.dependencyDone ? " after" : " before"));
}

void FinishDependency(void* userData)
{
    // Long enough that a device that did not wait would run its jobs first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Jobs that start before this line log "before" instead of "after", which makes a missed wait
    // visible.
    static_cast<LogArgument*>(userData)->dependencyDone = true;
}
} // namespace

TEST(GfxDeviceTest, AsyncJobsRunInOrderOnTheDeviceAfterTheirFenceAndEndOneByOne)
{
    // With 0 workers no job queue is created and the dependency leaves no fence to wait for. With
    // 2 it runs on another thread, so the wait is really put to the test.
    for (const int32_t workers : {0, 2})
    {
        if (workers != 0)
            CreateJobQueue("Job", "Worker", workers);
        RecordingGfxDevice device;
        LogArgument* argument = VZ_NEW(LogArgument, kMemTempJobAlloc)();
        LogScratch* scratches[3];
        for (int32_t i = 0; i < 3; ++i)
            scratches[i] = VZ_NEW(LogScratch, kMemTempJobAlloc)(*argument, i);
        JobFence fence;
        ScheduleJob(fence, &FinishDependency, argument);
        device.ExecuteAsync(3, &LogJob, reinterpret_cast<GfxDeviceAsyncCommand::ArgScratch**>(scratches), argument,
                            fence);
        // The caller's fence is left for it to clear.
        EXPECT_EQ(workers != 0, !fence.IsEmpty()) << workers;
        // Also makes certain that the dependency no longer uses the argument before it is released
        // below.
        SyncFence(fence);
        EXPECT_EQ((std::vector<std::string>{"run 0 after", "end 0", "run 1 after", "end 1", "run 2 after", "end 2"}),
                  argument->events)
            << workers;
        for (LogScratch* scratch : scratches)
        {
            EXPECT_EQ(&device, scratch->ranOn);
            // The scratches are still alive after their jobs ended, so the caller keeps its
            // reference and has to drop it.
            scratch->Release();
        }
        // Released last, because the scratches refer to it.
        argument->Release();
        // The queue is global and has to go before the next test, but it exists just in the round
        // that created it.
        if (workers != 0)
            DestroyJobQueue();
    }
}
