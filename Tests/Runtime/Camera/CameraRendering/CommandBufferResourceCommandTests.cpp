// The resource, plug-in, shadow-sampling and read-back commands of a command buffer on the recording
// device, where what reaches the device, the pass context and the callbacks decides.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
// What the commands hand the device beyond what the recording device keeps.
class ResourceCommandDevice : public DrawCapturingDevice
{
public:
    // The base call keeps the recording device's own log going; the extra entry holds the raw
    // texture ID, so a slot that was handed no texture shows up as 0.
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override
    {
        DrawCapturingDevice::SetRandomWriteTargetTexture(index, texture);
        randomWriteTextures.push_back({index, texture.m_ID});
    }
    // Keeps the pointer itself, so a test can compare it with ComputeBuffer::GetBuffer().
    void SetRandomWriteTargetBuffer(int32_t index, GfxBuffer* buffer) override
    {
        DrawCapturingDevice::SetRandomWriteTargetBuffer(index, buffer);
        randomWriteBuffers.push_back({index, buffer});
    }
    // The parameters are copied as raw bytes rather than through a struct, because the record has
    // two layouts and the test checks fields by offset. 48 bytes reach past the last field
    // checked, which ends at byte 28.
    void IssuePluginCustomTextureUpdate(GfxPluginTextureUpdateFunction callback, void* parameters) override
    {
        DrawCapturingDevice::IssuePluginCustomTextureUpdate(callback, parameters);
        const uint8_t* bytes = static_cast<const uint8_t*>(parameters);
        textureUpdates.emplace_back(bytes, bytes + 48);
    }
    // Read-backs finish at once (with 0xAB bytes) or stay pending until the test finishes them.
    void SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request, int32_t) override
    {
        if (completeReadbacks)
        {
            std::memset(request.output, 0xAB, size_t(request.width));
            data->status = GfxAsyncReadbackData::kStatusDone;
        }
        else
        {
            // Nothing writes the output on this path. The request stays open until a test sets the
            // status itself and then updates the read-back manager.
            data->status = GfxAsyncReadbackData::kStatusPending;
            pendingReadbacks.push_back(data);
        }
    }

    struct Slot
    {
        int32_t index;
        uint32_t texture;
    };
    struct BufferSlot
    {
        int32_t index;
        GfxBuffer* buffer;
    };
    std::vector<Slot> randomWriteTextures;
    std::vector<BufferSlot> randomWriteBuffers;
    std::vector<std::vector<uint8_t>> textureUpdates;
    bool completeReadbacks = true;
    // Borrowed pointers to requests that were left open. They are usable only until the request is
    // delivered, so each read-back case empties the list before it runs.
    std::vector<GfxAsyncReadbackData*> pendingReadbacks;
};

// The delegates a read-back invoked, and the strong handles the runtime holds for them.
struct Delivery
{
    // The delegate is only compared by identity; size is the byte count the request exposed at the
    // moment of the call, 0 if it exposed no buffer.
    ScriptingObjectPtr callback;
    int32_t status;
    size_t size;
};
// The hooks and callbacks in this file are plain function pointers without a place for a test
// object, so what they see goes through statics. SetUp resets the ones that collect across calls.
std::vector<Delivery> s_Deliveries;
int s_LiveHandles = 0;

// Stands in for the call into script code. Status and size are read here, during the delivery, and
// not from the request afterwards.
void Deliver(ScriptingObjectPtr callback, const AsyncGPUReadbackRequest& request)
{
    const AsyncGPUReadbackBuffer* buffer = request.GetBuffer();
    s_Deliveries.push_back({callback, request.GetStatus(), buffer != nullptr ? size_t(buffer->GetSize()) : 0u});
}
// The new count doubles as the handle value, so a handle is never 0 while allocations and frees
// balance. Values repeat after a free (1, freed, then 1 again), which is enough because the tests
// look only at how many are live.
int64_t NewHandle(ScriptingObjectPtr, ScriptingGCHandleWeakness)
{
    return ++s_LiveHandles;
}
void FreeHandle(int64_t)
{
    --s_LiveHandles;
}

