/*
 * Drives the graphics client over a recording device and checks either the calls that reach that
 * device or the raw bytes left in the command stream. One fixture goes through normal start-up,
 * with a boot option choosing the mode, and replays one scene in direct and threaded mode to
 * compare the two logs. The other makes the client itself, so a test can pick the stream size and
 * start from an empty stream. In threaded mode the recorder may be read only after
 * FinishRendering, because until then the worker may still be making calls. The file-level
 * variables are shared between tests and have to be reset around them.
 */
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceState.h"
#include "Runtime/GfxDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

// Descriptors of the shader layer, as the device passes them: plain words here.
struct GfxBlendState
{
    // The blend state test changes the last word, index 16, and then the first, index 0, so both
    // ends of these 68 bytes have to count when descriptors are compared.
    uint32_t words[17];
};
struct GfxDepthState
{
    uint8_t bytes[2];
};

namespace
{
// Borrowed pointer to the recorder behind the current device, set when start-up calls the factory.
// The device system destroys the object, so the pointer must be cleared after each
// DestroyGfxDevice.
RecordingGfxDevice* s_RealDevice = nullptr;

GfxDevice* MakeRecordingMetal()
{
    s_RealDevice = VZ_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererMetal);
    return s_RealDevice;
}

int32_t SelectMetal()
{
    return kShellAPIMetal;
}

// Grows while CapturePrint is installed and is emptied in SetUp, not between two RunScene calls,
// so a test sees the messages of all its start-ups together.
std::vector<std::string> s_Prints;
bool CapturePrint(LogType, const char* format, va_list args)
{
    // Longer messages are cut to 511 characters; vsnprintf still ends them with a zero.
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    s_Prints.push_back(text);
    return false;
}

// The calls that travel in the stream: the worker makes them in the order the main thread wrote
// them. The real device's getters, which the client asks on its own thread, and the calls made
// while the client is set up are left out.
std::vector<std::string> StreamedCalls(const RecordingGfxDevice& device)
{
    std::vector<std::string> calls;
    for (const RecordedGfxCall& call : device.GetCalls())
    {
        if (call.name == "GetFrameValue" || call.name == "GetBackBufferColorSurface" ||
            call.name == "GetBackBufferDepthSurface" || call.name == "SetupRenderSurfacePlatform" ||
            call.name == "SetDeviceThread" || call.name == "AcquireThreadOwnership" ||
            call.name == "ReleaseThreadOwnership" || call.name == "CalculateDeviceProjectionMatrix")
            continue;
        // The expected strings in the tests rely on this form: a viewport with width 4 and the
        // rest zero becomes "SetViewport(0 0 4 0)".
        calls.push_back(call.name + "(" + call.arguments + ")");
    }
    return calls;
}

std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The product alone repeats after 256 bytes, which would make all 4 KiB blocks equal. Adding
    // the block number sets them apart: byte 0 is 0, while byte 4096 is 0 + 1 = 1. A lost or
    // swapped neighbouring block therefore shows up in a comparison. The sum wraps to a byte, so
    // blocks exactly 1 MiB apart are equal again.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
    return bytes;
}

