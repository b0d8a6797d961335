/*
 * Checks display lists from the values patched into them up to whole replays through a client
 * device. The first fixture evaluates single patches over a fake lookup and sheet; the second
 * records commands on a client, ends the recording to get a list, calls it, and compares what a
 * recording device received. Ending a recording also runs its commands once, so expected call
 * counts include that first run. In threaded mode the logs are read after FinishRendering, when
 * the worker has caught up.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/GfxDevice/RecordingThreadableGfxDevice.h"

namespace
{
// Fields not set here stay zero. A sheetOffset of -1 leaves the source to be found by name; the
// one case that passes 0 asks for a lookup by offset instead.
DisplayListPatch ByName(int32_t name, uint16_t patched, int32_t sheetOffset = -1)
{
    DisplayListPatch patch = {};
    patch.source = name;
    patch.sheetOffset = sheetOffset;
    patch.sourceCount = 1;
    patch.patchedCount = patched;
    return patch;
}

std::vector<float> Identity()
{
    std::vector<float> m(16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// The values of a replay, evaluated over a sheet of the test lookup.
class DisplayListPatchTest : public ::testing::Test
{
protected:
    // The look-up is installed by address, so TearDown clears it before the fixture's member is
    // destroyed.
    void SetUp() override { SetShaderPropertyLookup(&lookup); }
    void TearDown() override { SetShaderPropertyLookup(nullptr); }

    FakeShaderPropertyLookup lookup;
    FakePropertySheet sheet;
    DeviceBuiltinValues builtins;
};

TEST_F(DisplayListPatchTest, MissingElementsGetTheValueOfNoSource)
{
    // Two matrices holding 1 to 32: no element is zero and no value repeats, so a misplaced or
    // filled-in element cannot pass for a stored one.
    std::vector<float> bones(32);
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i] = static_cast<float>(i + 1);
    sheet.values[{lookup.ResolveName("_Bones"), kShaderPropertyMatrix}] = {bones, 2};
    builtins.vectors[kShaderVecProjectionParams] = Vector4f(1, 2, 3, 4);
    builtins.vectors[kShaderVecProjectionParams + 1] = Vector4f(5, 6, 7, 8);

    const std::vector<float> identity = Identity();
    std::vector<float> twoBonesAndTwoIdentities = bones;
    for (int i = 0; i < 2; ++i)
        twoBonesAndTwoIdentities.insert(twoBonesAndTwoIdentities.end(), identity.begin(), identity.end());
    struct Case
    {
        const char* what;
        DisplayListPatchKind kind;
        DisplayListPatch patch;
        std::vector<float> expected;
    };
    // The first case asks for 4 matrices where the sheet has 2, so 32 stored floats are followed
    // by two identities, 64 floats in all. A missing float becomes 0, not identity. A source with
    // 0x40000000 set is an index into the built-in vectors, and a count of 2 reads the next vector
    // too. The last case has a matching name in the sheet, yet an offset without the sheet's bytes
    // still gives identity.
    const Case cases[] = {
        {"4 matrices over 2", kDisplayListPatchMatrix, ByName(lookup.ResolveName("_Bones"), 4),
         twoBonesAndTwoIdentities},
        {"float not in the sheet", kDisplayListPatchFloat, ByName(lookup.ResolveName("_Absent"), 3), {0, 0, 0}},
        {"built-in vectors",
         kDisplayListPatchVector,
         ByName(int32_t(0x40000000u | kShaderVecProjectionParams), 2),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"matrix by offset without the sheet's bytes", kDisplayListPatchMatrix,
         ByName(lookup.ResolveName("_Bones"), 1, 0), identity},
    };
    for (const Case& c : cases)
    {
        // The -7 fill makes an element that was never written show up as a mismatch.
        std::vector<float> out(c.expected.size(), -7.0f);
        EvaluatePatchValues(c.patch, c.kind, sheet.Get(), builtins, out.data());
        EXPECT_EQ(c.expected, out) << c.what;
    }
}

TEST_F(DisplayListPatchTest, TextureByNameIsAnEmptyBinding)
{
    const int32_t name = lookup.ResolveName("_MainTex");
    // The sheet does hold a texture under this name, and the result must still be all zero bytes,
    // the unit numbers included. The 0xEE fill below proves that all 16 bytes are written.
    sheet.textures[name] = {12, 2, {0, 0, 0}, -1};
    DisplayListPatch patch = ByName(name, 1);
    patch.textureUnit = 3;
    patch.samplerUnit = 4;
    std::vector<uint8_t> out(16, 0xEE);
    EvaluateTexturePatch(patch, sheet.Get(), builtins, out.data());
    EXPECT_EQ(std::vector<uint8_t>(16, 0), out);

    // A built-in texture resolves through the lookup's binding.
    builtins.textures[2].textureID = 55;
    // The top two bits mark a built-in texture and the rest is its index, here 2, the slot filled
    // above. In this case the patch's own unit numbers do reach the binding.
    patch.source = int32_t(0xC0000000u | 2u);
    GfxTextureBinding binding;
    EvaluateTexturePatch(patch, sheet.Get(), builtins, &binding);
    EXPECT_EQ(3, binding.textureUnit);
    EXPECT_EQ(4, binding.samplerUnit);
    EXPECT_EQ(55u, binding.textureID);
}

// Clients over a recording device, with the shader layer's own sheets and look-ups.
class ThreadedDisplayListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Mode = GetCurrentGfxThreadingMode();
        RegisterShaderPropertyLookup();
    }
    // Stop comes first, so that the client and its worker are gone before the look-ups and the
    // mode they run under are taken away. It does nothing if the test has already stopped.
    void TearDown() override
    {
        Stop();
        UnregisterShaderPropertyLookup();
        SetGfxThreadingMode(m_Mode);
    }
    // Builds a client over a fresh recording device and makes it the current device. The mode is
    // set before the client is constructed, and the real device is attached before the worker
    // starts. A test may call this several times, with Stop in between.
    void Start(int32_t mode, bool threadable = false)
    {
        SetGfxThreadingMode(mode);
        client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, 0x100000, nullptr);
        if (threadable)
        {
            RecordingThreadableGfxDevice* device = VZ_NEW(RecordingThreadableGfxDevice, kMemGfxDevice)();
            real = device;
            // The log is a part of the threadable device here, not an object of its own, and goes
            // away with it.
            log = &device->GetRecording();
        }
        else
            real = log = VZ_NEW(RecordingGfxDevice, kMemGfxDevice)();
        client->AttachRealDevice(real);
        SetRealGfxDevice(real);
        // Built-in values are looked up on the current device.
        SetGfxDevice(client);
        // The forwarding client makes its calls on the caller's thread, so no worker is started
        // for it.
        if (mode != kGfxThreadingModeNonThreadedClient)
            client->GetWorker()->Startup();
    }
    // Clears the current device before deleting the client, so that nothing can look up built-in
    // values on a dead object. The pointers are reset to make a second call harmless and a new
    // Start possible.
    void Stop()
    {
        if (client == nullptr)
            return;
        SetGfxDevice(nullptr);
        // The client's destructor stops the worker, which destroys the real device.
        VZ_DELETE(client, kMemGfxDevice);
        client = nullptr;
        real = nullptr;
        log = nullptr;
    }
    template <typename T> T At(const void* bytes, size_t offset) const
    {
        // Copying the bytes avoids reading through a pointer of the wrong type or alignment.
        T value;
        std::memcpy(&value, static_cast<const uint8_t*>(bytes) + offset, sizeof(T));
        return value;
    }
    template <typename T> T LiveAt(size_t offset) const
    {
        // The offset counts from the start of the stream's buffer, so this suits commands sent
        // early on, at positions the test can work out.
        return At<T>(client->GetCurrentStream()->GetBuffer(), offset);
    }
    // The calls a list makes, in order.
    std::vector<std::string> ListCalls() const
    {
        // Other calls the client makes, for example while starting up, are left out so that they
        // cannot upset the comparisons.
        std::vector<std::string> calls;
        for (const RecordedGfxCall& call : log->GetCalls())
            if (call.name == "SetViewport" || call.name == "SetViewMatrix" || call.name == "DrawNullGeometry" ||
                call.name == "SetShadersThreadable" || call.name == "SetShadersMainThread" ||
                call.name == "UploadTexture2D" || call.name == "DisableScissor")
                calls.push_back(call.name + "(" + call.arguments + ")");
        return calls;
    }
    static GfxRectInt Rect(int32_t x)
    {
        GfxRectInt rect;
        rect.x = x;
        return rect;
    }

    GfxDeviceClient* client = nullptr;
    GfxDevice* real = nullptr;
    RecordingGfxDevice* log = nullptr;
    int32_t m_Mode = 0;
};

// Looks at the raw stream to show that a list without patches costs one fixed-size command per
// run, whatever it contains.
TEST_F(ThreadedDisplayListTest, ListWithoutPatchesReplaysAsItsIdAndPointer)
{
    Start(kGfxThreadingModeThreaded);
    ASSERT_TRUE(client->BeginRecording());
    client->SetViewport(Rect(5));
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    ASSERT_NE(nullptr, list);
    list->Call(nullptr);
    client->FinishRendering();
    // The run of EndRecording, the replay, then FinishRendering: nothing else travels.
    for (size_t at : {0u, 16u})
    {
        // Each command takes 16 bytes, the id at 0 and the list pointer at 8. The two runs
        // therefore start at 0 and 16, and the next command follows at 32.
        EXPECT_EQ(uint32_t(kGfxCmd_CallDisplayList), LiveAt<uint32_t>(at));
        EXPECT_EQ(list, LiveAt<ThreadedDisplayList*>(at + 8));
    }
    EXPECT_EQ(uint32_t(kGfxCmd_FinishRendering), LiveAt<uint32_t>(32));
    EXPECT_EQ((std::vector<std::string>{"SetViewport(5 0 0 0)", "SetViewport(5 0 0 0)"}), ListCalls());
    list->Release();
}

// An upload cannot be part of a list, so EndRecording fails and leaves the pointer null, but the
// commands recorded so far must still take effect exactly once in both modes.
TEST_F(ThreadedDisplayListTest, RecordingWithATextureUploadGivesNoListButUploadsOnce)
{
    const uint8_t pixels[16] = {1, 2, 3};
    for (int32_t mode : {kGfxThreadingModeNonThreadedClient, kGfxThreadingModeThreaded})
    {
        Start(mode);
        ASSERT_TRUE(client->BeginRecording());
        client->SetViewport(Rect(1));
        client->UploadTexture2D(TextureID(4), 2, pixels, sizeof(pixels), 2, 2, static_cast<GraphicsFormat>(4), 1, 0);
        ThreadedDisplayList* list = nullptr;
        EXPECT_FALSE(client->EndRecording(&list));
        EXPECT_EQ(nullptr, list);
        client->FinishRendering();
        EXPECT_EQ(1u, log->CountCalls("UploadTexture2D")) << mode;
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + sizeof(pixels)), log->lastUploadData) << mode;
        // Start overwrites the client and device pointers, so each mode has to be shut down before
        // the next begins.
        Stop();
    }
}

// A shader pass: values from the sheet, a built-in matrix, a matrix array, a texture and a buffer.
struct PassSetup
{
    GpuProgram vertex;
    GpuProgram fragment;
    GpuProgramParameters vertexParams;
    GpuProgramParameters fragmentParams;
    // Stages other than vertex and fragment stay null. Both arrays point at this object's own
    // members, so a copied PassSetup would still refer to the original.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};

    PassSetup()
    {
        // Vertex block values lie at offsets 0 (one float), 16 (four floats) and 32 (a 4 by 4
        // matrix). The scale comes first, which later tests rely on to find it in the block.
        vertexParams.AddValueParam("_DLScale", 0, 0, GpuProgramParameters::kValueFloat, 1, -1, -1, nullptr);
        vertexParams.AddValueParam("_DLTint", 16, 0, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
        vertexParams.AddMatrixParam("vuruz_MatrixV", 32, 0, GpuProgramParameters::kValueFloat, 4, 4, -1, -1, nullptr);
        vertexParams.ComputeShaderParamsSize();
        // An array of 2 bones, while MakeSheet sets just one, so the second element has no source
        // in the sheet.
        fragmentParams.AddMatrixParam("_DLBones", 0, 2, GpuProgramParameters::kValueFloat, 4, 4, -1, -1, nullptr);
        fragmentParams.AddTextureParam("_DLTex", 1, 2, false, 1, nullptr);
        fragmentParams.AddBufferParam("_DLData", 3, nullptr);
        fragmentParams.ComputeShaderParamsSize();
        programs[kShaderVertex] = &vertex;
        programs[kShaderFragment] = &fragment;
        params[kShaderVertex] = &vertexParams;
        params[kShaderFragment] = &fragmentParams;
    }
};

// Every property depends on the variant, so sheets of different variants never give equal values:
// variant 2 has scale 2.5, texture 42 and buffer 9. The caller owns the returned reference and
// must release it.
ShaderPropertySheet* MakeSheet(int variant)
{
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    const float f = static_cast<float>(variant);
    sheet->SetFloat(FastPropertyName("_DLScale"), 0, 0.5f + f);
    sheet->SetVector(FastPropertyName("_DLTint"), Vector4f(1, 2, 3, f), 0);
    Matrix4x4f bone;
    bone.SetIdentity();
    bone.Get(0, 3) = f;
    sheet->SetMatrix(FastPropertyName("_DLBones"), bone, 0);
    sheet->SetTextureID(FastPropertyName("_DLTex"), 40u + static_cast<uint32_t>(variant), 2, 0);
    sheet->SetBuffer(FastPropertyName("_DLData"), 7u + static_cast<uint32_t>(variant), 0);
    return sheet;
}

std::string Hex(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    char text[12];
    std::snprintf(text, sizeof(text), "%x", bits);
    return text;
}

// Runs one recording and three replays in each mode. The call logs must be equal, which ties the
// worker's patching to the results of the forwarding client.
TEST_F(ThreadedDisplayListTest, ForwardingAndRenderThreadReplaysAgree)
{
    PassSetup pass;
    auto run = [&](int32_t mode)
    {
        Start(mode, true);
        ShaderPropertySheet* recorded = MakeSheet(0);
        EXPECT_TRUE(client->BeginRecording());
        client->SetShadersMainThread(pass.programs, pass.params, recorded);
        client->SetViewport(Rect(9));
        client->DrawNullGeometry(kPrimitiveTriangles, 3, 1);
        ThreadedDisplayList* list = nullptr;
        EXPECT_TRUE(client->EndRecording(&list, recorded));
        // Dropped before any replay, each of which brings a sheet of its own.
        recorded->Release();
        for (int replay = 1; replay <= 3 && list != nullptr; ++replay)
        {
            Matrix4x4f view;
            view.SetIdentity();
            // Moves the built-in view matrix between replays, so the matrix in the vertex block
            // has to be patched afresh as well as the sheet's values.
            view.Get(1, 3) = static_cast<float>(replay);
            client->SetViewMatrix(view);
            ShaderPropertySheet* sheet = MakeSheet(replay);
            list->Call(sheet);
            sheet->Release();
        }
        // The worker may still be replaying the list until this returns, so the log is read and
        // the list released after it.
        client->FinishRendering();
        const std::vector<std::string> calls = ListCalls();
        if (list != nullptr)
            list->Release();
        Stop();
        return calls;
    };
    const std::vector<std::string> forwarded = run(kGfxThreadingModeNonThreadedClient);
    const std::vector<std::string> threaded = run(kGfxThreadingModeThreaded);
    EXPECT_EQ(forwarded, threaded);

    // Each replay carries its own sheet's values: the scale is the vertex block's first value.
    std::vector<std::string> shaders;
    // The length 21 covers the call's name and its opening bracket.
    for (const std::string& call : threaded)
        if (call.compare(0, 21, "SetShadersThreadable(") == 0)
            shaders.push_back(call);
    ASSERT_EQ(4u, shaders.size());
    // Index 0 is the run made by EndRecording with variant 0, so its scale is 0.5; replay 3 must
    // show 3.5. A find result of 0 means that the call starts with this text: the entry header
    // word, then the scale's bits.
    for (int replay = 0; replay <= 3; ++replay)
        EXPECT_EQ(0u,
                  shaders[replay].find("SetShadersThreadable(1:10000 " + Hex(0.5f + static_cast<float>(replay)) + " "))
            << shaders[replay];
    // Comparing every pair catches a replay that reuses the values of an earlier one.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(shaders[a], shaders[b]) << a << " " << b;
}

TEST_F(ThreadedDisplayListTest, NestedListStaysAliveForEveryReplayOfTheOuter)
{
    Start(kGfxThreadingModeThreaded);
    ASSERT_TRUE(client->BeginRecording());
    client->SetViewport(Rect(7));
    ThreadedDisplayList* inner = nullptr;
    ASSERT_TRUE(client->EndRecording(&inner));
    // The inner list must be finished before this starts; its call is then recorded into the outer
    // list.
    ASSERT_TRUE(client->BeginRecording());
    client->DisableScissor();
    inner->Call(nullptr);
    ThreadedDisplayList* outer = nullptr;
    ASSERT_TRUE(client->EndRecording(&outer));
    client->FinishRendering();
    // The owner's reference and the outer list's own.
    EXPECT_EQ(2, inner->GetRefCount());

    // From here on the outer list holds the one remaining reference, so the replays below work
    // only if it keeps the inner list alive.
    inner->Release();
    for (int i = 0; i < 5; ++i)
        outer->Call(nullptr);
    client->FinishRendering();
    // The inner list's own first run, the outer's first run, five replays.
    std::vector<std::string> expected = {"SetViewport(7 0 0 0)"};
    for (int i = 0; i < 6; ++i)
    {
        expected.push_back("DisableScissor()");
        expected.push_back("SetViewport(7 0 0 0)");
    }
    EXPECT_EQ(expected, ListCalls());
    EXPECT_EQ(1, outer->GetRefCount());
    outer->Release();
}

// Follows the sheet's reference count through a plain command, a recorded one and the list's
// release.
TEST_F(ThreadedDisplayListTest, SharedPropertiesKeepOneReferencePerWaitingCommand)
{
    Start(kGfxThreadingModeThreaded);
    ShaderPropertySheet* sheet = MakeSheet(1);
    client->SetShaderPropertiesShared(*sheet);
    client->FinishRendering();
    // The waiting command's reference is gone once the worker has run it, leaving the test's own.
    EXPECT_EQ(1, sheet->GetRefCount());
    ASSERT_TRUE(client->BeginRecording());
    client->SetShaderPropertiesShared(*sheet);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    for (int i = 0; i < 3; ++i)
        list->Call(nullptr);
    client->FinishRendering();
    // The list keeps its own until it goes.
    EXPECT_EQ(2, sheet->GetRefCount());
    // One direct call, one run by EndRecording and three replays. The replays leave no references
    // behind: the count of 2 above is the test's and the list's.
    EXPECT_EQ(5u, log->CountCalls("SetShaderPropertiesShared"));
    list->Release();
    EXPECT_EQ(1, sheet->GetRefCount());
    sheet->Release();
}

// Reads the recorded command back byte by byte and then checks that the list's patches point at
// the right places in it.
TEST_F(ThreadedDisplayListTest, ShaderCommandCarriesEachStageBlock)
{
    Start(kGfxThreadingModeNonThreadedClient);
    PassSetup pass;
    ShaderPropertySheet* sheet = MakeSheet(2);
    ASSERT_TRUE(client->BeginRecording());
    client->SetShadersMainThread(pass.programs, pass.params, sheet);
    // Points into the recording stream, so it is used only before EndRecording below.
    const uint8_t* bytes = static_cast<const uint8_t*>(client->GetCurrentStream()->GetBuffer());

    EXPECT_EQ(uint32_t(kGfxCmd_SetShadersMainThread), At<uint32_t>(bytes, 0));
    for (int i = 0; i < kShaderTypeCount; ++i)
    {
        // The id is padded to 8 bytes. With six stages the programs fill 8 to 55 and the parameter
        // pointers 56 to 103, so the blocks begin at 104. Stages not in use are stored as null.
        EXPECT_EQ(pass.programs[i], At<GpuProgram*>(bytes, 8 + 8 * i)) << i;
        EXPECT_EQ(pass.params[i], At<const GpuProgramParameters*>(bytes, 56 + 8 * i)) << i;
    }
    size_t at = 104;
    for (const GpuProgramParameters* params : {&pass.vertexParams, &pass.fragmentParams})
    {
        dynamic_array<uint8_t> expected;
        WriteFullShaderParamsBlock(*params, nullptr, sheet, expected, 0, nullptr, nullptr);
        expected.resize_initialized(params->GetBlockSize());
        // Each block is preceded by its 4-byte size. Only the two stages in use have one, and the
        // stream size checked after the loop shows that nothing follows them.
        ASSERT_EQ(params->GetBlockSize(), At<uint32_t>(bytes, at));
        EXPECT_EQ(0, std::memcmp(expected.data(), bytes + at + 4, expected.size()));
        at += 4 + params->GetBlockSize();
    }
    EXPECT_EQ(static_cast<int32_t>(at), client->GetCurrentStream()->GetCurrentSize());

    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, sheet));
    // The scale float sits right after its entry header in the vertex block.
    const DisplayListPatchTables& patches = list->GetPatches();
    ASSERT_EQ(1u, patches.patches[kDisplayListPatchFloat].size());
    // 104 is the vertex block's size field, 4 more bytes reach the block and another 4 skip the
    // entry header, giving 112. The 2.5 read there is 0.5 plus variant 2.
    EXPECT_EQ(104u + 4u + 4u, patches.patches[kDisplayListPatchFloat][0].offset);
    EXPECT_EQ(2.5f, At<float>(list->GetCommandBytes(), 112));
    EXPECT_EQ(1u, patches.patches[kDisplayListPatchTexture].size());
    EXPECT_EQ(1u, patches.patches[kDisplayListPatchBuffer].size());
    // One built-in view matrix plus the two bones: array elements count one by one, whether or not
    // the sheet holds them.
    EXPECT_EQ(1u + 2u, patches.elementTotals[kDisplayListPatchMatrix]);
    list->Release();
    sheet->Release();
}

// The same client call reaches a plain device as a main-thread call with pointers, and a
// threadable one as a call carrying the finished parameter block.
TEST_F(ThreadedDisplayListTest, ForwardedShadersReachEitherKindOfDevice)
{
    PassSetup pass;
    pass.vertex.m_BackendValue = 6; // a GLSL program holds both stages
    pass.programs[kShaderFragment] = nullptr;
    pass.params[kShaderFragment] = nullptr;
    ShaderPropertySheet* sheet = MakeSheet(3);
    dynamic_array<uint8_t> block;
    WriteFullShaderParamsBlock(pass.vertexParams, nullptr, sheet, block, 0, nullptr, nullptr);
    block.resize_initialized(pass.vertexParams.GetBlockSize());
    // Builds the expected argument text from the block's 4-byte words in hex, separated by spaces,
    // with none before the first.
    std::string words = "1:";
    for (size_t i = 0; i < block.size(); i += 4)
    {
        char hex[12];
        std::snprintf(hex, sizeof(hex), i == 0 ? "%x" : " %x", At<uint32_t>(block.data(), i));
        words += hex;
    }
    struct Case
    {
        bool threadable;
        std::string call;
    };
    const Case cases[] = {{false, "SetShadersMainThread(ptr,ptr,ptr)"}, {true, "SetShadersThreadable(" + words + ")"}};
    for (const Case& c : cases)
    {
        Start(kGfxThreadingModeNonThreadedClient, c.threadable);
        // Set by hand so that the check below proves the forwarded call cleared it.
        real->GetBuiltinValuesForUpdate().dirty = true;
        client->SetShadersMainThread(pass.programs, pass.params, sheet);
        EXPECT_EQ(std::vector<std::string>{c.call}, ListCalls());
        EXPECT_FALSE(real->GetBuiltinValues().dirty);
        // The fragment program is null, yet the stage counts as active because the vertex program
        // covers it.
        EXPECT_TRUE(client->IsShaderActive(kShaderFragment));
        Stop();
    }
    sheet->Release();
}
} // namespace