// What a plug-in saw when it was called.
struct PluginCall
{
    // -1 means that no plug-in event has been recorded since SetUp.
    int32_t eventID = -1;
    std::vector<uint8_t> data;
};
PluginCall s_PluginCall;
// The texture under observation and what the plug-in callback read from it during the run. The
// shadow-sampling test sets the pointer before each run.
RenderTexture* s_Observed = nullptr;
int32_t s_ObservedMode = -1;
int32_t s_ObservedFilter = -1;

// Fixture that runs one command buffer against ResourceCommandDevice, with the scripting handles
// and the read-back invoker replaced by the functions above. Tests queue payloads with Add,
// execute them with Run and then look at the device, the pass context or the statics.
class CommandBufferResourceTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        MakeEveryFormatRenderable();
        RegisterShaderPropertyLookup();
        // Compute buffers and random-write targets.
        GetGraphicsCapsForUpdate().shaderCaps |= 0x4000u;
        GetGraphicsCapsForUpdate().hasRandomWrite = true;
        // Both device pointers lead to the same recorder, so a command is captured whichever of
        // the two it goes through.
        SetGfxDevice(&resources);
        SetRealGfxDevice(&resources);
        // Read before the test's own hooks replace them, as TearDown has to put the previous set
        // back.
        m_SavedRuntimeHooks = GetScriptingRuntimeHooks();
        ScriptingRuntimeHooks hooks = {};
        hooks.newHandle = &NewHandle;
        hooks.freeHandle = &FreeHandle;
        SetScriptingRuntimeHooks(hooks);
        SetCommandBufferReadbackInvoker(&Deliver);
        s_Deliveries.clear();
        s_LiveHandles = 0;
        s_PluginCall = PluginCall();
        // Created with one reference that the fixture owns and TearDown releases.
        buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    }
    void TearDown() override
    {
        // The buffer and the managers go first, while the test's device, hooks and invoker are
        // still installed, so whatever they do on the way out still meets the test's functions.
        // Restoring the hooks earlier would send a late handle release to a function that never
        // issued the handle.
        buffer->Release();
        CleanupAsyncReadbackManager();
        CleanupRenderBufferManager();
        SetCommandBufferReadbackInvoker(nullptr);
        SetScriptingRuntimeHooks(m_SavedRuntimeHooks);
        CameraRenderingTest::TearDown();
    }
    void Run() { ExecuteCommandBuffer(*buffer, context, 0, nullptr, kQueueGraphics, nullptr); }
    // Passes the payload as raw bytes of exactly sizeof(T), so T must be a plain struct whose
    // memory layout is the command's layout. A struct with values placed behind the command header
    // also works, which is how the vector array test queues its data.
    template <typename T> void Add(int32_t id, const T& payload) { buffer->AddCommand(id, &payload, sizeof(T)); }
    // Builds a 16 x 16 render texture object but does not call Create on it. A test that needs the
    // surfaces before the run has to create them itself.
    static RenderTexture& NewTarget(int32_t colorFormat, uint32_t extraFlags = 0)
    {
        RenderTexture& texture = static_cast<RenderTexture&>(*Produce(
            RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
        texture.ResetFields();
        RenderTextureDesc desc;
        desc.width = desc.height = 16;
        desc.colorFormat = colorFormat;
        desc.shadowSamplingMode = 0;
        // Added to the flags a default descriptor already has, not put in their place.
        desc.flags |= extraFlags;
        texture.SetRenderTextureDesc(desc);
        return texture;
    }

    ResourceCommandDevice resources;
    RenderingCommandBuffer* buffer = nullptr;

private:
    ScriptingRuntimeHooks m_SavedRuntimeHooks;
};

// Only the address of this constant matters: it serves as a recognisable delegate pointer that the
// tests compare and never read through.
const int32_t kDelegate = 0;
ScriptingObjectPtr DelegateObject()
{
    return reinterpret_cast<ScriptingObjectPtr>(const_cast<int32_t*>(&kDelegate));
}
} // namespace