// About fifty calls of a frame: state objects, matrices, targets, a buffer write, a large texture
// upload, draws and a present.
void RenderScene(GfxDevice& device, const std::vector<uint8_t>& pixels)
{
    GfxBufferDesc desc;
    desc.size = 64;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    device.BeginFrame();
    GfxBlendState blend = {};
    blend.words[3] = 7;
    GfxDepthState depth = {{1, 4}};
    const DeviceBlendState* blendState = device.CreateBlendState(blend);
    const DeviceDepthState* depthState = device.CreateDepthState(depth);
    device.SetBlendState(blendState);
    device.SetDepthState(depthState);
    // One changed word makes this a new descriptor, so a second state is created instead of the
    // first one being found again.
    blend.words[4] = 1;
    device.SetBlendState(device.CreateBlendState(blend));
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.m_Data[12] = 3.0f;
    device.SetWorldMatrix(matrix);
    device.SetViewMatrix(matrix);
    device.SetProjectionMatrix(matrix);
    device.UpdateViewProjectionMatrix();
    GfxRectInt rect;
    rect.width = 320;
    rect.height = 200;
    device.SetViewport(rect);
    device.SetScissorRect(rect);
    device.DisableScissor();
    device.SetWireframe(true);
    device.SetSRGBWrite(true);
    device.SetUserBackfaceMode(true);
    device.SetForceCullMode(2);
    device.SetInvertProjectionMatrix(true);
    device.SetGlobalDepthBias(1.5f, 2.5f);
    device.SetBackfaceMode(true);
    RenderTargetsDesc targets;
    targets.colorCount = 1;
    ValidateRenderTargetSetup(device, targets);
    device.Clear(kGfxClearAll, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 3);
    // Covers bytes 16 to 23 of the 64-byte buffer. The memory has to be filled before
    // EndBufferWrite, which hands over the 8 bytes 100 to 107.
    uint8_t* mapped = static_cast<uint8_t*>(device.BeginBufferWrite(buffer, 16, 8));
    for (int i = 0; i < 8; ++i)
        mapped[i] = static_cast<uint8_t>(100 + i);
    device.EndBufferWrite(buffer, 8);
    device.UploadTexture2D(TextureID(9), 2, pixels.data(), static_cast<uint32_t>(pixels.size()), 1024, 1280,
                           static_cast<GraphicsFormat>(4), 1, 0);
    device.SetTextureParams(TextureID(9), *reinterpret_cast<const GfxSamplerSettings*>(pixels.data()));
    device.DrawNullGeometry(kPrimitiveTriangles, 3, 1);
    device.DrawIndexedNullGeometry(kPrimitiveLines, buffer, 6, 2, 1);
    device.ImmediateBegin(kPrimitiveTriangles, 0);
    device.ImmediateVertex(1.0f, 2.0f, 3.0f);
    device.ImmediateEnd();
    // A different value in each round makes a lost or reordered command visible in the log: round
    // 3 sets the viewport "3 0 320 200" and passes 3 to the two calls after it.
    for (int i = 0; i < 8; ++i)
    {
        rect.x = i;
        device.SetViewport(rect);
        device.SetStencilState(nullptr, i);
        device.SetMaxBufferedFrames(i);
    }
    device.SetCommandBufferValue(5);
    device.SubmitPendingCommands();
    device.Flush();
    device.EndFrame();
    device.PresentFrame();
    device.DeleteBuffer(buffer);
    // Must stay last: the caller reads the recorder's log as soon as this function returns, and a
    // worker still busy with the stream would leave that log incomplete.
    device.FinishRendering();
}

// Options that influence the threading mode. Setting one to a null value turns it on, as RunScene
// does, and "off" turns it off again.
const char* const kGfxBootOptions[] = {"force-gfx-direct", "force-gfx-st", "force-gfx-mt", "gfx-disable-mt-rendering",
                                       "gfx-jobs-sync"};

// Device start-up against the recording device, in the mode the test asks for.
class GfxDeviceInitializeThreadedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mode, the hooks and the Metal factory are process-wide, so their old values are kept
        // here for TearDown to put back. The hooks must be copied before the next lines overwrite
        // them.
        m_Mode = GetCurrentGfxThreadingMode();
        m_Hooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks() = GfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = SelectMetal;
        // Registering returns the factory that was there before.
        m_MetalFactory = RegisterGfxDeviceMetalFactory(MakeRecordingMetal);
        RegisterThreadedClientGfxDevice();
        // All options start as off, so a value left over from the command line or another test
        // cannot decide the mode.
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
        s_Prints.clear();
    }
    void TearDown() override
    {
        SetPrintHook(nullptr);
        // Runs before the factories and hooks are restored. It is also reached when RunScene has
        // already destroyed its device, and when a test stopped early and left one alive.
        DestroyGfxDevice();
        s_RealDevice = nullptr;
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
        RegisterGfxDeviceMetalFactory(m_MetalFactory);
        RegisterClientGfxDeviceFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_Hooks;
        SetGfxThreadingMode(m_Mode);
        ResetGraphicsCaps();
    }

    // The real device's log of the scene, made through the device of the requested mode.
    std::vector<std::string> RunScene(const char* modeOption, const std::vector<uint8_t>& pixels,
                                      std::vector<uint8_t>& uploaded)
    {
        // Turns the mode option on for this one start-up; it goes back to "off" below so that a
        // second run in the same test can pick another mode.
        GetBootConfig().Set(modeOption, nullptr);
        SetPrintHook(CapturePrint);
        GfxDevice* device = InitializeGfxDevice();
        // Removed directly after start-up, so s_Prints holds start-up messages and nothing printed
        // by the scene.
        SetPrintHook(nullptr);
        EXPECT_NE(nullptr, device);
        EXPECT_NE(nullptr, s_RealDevice);
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so a failed start-up returns an empty log here. TearDown then cleans up the
        // device and the option.
        if (device == nullptr || s_RealDevice == nullptr)
            return {};
        // Drops whatever start-up logged, so the logs of two modes begin at the same point.
        s_RealDevice->ClearCalls();
        RenderScene(*device, pixels);
        // The log and the uploaded bytes are copied out before DestroyGfxDevice, which takes the
        // recorder with it.
        std::vector<std::string> calls = StreamedCalls(*s_RealDevice);
        uploaded = s_RealDevice->lastUploadData;
        DestroyGfxDevice();
        s_RealDevice = nullptr;
        GetBootConfig().Set(modeOption, "off");
        return calls;
    }

    int32_t m_Mode = 0;
    GfxDeviceStartupHooks m_Hooks = {};
    GfxDeviceMetalFactory m_MetalFactory = nullptr;
};

TEST_F(GfxDeviceInitializeThreadedTest, RenderThreadGivesTheRealDeviceTheDirectCalls)
{
    // Above half the 8 MiB stream, so the pixels cannot travel in one block.
    const std::vector<uint8_t> pixels = Pattern(5 * 1024 * 1024 + 12);
    std::vector<uint8_t> directUpload, threadedUpload;
    const std::vector<std::string> direct = RunScene("force-gfx-direct", pixels, directUpload);
    // The direct run makes no client and so prints nothing. This also means that the single
    // message expected below comes from the threaded run.
    EXPECT_TRUE(s_Prints.empty());
    const std::vector<std::string> threaded = RunScene("force-gfx-mt", pixels, threadedUpload);

    EXPECT_EQ((std::vector<std::string>{"GfxDevice: creating device client; threaded=1\n"}), s_Prints);
    // Without a lower bound, two runs that both failed and returned empty logs would compare as
    // equal.
    EXPECT_GE(direct.size(), 50u);
    EXPECT_EQ(direct, threaded);
    // Compared inside EXPECT_TRUE so that a failure does not try to print 5 MiB of bytes. The size
    // leaves a tail of 12 bytes after 1280 full 4 KiB blocks, so the end of the upload is checked
    // as well.
    EXPECT_TRUE(pixels == threadedUpload);
    EXPECT_TRUE(pixels == directUpload);
}

TEST_F(GfxDeviceInitializeThreadedTest, ForwardingClientSaysItIsNotThreaded)
{
    GetBootConfig().Set("force-gfx-st", nullptr);
    SetPrintHook(CapturePrint);
    GfxDevice* device = InitializeGfxDevice();
    SetPrintHook(nullptr);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ((std::vector<std::string>{"GfxDevice: creating device client; threaded=0\n"}), s_Prints);
    // Every call reaches the real device at once, on this thread.
    s_RealDevice->ClearCalls();
    GfxRectInt rect;
    rect.width = 4;
    device->SetViewport(rect);
    // No FinishRendering is needed before reading the log, since the call has already been made
    // when SetViewport returns.
    EXPECT_EQ((std::vector<std::string>{"SetViewport(0 0 4 0)"}), StreamedCalls(*s_RealDevice));
    // With no worker to wait for, the fence number is 0 and any number counts as passed, even
    // 12345, which was not handed out.
    EXPECT_EQ(0u, device->InsertCPUFence());
    EXPECT_TRUE(device->HasCPUFencePassed(12345));
}