// Checks a temporary change of state from inside and outside the run. For format 3 the mode goes
// 0, 1, 0 and the filter 1, 0, 1 (before, during, after); for format 0 both keep their starting
// values throughout.
TEST_F(CommandBufferResourceTest, ShadowSamplingHoldsForTheRunOnlyAndOnlyOnDepthFormats)
{
    struct Case
    {
        int32_t colorFormat;
        int32_t modeDuringRun;
        int32_t filterDuringRun;
    };
    // Format 3 is the shadow map; 0 a colour format the command leaves alone.
    for (const Case& c : {Case{3, 1, 0}, Case{0, 0, 1}})
    {
        SCOPED_TRACE(c.colorFormat);
        RenderTexture& shadowMap = NewTarget(c.colorFormat);
        // Starts at 1 so that the change to 0 during the run, and the return to 1 after it, can
        // both be seen.
        shadowMap.SetFilterMode(1);
        // Both cases share the fixture's buffer; without this the second run would repeat the
        // first case's commands.
        buffer->ClearCommands();
        Add(kShadowSampling, ShadowSamplingCommand{buffer->AddRenderTargetID(shadowMap.GetInstanceID()), {-1, -1}, 1});
        // The callback is a plain function pointer made from a lambda, which therefore cannot
        // capture the texture.
        s_Observed = &shadowMap;
        // The plug-in looks at the texture while the run is on.
        Add(kPluginEvent, PluginEventCommand{[](int32_t)
                                             {
                                                 s_ObservedMode = s_Observed->GetDesc().shadowSamplingMode;
                                                 s_ObservedFilter = s_Observed->GetSettings().m_FilterMode;
                                             },
                                             0, 0});
        Run();
        EXPECT_EQ(c.modeDuringRun, s_ObservedMode);
        EXPECT_EQ(c.filterDuringRun, s_ObservedFilter);
        // Read after Run has returned, so these two checks cover the restoring half.
        EXPECT_EQ(0, shadowMap.GetDesc().shadowSamplingMode);
        EXPECT_EQ(1, shadowMap.GetSettings().m_FilterMode);
    }
}

// A target without random write still reaches the device, but as texture 0, so the slot is emptied
// instead of keeping what an earlier command bound.
TEST_F(CommandBufferResourceTest, RandomWriteSlotsGetTheirTargetOrNothing)
{
    RenderTexture& writable = NewTarget(0, kRTCreationEnableRandomWrite);
    RenderTexture& plain = NewTarget(0);
    plain.SetName("Plain");
    const std::string refusal = "CommandBuffer: RenderTexture 'Plain' cannot be used with SetRandomWriteTarget "
                                "because it does not have random write enabled";
    Add(kRandomWriteTexture,
        RandomWriteTextureCommand{1, buffer->AddRenderTargetID(writable.GetInstanceID()), {-1, -1}});
    Add(kRandomWriteTexture, RandomWriteTextureCommand{2, buffer->AddRenderTargetID(plain.GetInstanceID()), {-1, -1}});
    // The same refused texture in another slot: the device gets a second empty binding, while the
    // message is expected only once.
    Add(kRandomWriteTexture, RandomWriteTextureCommand{3, buffer->AddRenderTargetID(plain.GetInstanceID()), {-1, -1}});
    ComputeBuffer counted(4, 4, ComputeBuffer::kTypeCounter);
    ASSERT_TRUE(counted.HasDeviceBuffer());
    // Zero-initialised, so keepCounter is 0 and this command asks for the counter to be reset.
    RandomWriteBufferCommand reset = {};
    reset.slot = 4;
    reset.buffer = &counted;
    Add(kRandomWriteBuffer, reset);
    RandomWriteBufferCommand keep = reset;
    keep.slot = 5;
    keep.keepCounter = 1;
    Add(kRandomWriteBuffer, keep);
    Run();

    ASSERT_EQ(3u, resources.randomWriteTextures.size());
    EXPECT_EQ(1, resources.randomWriteTextures[0].index);
    // NewTarget did not create the texture, so binding it during the run must have done so.
    EXPECT_TRUE(writable.IsCreated());
    EXPECT_EQ(writable.GetTextureID(), resources.randomWriteTextures[0].texture);
    EXPECT_EQ(0u, resources.randomWriteTextures[1].texture);
    EXPECT_EQ(0u, resources.randomWriteTextures[2].texture);
    EXPECT_EQ(1u, CountMessage(refusal));
    ASSERT_EQ(2u, resources.randomWriteBuffers.size());
    EXPECT_EQ(counted.GetBuffer(), resources.randomWriteBuffers[0].buffer);
    EXPECT_EQ(counted.GetBuffer(), resources.randomWriteBuffers[1].buffer);
    // Only the first asked for its counter to start again.
    EXPECT_EQ(1u, resources.CountCalls("SetComputeBufferCounterValue"));
    counted.ReleaseBuffer();
}