// A client made directly, so that its live stream starts empty and its size can be chosen.
class GfxDeviceClientThreadedTest : public ::testing::Test
{
protected:
    // Each test calls this first; client and real are null until then. The default stream is 8
    // MiB. A small stream forces large blocks to be split, and the non-threaded mode runs commands
    // on the calling thread.
    void Start(int32_t streamSize = 0x800000, int32_t mode = kGfxThreadingModeThreaded)
    {
        real = VZ_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererMetal);
        client = m_Client.Start(real, mode, streamSize);
    }
    // The client's destructor stops the worker, which destroys the real device.
    void TearDown() override { m_Client.Stop(); }
    // Offsets count from the start of the current stream's memory, so they match written commands
    // only while the stream has not wrapped. During a recording this is the recording's stream.
    const uint8_t* StreamBytes() const { return static_cast<const uint8_t*>(client->GetCurrentStream()->GetBuffer()); }
    // Copies the value out, so a read works at any offset whatever the alignment of T.
    template <typename T> T At(size_t offset) const
    {
        T value;
        std::memcpy(&value, StreamBytes() + offset, sizeof(T));
        return value;
    }

    GfxDeviceClient* client = nullptr;
    RecordingGfxDevice* real = nullptr;

private:
    ThreadedClientOverDevice m_Client;
};

TEST_F(GfxDeviceClientThreadedTest, BlockLargerThanTheStreamArrivesWhole)
{
    // A 64 KiB ring and a 1 MiB upload: only a block written and read in 4 KiB chunks gets through.
    Start(64 * 1024);
    // 256 full chunks and a tail of 6 bytes. The block is about sixteen times the ring, so the
    // worker has to free space while the client is still writing.
    const std::vector<uint8_t> pixels = Pattern(1024 * 1024 + 6);
    LoggedMessages log;
    client->UploadTexture2D(TextureID(3), 2, pixels.data(), static_cast<uint32_t>(pixels.size()), 512, 512,
                            static_cast<GraphicsFormat>(4), 1, 0);
    // A command after the block shows that the reader stopped exactly at the block's end; if it
    // were off by even a few bytes, the viewport's id would not be found.
    GfxRectInt rect;
    rect.x = 11;
    client->SetViewport(rect);
    client->FinishRendering();
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(pixels == real->lastUploadData);
    ASSERT_NE(nullptr, real->FindCall("SetViewport"));
    EXPECT_EQ("11 0 0 0", real->FindCall("SetViewport")->arguments);
}

TEST_F(GfxDeviceClientThreadedTest, RecordedViewportDepthAndBlendAreFortyEightBytes)
{
    Start(0x10000, kGfxThreadingModeNonThreadedClient);
    // Gives both states a non-null real state; only its address is used here.
    int marker = 0;
    ClientDepthState depth = {};
    ClientBlendState blend = {};
    depth.realState = &marker;
    blend.realState = &marker;
    const DeviceDepthState* d = reinterpret_cast<const DeviceDepthState*>(&depth);
    const DeviceBlendState* b = reinterpret_cast<const DeviceBlendState*>(&blend);

    ASSERT_TRUE(client->BeginRecording());
    // Fetched after BeginRecording, because the commands go to the recording's stream from then
    // on.
    ThreadedStreamBuffer& stream = *client->GetCurrentStream();
    // Fills the memory with a known byte and then rewinds, so any gap the writer skips still reads
    // 0xAB afterwards.
    std::memset(stream.GetWriteDataPointer(64), 0xAB, 64);
    stream.ResetGrowable();
    GfxRectInt rect;
    rect.x = 1;
    rect.y = 2;
    rect.width = 3;
    rect.height = 4;
    client->SetViewport(rect);
    client->SetDepthState(d);
    client->SetBlendState(b);

    // The viewport takes a 4-byte id and 16 bytes of rectangle, ending at 20. The depth id fills
    // 20 to 23 and its pointer 24 to 31. The blend id fills 32 to 35, then 4 bytes are skipped so
    // that the pointer starts on a multiple of 8, at 40, and ends at 48.
    ASSERT_EQ(48, stream.GetCurrentSize());
    EXPECT_EQ(10027u, At<uint32_t>(0));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}),
              (std::vector<int32_t>{At<int32_t>(4), At<int32_t>(8), At<int32_t>(12), At<int32_t>(16)}));
    EXPECT_EQ(10013u, At<uint32_t>(20));
    EXPECT_EQ(d, At<const DeviceDepthState*>(24));
    EXPECT_EQ(10012u, At<uint32_t>(32));
    // The alignment gap is stepped over and not written, so it keeps the fill.
    EXPECT_EQ(0xABABABABu, At<uint32_t>(36));
    EXPECT_EQ(b, At<const DeviceBlendState*>(40));

    // The recorded bytes, closed the way a finished recording is.
    std::vector<uint8_t> bytes(52);
    // Taken before EndRecording closes the recording. The 52 bytes are these 48 plus the 4-byte
    // end id, without which the worker would not know where to stop.
    std::memcpy(bytes.data(), StreamBytes(), 48);
    const uint32_t end = kGfxCmd_EndOfRecording;
    std::memcpy(bytes.data() + 48, &end, sizeof(end));
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    list->Release();
    real->ClearCalls();
    // The bytes hold pointers to the client states on this stack, so they can be replayed only
    // while depth and blend are alive.
    client->GetWorker()->ExecuteCommandBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ((std::vector<std::string>{"SetViewport(1 2 3 4)", "SetDepthState(ptr)", "SetBlendState(ptr)"}),
              StreamedCalls(*real));
}

TEST_F(GfxDeviceClientThreadedTest, UnhandledIdIsReportedOnceAndTheStreamGoesOn)
{
    Start();
    LoggedMessages log;
    GfxRectInt rect;
    client->SetViewport(rect);
    // A bare id without a payload. The worker must step over these 4 bytes alone for the Flush
    // after it to be found; 10027 in the message is the id of the viewport command before it.
    client->GetCurrentStream()->WriteValueType<uint32_t>(10050);
    client->Flush();
    client->FinishRendering();
    EXPECT_EQ((std::vector<std::string>{"Gfx command not handled: 10050 (Last command: 10027)"}), log.messages);
    EXPECT_EQ((std::vector<std::string>{"SetViewport(0 0 0 0)", "Flush()", "FinishRendering()"}), StreamedCalls(*real));
}

TEST_F(GfxDeviceClientThreadedTest, BufferWritePastTheEndWritesNothingAndTheNextCommandParses)
{
    Start();
    GfxBufferDesc desc;
    desc.size = 64;
    GfxBuffer* buffer = client->CreateBuffer(desc);
    ASSERT_NE(nullptr, buffer);
    LoggedMessages log;
    struct Case
    {
        uint64_t offset;
        uint64_t size;
    };
    // Past the end, an offset beyond the buffer, and a size beyond it.
    const Case cases[] = {{60, 8}, {65, 0}, {0, 72}};
    const std::vector<uint8_t> data = Pattern(72);
    for (const Case& c : cases)
    {
        ThreadedStreamBuffer& stream = *client->GetCurrentStream();
        // The command is written by hand, which bypasses the client's own BeginBufferWrite and
        // lets the bad range reach the worker.
        stream.WriteValueType<uint32_t>(kGfxCmd_EndBufferWrite);
        struct alignas(8) Header
        {
            uint64_t buffer, offset, size;
        } header = {reinterpret_cast<uintptr_t>(buffer), c.offset, c.size};
        stream.WriteValueType(header);
        // The data follows the header even though the write will be refused, so the worker has to
        // consume it to reach the next command. The viewport's x repeats the offset and shows
        // which case it came after.
        client->WriteBufferData(data.data(), static_cast<int32_t>(c.size), false);
        GfxRectInt rect;
        rect.x = static_cast<int32_t>(c.offset);
        client->SetViewport(rect);
    }
    client->FinishRendering();
    EXPECT_EQ(std::vector<std::string>(3, "Illegal offset/size in BeginBufferWrite()"), log.messages);
    EXPECT_EQ(0u, real->CountCalls("BeginBufferWrite"));
    EXPECT_EQ((std::vector<std::string>{"CreateBuffer(64,0,0,0)", "SetViewport(60 0 0 0)", "SetViewport(65 0 0 0)", "SetViewport(0 0 0 0)",
                                        "FinishRendering()"}),
              StreamedCalls(*real));
    // The buffer still holds its initial zeros, so no part of a refused write was applied, not
    // even the 4 bytes of the first case that would have fitted.
    EXPECT_EQ(std::vector<uint8_t>(64, 0), static_cast<RecordingGfxBuffer*>(buffer)->bytes);
    client->DeleteBuffer(buffer);
}