// Reads the results back from the pass context's property sheet after the run, since global
// properties have to outlive the buffer that set them.
TEST_F(CommandBufferResourceTest, GlobalTexturesBuffersAndArraysLandInThePassContext)
{
    RenderTextureDesc desc;
    desc.width = desc.height = 8;
    const int32_t temporary = FastPropertyName("_Temporary").index;
    // Has to be queued before the global texture command, which refers to the temporary by its
    // name index and not by an instance ID.
    buffer->AddGetTemporaryRT(temporary, &desc, 1);
    const int32_t global = FastPropertyName("_Global").index;
    Add(kGlobalTexture, GlobalTextureCommand{global, -1, {0, temporary}});
    Add(kGlobalBuffer, GlobalBufferCommand{FastPropertyName("_Buffer").index, 42u});
    // The header and its values in one block, as the command expects them: a count of 2 vectors is
    // followed by 2 x 4 = 8 floats.
    struct Vectors
    {
        GlobalArrayCommand head;
        float values[8];
    } vectors = {{FastPropertyName("_Vectors").index, 2}, {1, 2, 3, 4, 5, 6, 7, 8}};
    Add(kGlobalVectorArray, vectors);
    Run();

    const ShaderPropertySheet& sheet = context.GetProperties();
    const int texture = sheet.FindTexture(FastPropertyName("_Global"));
    // A property that is not found gives a negative index, so the test stops here before using it
    // to index the sheet.
    ASSERT_GE(texture, 0);
    // The temporary went back to the pool at the end of the run; the property still names it.
    ASSERT_EQ(1u, GetRenderBufferManager().GetPooledCount());
    EXPECT_NE(0u, sheet.GetTextureEntry(texture).textureID);
    const int bufferIndex = sheet.FindPropertyIndex(FastPropertyName("_Buffer"), kSheetBuffer);
    ASSERT_GE(bufferIndex, 0);
    EXPECT_EQ(42u, sheet.GetBuffer(bufferIndex));
    const int array = sheet.FindPropertyIndex(FastPropertyName("_Vectors"), kSheetVector);
    ASSERT_GE(array, 0);
    // The values lie one after another, so both vectors can be read as a single run of 8 floats.
    const float* values = static_cast<const float*>(sheet.GetValuePointer(array));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}), std::vector<float>(values, values + 8));
}