TEST_F(GfxDeviceClientThreadedTest, FenceNotYetHandedOutIsRefused)
{
    Start();
    LoggedMessages log;
    const GfxCPUFence first = client->InsertCPUFence();
    EXPECT_EQ(1u, first);
    client->WaitOnCPUFence(first);
    EXPECT_TRUE(client->HasCPUFencePassed(first));
    // Fence 2 has not been inserted, so nothing would ever signal it. The wait has to report this
    // and return, or the test would hang.
    client->WaitOnCPUFence(first + 1);
    EXPECT_EQ((std::vector<std::string>{"CPU fence is invalid or very old!"}), log.messages);
}

TEST(GfxCPUFenceTest, NumbersSkipZero)
{
    struct Case
    {
        uint32_t last;
        uint32_t next;
    };
    // Adding one to 0xFFFFFFFF wraps to 0, which is skipped in favour of 1. The step past
    // 0x7FFFFFFF checks that numbers are treated as unsigned.
    const Case cases[] = {{0, 1}, {1, 2}, {0x7FFFFFFF, 0x80000000u}, {0xFFFFFFFEu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.next, NextGfxCPUFence(c.last)) << c.last;
}

TEST_F(GfxDeviceClientThreadedTest, SecondPresentWithoutFrameDoesNotAskForASignal)
{
    Start();
    client->PresentFrame();
    client->PresentFrame();
    // Ids and signal bytes of both presents; the stream started empty.
    EXPECT_EQ(10098u, At<uint32_t>(0));
    // Each present takes 16 bytes, with its signal flag 4 bytes after the id. The first asks for a
    // signal and has 1 here; the second, sent with no frame begun in between, has 0 at offset 20.
    EXPECT_EQ(1u, At<uint8_t>(4));
    EXPECT_EQ(-1, At<int32_t>(8));
    // The running present count, 1 here and 2 in the second record at offset 28. The worker
    // reports the last one it has seen, hence the 2 expected below.
    EXPECT_EQ(1u, At<uint32_t>(12));
    EXPECT_EQ(10098u, At<uint32_t>(16));
    EXPECT_EQ(0u, At<uint8_t>(20));
    EXPECT_EQ(2u, At<uint32_t>(28));
    // One signal comes, one wait takes it: a second wait here would never return.
    client->BeginFrame();
    client->EndFrame();
    client->FinishRendering();
    EXPECT_EQ(2u, client->GetWorker()->GetLastPresentCount());
    EXPECT_EQ(2u, real->CountCalls("PresentFrame"));
}

TEST_F(GfxDeviceClientThreadedTest, SameBlendDescriptorTwiceMakesOneState)
{
    Start();
    GfxBlendState blend = {};
    blend.words[16] = 5;
    const DeviceBlendState* first = client->CreateBlendState(blend);
    const DeviceBlendState* second = client->CreateBlendState(blend);
    blend.words[0] = 1;
    const DeviceBlendState* other = client->CreateBlendState(blend);
    client->FinishRendering();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // A create command is 16 bytes: the id, a gap, and the client's pointer at offset 8. The
    // record at 16 already belongs to the third call and the id at 32 to FinishRendering, so the
    // repeated descriptor wrote nothing to the stream.
    EXPECT_EQ(10008u, At<uint32_t>(0));
    EXPECT_EQ(first, At<const DeviceBlendState*>(8));
    EXPECT_EQ(10008u, At<uint32_t>(16));
    EXPECT_EQ(other, At<const DeviceBlendState*>(24));
    EXPECT_EQ(10102u, At<uint32_t>(32));
    EXPECT_EQ(2u, real->CountCalls("CreateBlendState"));
}

TEST_F(GfxDeviceClientThreadedTest, EmptyBufferWriteSendsNothing)
{
    Start();
    GfxBufferDesc desc;
    desc.size = 32;
    GfxBuffer* buffer = client->CreateBuffer(desc);
    // Offset and size 0 stage the whole buffer.
    uint8_t* staging = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, 0, 0));
    ASSERT_NE(nullptr, staging);
    std::memset(staging, 0x5A, 32);
    // Ends the write with 0 bytes although the staging was filled; the size given here decides
    // what is sent.
    client->EndBufferWrite(buffer, 0);
    client->FinishRendering();
    // The first word of the stream is already the id of FinishRendering, so the empty write left
    // nothing in front of it.
    EXPECT_EQ(10102u, At<uint32_t>(0));
    EXPECT_EQ(0u, real->CountCalls("BeginBufferWrite"));
    // The staging is free again: a new write stages and sends.
    staging = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, 0, 0));
    std::memset(staging, 0x5A, 32);
    client->EndBufferWrite(buffer, 32);
    client->FinishRendering();
    EXPECT_EQ(std::vector<uint8_t>(32, 0x5A), static_cast<RecordingGfxBuffer*>(buffer)->bytes);
    client->DeleteBuffer(buffer);
}