// Checks the records plug-ins receive: the custom blit by its struct, the texture updates by byte
// offset.
TEST_F(CommandBufferResourceTest, PluginCommandsHandTheirRecords)
{
    // Copies the record during the call, because the test looks at it only after the run. It
    // captures nothing, so it converts to the plain function pointer the command stores.
    const auto capture = [](int32_t eventID, void* data)
    {
        s_PluginCall.eventID = eventID;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        s_PluginCall.data.assign(bytes, bytes + sizeof(PluginCustomBlitParameters));
    };
    RenderTexture& source = NewTarget(0);
    RenderTexture& destination = NewTarget(0);
    // Created up front so that there is a colour surface to compare with the one in the record.
    ASSERT_TRUE(destination.Create());
    PluginBlitCommand blit = {};
    blit.callback = capture;
    blit.command = 7;
    blit.source = {0, -1, source.GetInstanceID()};
    blit.destination = {0, -1, destination.GetInstanceID()};
    blit.second = 8;
    blit.third = 9;
    Add(kPluginBlit, blit);
    // The same two values, told apart by the fourth member (0 or 1), which also ends up as the
    // first byte of each record.
    const PluginTextureUpdateCommand firstLayout = {nullptr, 0x11223344u, 0x55u, 0, {}};
    const PluginTextureUpdateCommand secondLayout = {nullptr, 0x66778899u, 0xAAu, 1, {}};
    Add(kPluginTextureUpdate, firstLayout);
    Add(kPluginTextureUpdate, secondLayout);
    Run();

    // The event ID differs from the blit's own command number: the callback gets 6, and the 7
    // travels inside the record.
    EXPECT_EQ(6, s_PluginCall.eventID);
    PluginCustomBlitParameters received;
    // Checked before the copy, which would read past an empty vector if the callback had never
    // run.
    ASSERT_EQ(sizeof(received), s_PluginCall.data.size());
    std::memcpy(&received, s_PluginCall.data.data(), sizeof(received));
    EXPECT_EQ(source.GetTextureID(), received.sourceTexture);
    EXPECT_EQ(destination.GetColorSurface(), received.destination);
    EXPECT_EQ(7u, received.command);
    EXPECT_EQ(8u, received.second);
    EXPECT_EQ(9u, received.third);

    ASSERT_EQ(2u, resources.textureUpdates.size());
    struct Field
    {
        size_t update, offset, size;
        uint64_t value;
    };
    // Each entry is update, offset, size, value. In layout 0 the two values are 4 bytes each, with
    // the second member first (0x55 at 16, 0x11223344 at 20). In layout 1 the first member takes 8
    // bytes at 16 and pushes 0xAA to 24.
    const Field fields[] = {{0, 0, 1, 0}, {0, 16, 4, 0x55u},       {0, 20, 4, 0x11223344u},
                            {1, 0, 1, 1}, {1, 16, 8, 0x66778899u}, {1, 24, 4, 0xAAu}};
    for (const Field& field : fields)
    {
        // Cleared first because fields narrower than 8 bytes fill only the low part; this relies
        // on a little-endian machine.
        uint64_t value = 0;
        std::memcpy(&value, resources.textureUpdates[field.update].data() + field.offset, field.size);
        EXPECT_EQ(field.value, value) << "update " << field.update << " offset " << field.offset;
    }
}

// Whatever way a request ends, its delegate must be called exactly once and no strong handle may
// remain. The three cases cover a delivery during the run, as a failure or a success, and one made
// by a later update.
TEST_F(CommandBufferResourceTest, ReadbackDelegatesAreCalledOnceTheBytesAreThere)
{
    ComputeBuffer source(4, 4, 0);
    ASSERT_TRUE(source.HasDeviceBuffer());
    struct Case
    {
        const char* name;
        bool validBuffer;
        bool completeAtOnce;
        // -1 marks a request that delivers nothing during the run.
        int32_t statusDuringRun;
        size_t sizeDuringRun;
    };
    const Case cases[] = {
        {"refused request", false, true, GfxAsyncReadbackData::kStatusFailed, 0},
        {"finished at once", true, true, GfxAsyncReadbackData::kStatusDone, 12},
        {"still in flight", true, false, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        buffer->ClearCommands();
        s_Deliveries.clear();
        resources.completeReadbacks = c.completeAtOnce;
        resources.pendingReadbacks.clear();
        Add(kReadbackBuffer, ReadbackBufferCommand{c.validBuffer ? &source : nullptr, 12, 4, DelegateObject()});
        log.clear();
        Run();
        if (c.statusDuringRun == -1)
        {
            // Kept alive by one strong handle until the frame's update finds the bytes.
            EXPECT_TRUE(s_Deliveries.empty());
            EXPECT_EQ(1, s_LiveHandles);
            ASSERT_EQ(1u, resources.pendingReadbacks.size());
            // The test plays the device's part by marking the request done; the manager's update
            // then notices it and calls the delegate.
            resources.pendingReadbacks[0]->status = GfxAsyncReadbackData::kStatusDone;
            GetAsyncReadbackManager().Update();
        }
        ASSERT_EQ(1u, s_Deliveries.size());
        EXPECT_EQ(DelegateObject(), s_Deliveries[0].callback);
        EXPECT_EQ(c.statusDuringRun == -1 ? GfxAsyncReadbackData::kStatusDone : c.statusDuringRun,
                  s_Deliveries[0].status);
        EXPECT_EQ(c.statusDuringRun == -1 ? 12u : c.sizeDuringRun, s_Deliveries[0].size);
        EXPECT_EQ(0, s_LiveHandles);
        // A further update must not deliver the same request again.
        GetAsyncReadbackManager().Update();
        EXPECT_EQ(1u, s_Deliveries.size());
    }
    source.ReleaseBuffer();
}