TEST_F(GfxDeviceClientThreadedTest, MismatchedTargetSizesAreLoggedAndSetAnyway)
{
    Start();
    RenderSurfaceBase* color = client->AllocRenderSurface(true);
    RenderSurfaceBase* depth = client->AllocRenderSurface(false);
    // The widths agree and only the heights differ, 64 against 32, which is enough for the
    // message.
    color->width = color->height = 64;
    depth->width = 64;
    depth->height = 32;
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    LoggedMessages log;
    client->SetRenderTargets(setup);
    client->FinishRendering();
    EXPECT_EQ((std::vector<std::string>{"Dimensions of color surface does not match dimensions of depth surface"}),
              log.messages);
    // The client reports its own surfaces as active, while the real device was given the real
    // surface behind each of them.
    EXPECT_EQ(color, client->GetActiveRenderColorSurface(0));
    EXPECT_EQ(depth, client->GetActiveRenderDepthSurface());
    ASSERT_EQ(1u, real->renderTargetSetups.size());
    EXPECT_EQ(GetRealSurface(color), real->renderTargetSetups[0].color[0]);
    EXPECT_EQ(GetRealSurface(depth), real->renderTargetSetups[0].depth);
    client->DeallocRenderSurface(color);
    client->DeallocRenderSurface(depth);
    client->FinishRendering();
}

TEST_F(GfxDeviceClientThreadedTest, ForwardedConstantBuffersGoInChunksOfSixteen)
{
    Start(0x10000, kGfxThreadingModeNonThreadedClient);
    uint32_t sizes[40];
    int32_t ids[40];
    for (int i = 0; i < 40; ++i)
        sizes[i] = 16u * static_cast<uint32_t>(i + 1);
    client->CreateComputeConstantBuffers(40, sizes, ids);
    client->DestroyComputeConstantBuffers(40, ids);
    std::vector<std::string> counts;
    // Matches both the create and the destroy calls. The text before the first comma is the count,
    // so each entry becomes a name and a number such as "CreateComputeConstantBuffers 16".
    for (const RecordedGfxCall& call : real->GetCalls())
        if (call.name.find("ComputeConstantBuffers") != std::string::npos)
            counts.push_back(call.name + " " + call.arguments.substr(0, call.arguments.find(',')));
    EXPECT_EQ((std::vector<std::string>{"CreateComputeConstantBuffers 16", "CreateComputeConstantBuffers 16",
                                        "CreateComputeConstantBuffers 8", "DestroyComputeConstantBuffers 16",
                                        "DestroyComputeConstantBuffers 16", "DestroyComputeConstantBuffers 8"}),
              counts);
    // Destroying also clears the caller's ids, across all three chunks: 16 + 16 + 8 = 40.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(0, ids[i]);
}
} // namespace

namespace
{
// Every id the stream reserves, and ids outside it, are reported by the worker and skipped as one
// word: the command after them still runs.
TEST_F(GfxDeviceClientThreadedTest, ReservedAndUnknownIdsAreReportedAsOneWord)
{
    Start(0x10000, kGfxThreadingModeNonThreadedClient);
    std::vector<uint32_t> ids = {10000, 10216, 0};
    // Expects a table entry for each id in the range, since the result of the lookup is used
    // without a check.
    for (uint32_t id = kGfxCommandFirst; id <= kGfxCommandLast; ++id)
        if (!FindGfxCommand(id)->handled)
            ids.push_back(id);
    // The three ids listed above plus 22 in the table without a handler. Giving one of those a
    // handler changes this number.
    ASSERT_EQ(25u, ids.size());
    for (uint32_t id : ids)
    {
        // The id under test sits between two commands without payload. Flush is found only if
        // exactly one word is skipped, and the message names DisableScissor, 10031, as the last
        // command.
        const uint32_t bytes[] = {kGfxCmd_DisableScissor, id, kGfxCmd_Flush, kGfxCmd_EndOfRecording};
        LoggedMessages log;
        real->ClearCalls();
        client->GetWorker()->ExecuteCommandBytes(bytes, sizeof(bytes));
        EXPECT_EQ((std::vector<std::string>{"Gfx command not handled: " + std::to_string(static_cast<int>(id)) +
                                            " (Last command: 10031)"}),
                  log.messages);
        EXPECT_EQ((std::vector<std::string>{"DisableScissor()", "Flush()"}), StreamedCalls(*real)) << id;
    }
}
} // namespace

namespace
{
// File-level because the callback is a lambda without captures and cannot reach the test's locals.
uint8_t s_BlitRecord[32];
int32_t s_BlitEvent = -1;

// The custom-blit record lives on the caller's stack: the render thread must get its own copy.
TEST_F(GfxDeviceClientThreadedTest, PluginBlitRecordTravelsAsACopy)
{
    Start();
    s_BlitEvent = -1;
    {
        uint8_t record[32];
        for (int i = 0; i < 32; ++i)
            record[i] = static_cast<uint8_t>(i + 1);
        client->IssuePluginCommandBufferEvent(
            [](int32_t eventID, void* data)
            {
                s_BlitEvent = eventID;
                std::memcpy(s_BlitRecord, data, sizeof(s_BlitRecord));
            },
            record);
        // Wiped before FinishRendering, so a callback that was handed the caller's pointer instead
        // of a copy could read zeros. The values 1 to 32 contain no zero, which makes that
        // visible.
        std::memset(record, 0, sizeof(record));
    }
    client->FinishRendering();
    EXPECT_EQ(6, s_BlitEvent);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(i + 1, s_BlitRecord[i]) << i;
}
} // namespace

// With native render passes the free NextSubPass counts the subpass; the client passes the step on
// without counting it again.
TEST_F(GfxDeviceClientThreadedTest, NativeRenderPassWalksEachSubpassOnce)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // The caps are shared by the whole process, so the old value is kept and put back at the end.
    // No ASSERT stands in between, as a failing one would skip that step.
    const bool native = caps.hasNativeRenderPass;
    caps.hasNativeRenderPass = true;
    Start(0x800000, kGfxThreadingModeNonThreadedClient);
    RenderSurfaceBase* color = client->CreateRenderColorSurface(TextureID(100), 8, 8, 1, 1, 2, GraphicsFormat(8), 0);
    RenderPassLayout pass;
    RenderPassAttachment attachment;
    attachment.surface = color;
    attachment.loadAction = kSurfaceClear;
    attachment.storeAction = kSurfaceStore;
    pass.attachments.push_back(attachment);
    // Three subpasses, 0 to 2, each drawing to attachment 0, so two steps lead to the last one.
    for (int i = 0; i < 3; ++i)
    {
        SubPassLayout subpass;
        subpass.colors.push_back(0);
        pass.subpasses.push_back(subpass);
    }
    LoggedMessages log;
    BeginRenderPass(*client, pass);
    NextSubPass(*client);
    NextSubPass(*client);
    // Both devices must stand at 2 after two steps. If the client counted the step as well as the
    // free function, its index would be 4.
    EXPECT_EQ(2, client->GetCurrentSubPassIndex());
    EXPECT_EQ(2, real->GetCurrentSubPassIndex());
    EndRenderPass(*client);
    client->DestroyRenderSurface(color);
    caps.hasNativeRenderPass = native;
    EXPECT_EQ(std::vector<std::string>(), log.messages);
}
