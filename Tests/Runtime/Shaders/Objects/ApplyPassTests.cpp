/*
 * Drives ApplyPass and its neighbours against a recording graphics device and checks what reaches
 * that device: state descriptions, texture bindings, draws, uploads and chosen program variants.
 * Tests usually build a serialized shader, turn it into a live one with MakeShader, clear the
 * recorded calls, apply or warm up a pass, then count calls or read back the recorded state.
 * Several tests change process-wide state, such as the grab services, the current device, the
 * instancing caps and the plug-in hooks. Those tests put it back before they end, because later
 * tests share it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/PluginShaderHooks.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSheetTexture.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
using ApplyPassTest = ShaderObjectTest;

// Fills in the name and leaves the literal at its default, so the state value is looked up in a
// property sheet under this name.
SerializedShaderFloatValue FromProperty(const char* name)
{
    SerializedShaderFloatValue value;
    value.name = FastPropertyName(name);
    return value;
}

void ExpectVector(const Vector4f& expected, const Vector4f& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
    EXPECT_FLOAT_EQ(expected.w, actual.w);
}

class GrabTexture : public ShaderSheetTexture
{
public:
    // The ID is an arbitrary marker that the grab test looks for in the pass context. The texel
    // sizes are the reciprocals of the 64 by 32 size below.
    uint32_t GetTextureID() const override { return 77; }
    int32_t GetDimension() const override { return 2; }
    float GetTexelSizeX() const override { return 1.0f / 64; }
    float GetTexelSizeY() const override { return 1.0f / 32; }
    int32_t GetGPUWidth() const override { return 64; }
    int32_t GetGPUHeight() const override { return 32; }
};
GrabTexture s_GrabTexture;
// The grab services are plain function pointers and cannot carry a test object, so the counts live
// at file scope. The grab test zeroes them before use.
int s_Copies = 0;
int s_TexturesTaken = 0;
bool HasCamera()
{
    return true;
}
// Reporting the texture as not yet grabbed is what makes the caller go on to CopyTarget. The
// returned texture is static, so no caller has to free it.
ShaderSheetTexture* TakeGrabTexture(FastPropertyName, bool, bool& alreadyGrabbed, GfxRectInt& rect)
{
    ++s_TexturesTaken;
    alreadyGrabbed = false;
    rect = GfxRectInt{0, 0, 64, 32};
    return &s_GrabTexture;
}
void CopyTarget(ShaderSheetTexture*, const GfxRectInt&)
{
    ++s_Copies;
}
} // namespace

TEST_F(ApplyPassTest, TimeValues)
{
    // The second and third arguments lie outside the delta range on opposite sides, so one call
    // exercises both clamps: 0.001 rises to 0.005 (inverse 200) and 0.5 drops to 0.2 (inverse 5).
    SetShaderTimeValues(10.0f, 0.001f, 0.5f);
    const DeviceBuiltinValues& values = m_Device.GetBuiltinValues();
    ExpectVector(Vector4f{0.5f, 10.0f, 20.0f, 30.0f}, values.vectors[kShaderVecTime]);
    // The previous time is taken from the raw delta, not the clamped one: 10 - 0.001 = 9.999. With
    // the clamped delta it would be 9.995.
    ExpectVector(Vector4f{9.999f / 20.0f, 9.999f, 19.998f, 29.997f}, values.vectors[kShaderVecLastTime]);
    // Delta times are clamped to [0.005, 0.2].
    ExpectVector(Vector4f{0.005f, 200.0f, 0.2f, 5.0f}, values.vectors[kShaderVecDeltaTime]);
    // The third component is three times the time, wrapped at pi: 30 less nine whole turns of pi
    // leaves about 1.726.
    EXPECT_FLOAT_EQ(std::fmod(30.0f, 3.1415927f), values.vectors[kShaderVecPiTime].z);
    // Setting the times must also flag the built-in values as changed.
    EXPECT_TRUE(values.dirty);
}

TEST_F(ApplyPassTest, StateValuesFromPropertiesAreClamped)
{
    // This is a copy of the pass state, so the edits below stay local to the test.
    SerializedShaderState state = Pass("P").m_State;
    state.zTest = FromProperty("_ZTest");
    state.rtBlend[0].blendOp = FromProperty("_BlendOp");
    state.culling = FromProperty("_Cull");
    // The general operation gets comparison 3 and pass operation 2, the front one comparison 6 and
    // fail operation 9. The differing numbers show which of the two ends up on which face.
    state.stencilOp.comp.val = 3.0f;
    state.stencilOp.pass.val = 2.0f;
    state.stencilOpFront.comp.val = 6.0f;
    state.stencilOpFront.fail.val = 9.0f;
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    // 12 and 40 lie above the largest accepted values and must come out as 8 and 35, while the
    // cull value 1 is in range and maps to front culling.
    sheet->SetFloat(FastPropertyName("_ZTest"), 0, 12.0f);
    sheet->SetFloat(FastPropertyName("_BlendOp"), 0, 40.0f);
    sheet->SetFloat(FastPropertyName("_Cull"), 0, 1.0f);
    GfxBlendState blend;
    GfxDepthState depth;
    GfxRasterState raster;
    GfxStencilState stencil;
    BuildPassStateDescriptions(state, sheet, nullptr, blend, depth, raster, stencil);
    EXPECT_EQ(8, depth.depthFunc);
    EXPECT_EQ(35, blend.targets[0].blendOp);
    EXPECT_EQ(kCullFront, raster.cullMode);
    // Front faces culled: the front uses its own operation, the back the general one.
    EXPECT_EQ(1, stencil.enabled);
    EXPECT_EQ(6, stencil.front.comparison);
    // Literal values are clamped like those from properties: the fail operation 9 comes out as 7.
    EXPECT_EQ(7, stencil.front.failOperation);
    EXPECT_EQ(3, stencil.back.comparison);
    EXPECT_EQ(2, stencil.back.passOperation);
    sheet->Release();
}

TEST_F(ApplyPassTest, CachedStatesForLiteralPassesAndPerDrawStatesForProperties)
{
    ASSERT_NE(nullptr, Shader::GetDefault());
    SerializedShader serialized;
    SerializedPass dynamic = Pass("Dynamic");
    // Naming a property makes this pass depend on the material, so its depth state cannot be fixed
    // in advance as it can for the pass beside it.
    dynamic.m_State.zTest = FromProperty("_ZTestOfMaterial");
    serialized.m_SubShaders.push_back(SubShader({Pass("Fixed"), dynamic}));
    Shader& shader = MakeShader("Test/States", serialized);
    ShaderFormPass& fixed = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    ShaderFormPass& bound = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[1];
    ShaderPassContext& context = GetDefaultPassContext();
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);

    // Making the shader and the sheet may already have recorded calls. Clearing here limits the
    // counts to the three applications.
    m_Device.ClearCalls();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(-2, ApplyPass(fixed, 0, sheet, context, &shader, 0, nullptr, nullptr, nullptr));
    // The first application creates the depth state and the next two reuse it, yet the state is
    // set on the device each time: one creation, three sets.
    EXPECT_EQ(1u, m_Device.CountCalls("CreateDepthState"));
    EXPECT_EQ(3u, m_Device.CountCalls("SetDepthState"));
    EXPECT_EQ(3, m_Device.GetFrameStats().draws.setPassCalls);

    // 12 is clamped to 8 and 3 passes through unchanged. The second round also shows that a new
    // sheet value replaces the state built for the previous one.
    for (float zTest : {12.0f, 3.0f})
    {
        sheet->SetFloat(FastPropertyName("_ZTestOfMaterial"), 0, zTest);
        m_Device.ClearCalls();
        // Receives the variant picked for each stage. Starting from null means a non-null vertex
        // entry was written by this application.
        ShaderFormSubProgram* chosen[ShaderFormPass::kStageCount] = {};
        ApplyPass(bound, 0, sheet, context, &shader, 1, nullptr, chosen, nullptr);
        EXPECT_EQ(1u, m_Device.CountCalls("CreateDepthState"));
        EXPECT_NE(nullptr, chosen[kShaderVertex]);
        ASSERT_FALSE(m_Device.depths.empty());
        EXPECT_EQ(zTest > 8.0f ? 8 : 3, m_Device.depths.back()->depthFunc);
    }
    sheet->Release();
}

TEST_F(ApplyPassTest, SamplerMismatchBindsTheDefaultTexture)
{
    // Covers the four combinations of texture and sampler. The two mismatches name the message
    // they must log, and the matching pairs use null for silence.
    const struct
    {
        bool textureMultisampled;
        bool samplerMultisampled;
        const char* message;
    } cases[] = {
        {true, false,
         "A multisampled texture being bound to a non-multisampled sampler. Disabling in order to avoid undefined "
         "behavior. Please use Texture2DMS in the shader."},
        {false, true,
         "A non-multisampled texture being bound to a multisampled sampler. Disabling in order to avoid undefined "
         "behavior. Please enable the bindMS flag on the texture."},
        {true, true, nullptr},
        {false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.textureMultisampled) + std::to_string(c.samplerMultisampled));
        // 55 is the texture's ID and the first 2 its dimension. A matching pair must bind 55,
        // while a mismatch binds the default texture of dimension 2.
        ShaderTextureValue texture = {55, 2, {2, 0, c.textureMultisampled ? 1 : 0}, -1};
        GfxTextureBinding binding = {};
        // Made anew for each case, so the entry count below covers one binding.
        TestLogRecorder log;
        // The device layer's parameter writers reach the check through the property look-up.
        GetShaderPropertyLookup()->MakeTextureBinding(texture, 3, 4, c.samplerMultisampled, binding);
        EXPECT_EQ(3, binding.textureUnit);
        EXPECT_EQ(4, binding.samplerUnit);
        // The flag follows the texture that was passed in, even when the default texture is bound
        // in its place.
        EXPECT_EQ(c.textureMultisampled ? 1 : 0, binding.multisampled);
        if (c.message != nullptr)
        {
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ(c.message, log.Entries()[0].message);
            EXPECT_EQ(GetDefaultTextureIDForDimension(2).m_ID, binding.textureID);
        }
        else
        {
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(55u, binding.textureID);
        }
    }
}

TEST_F(ApplyPassTest, GrabPassesGrabOncePerLoopAndDrawNothing)
{
    // These services are process-wide. They are set back to null at the end so that no later test
    // grabs through the functions above.
    SetGrabPassServices(GrabPassServices{&HasCamera, &TakeGrabTexture, &CopyTarget, nullptr, nullptr});
    s_Copies = 0;
    s_TexturesTaken = 0;
    ShaderFormPass* grab = ShaderFormPass::Create(ShaderFormPass::kGrab);
    ShaderPassContext context;
    // Remembers what has been grabbed during one render loop. Passing the same map to both
    // applications lets the second skip the take and the copy.
    GrabPassMap loop;
    m_Device.ClearCalls();
    // A grab pass selects no programs, so ApplyPass answers -1, on the application that copies and
    // on the one that finds the grab in the map.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(-1, ApplyPass(*grab, 0, nullptr, context, nullptr, 0, &loop, nullptr, nullptr));
    EXPECT_EQ(1, s_Copies);
    EXPECT_EQ(1, s_TexturesTaken);
    EXPECT_EQ(0u, m_Device.CountCalls("SetShadersMainThread"));
    // The grabbed texture is published in the context's properties under this name, where passes
    // applied later with that context can find it.
    const int index = context.GetProperties().FindTexture(FastPropertyName("_GrabTexture"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(77u, context.GetProperties().GetTextureEntry(index).textureID);
    // Without a loop the grab happens at every application.
    ApplyPass(*grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr);
    // The counter was not reset: one copy from the loop above plus one from this application
    // without a map.
    EXPECT_EQ(2, s_Copies);
    ClearGrabPassMap(loop);
    grab->Release();
    SetGrabPassServices(GrabPassServices{nullptr, nullptr, nullptr, nullptr, nullptr});
}

TEST_F(ApplyPassTest, WarmUpMakesTheProgramsOfListedVariantsInsideAFrame)
{
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P", {{}, {"KW_WARM"}}, {{}, {"KW_WARM"}})}));
    Shader& shader = MakeShader("Test/WarmUp", serialized);
    ShaderFormPass& pass = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    // Index 1 is the KW_WARM variant, the second entry in the vertex list above.
    ShaderFormSubProgram* warm = pass.GetProgram(kShaderVertex)->GetSubProgram(1);
    // The GPU program must not exist yet, otherwise finding it after the warm-up would prove
    // nothing.
    ASSERT_EQ(nullptr, warm->GetGpuProgram());
    ShaderKeywordSet keywords;
    keywords.Enable(GetShaderKeywordIndex("KW_WARM"));
    // The factory has to be in place before GetDynamicVBO is called, because the cast below relies
    // on the buffer being a CountingDynamicVBO.
    m_Device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    CountingDynamicVBO& vbo = *static_cast<CountingDynamicVBO*>(m_Device.GetDynamicVBO());
    Matrix4x4f projection;
    // An off-centre depth range and uneven extents make this projection easy to tell from the one
    // the warm-up sets, so a missing restore would show.
    projection.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 50.0f);
    m_Device.SetProjectionMatrix(projection);
    m_Device.ClearCalls();
    // A pass type no pass has draws nothing.
    WarmUpShaderVariants({ShaderVariantWarmUpEntry{&shader, {{keywords, kPassAlways}, {keywords, 3}}}});
    EXPECT_NE(nullptr, warm->GetGpuProgram());
    EXPECT_EQ(1u, m_Device.CountCalls("BeginFrame"));
    EXPECT_EQ(1u, m_Device.CountCalls("EndFrame"));
    EXPECT_FALSE(m_Device.IsInsideFrame());
    // One zeroed triangle of the 60-byte standard layout, taken once and drawn per applied pass.
    EXPECT_EQ(1, vbo.getChunkCount);
    ASSERT_EQ(1u, vbo.draws.size());
    const CountingDynamicVBO::Draw& draw = vbo.draws[0];
    EXPECT_EQ(3u, draw.vertexCount);
    EXPECT_EQ(0u, draw.indexCount);
    EXPECT_EQ(60u, draw.vertexStride);
    EXPECT_EQ(kPrimitiveTriangles, draw.topology);
    // Three vertices of 60 bytes make the 180 zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(180, 0), draw.vertices);
    // The draw sees the full-screen projection; the caller's comes back afterwards.
    EXPECT_EQ(2u, m_Device.CountCalls("SetProjectionMatrix"));
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection.m_Data[i], m_Device.GetProjectionMatrix().m_Data[i]);
}

TEST_F(ApplyPassTest, WarmUpOnTheNullDeviceAppliesWithoutGeometry)
{
    // A device of its own, since the renderer type is given at construction and the fixture's
    // device has another use.
    RecordingGfxDevice nullDevice(kGfxRendererNone);
    nullDevice.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P")}));
    Shader& shader = MakeShader("Test/WarmUpNull", serialized);
    // The null device is current for the warm-up alone. It is a local object, so the fixture's
    // device must be current again before this test returns.
    SetGfxDevice(&nullDevice);
    WarmUpShaderVariants({ShaderVariantWarmUpEntry{&shader, {{ShaderKeywordSet(), kPassAlways}}}});
    SetGfxDevice(&m_Device);
    EXPECT_EQ(1u, nullDevice.CountCalls("SetShadersMainThread"));
    // The counting buffer is installed just to prove that it stays untouched: the pass is applied,
    // but no vertex memory is requested.
    EXPECT_EQ(0, static_cast<CountingDynamicVBO*>(nullDevice.GetDynamicVBO())->getChunkCount);
}

namespace
{
// Keeps every per-instance upload, synchronised with its fill.
class UploadCapturingDevice : public RecordingGfxDevice
{
public:
    // Jobs may still be writing the blocks when this is called, so the fence is waited on before
    // reading. The bytes are copied into the list, one entry per buffer, and the call is then
    // forwarded so the base class records it too.
    void UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs, const uint32_t* sizes,
                                  int32_t count) override
    {
        SyncFence(fence);
        for (int32_t i = 0; i < count; ++i)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(blocks[i]);
            uploads.emplace_back(bytes, bytes + sizes[i]);
        }
        RecordingGfxDevice::UploadInstanceBufferData(fence, blocks, bufferIDs, sizes, count);
    }
    std::vector<std::vector<uint8_t>> uploads;
};
} // namespace

TEST_F(ApplyPassTest, WarmUpDrawsAnInstancingVariantThroughTheInstancedSetUp)
{
    InitializeInstancingBuiltins();
    GraphicsCaps caps;
    caps.hasInstancing = true;
    caps.maxConstantBufferSize = 0;
    Instancing::InitializeCaps(caps, 0);
    // Both stages read the object matrix per instance from a buffer of two instances.
    SerializedPass instanced = Pass("P", {{"INSTANCING_ON"}}, {{"INSTANCING_ON"}});
    for (SerializedSubProgram* program :
         {&instanced.progVertex.m_SubPrograms[0], &instanced.progFragment.m_SubPrograms[0]})
    {
        // Two instances of one 64-byte matrix, 128 bytes in total. The size agrees with the array
        // of two 64-byte elements declared next.
        program->AddConstantBuffer("VuruzInstancing_PerDraw0", 2 * 64);
        program->AddStructParam("vuruz_Builtins0Array", 0, 2, 64);
        program->AddMatrixParam("vuruz_Builtins0Array.vuruz_ObjectToWorldArray", 0, 0, 0, 4);
    }
    // The flag goes on the serialized pass, so it has to be set before the pass is copied into the
    // subshader below.
    instanced.m_HasInstancingVariant = true;
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({instanced}));
    Shader& shader = MakeShader("Test/WarmUpInstanced", serialized);
    ShaderKeywordSet instancingOn;
    instancingOn.Enable(GetShaderKeywordIndex("INSTANCING_ON"));

    UploadCapturingDevice device;
    device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    CountingDynamicVBO& vbo = *static_cast<CountingDynamicVBO*>(device.GetDynamicVBO());
    SetGfxDevice(&device);
    WarmUpShaderVariants({ShaderVariantWarmUpEntry{&shader, {{instancingOn, kPassAlways}}}});
    // One instance, its buffer zeroed like the triangle, then the triangle drawn once.
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(std::vector<uint8_t>(device.uploads[0].size(), 0), device.uploads[0]);
    EXPECT_EQ(1u, vbo.draws.size());
    // The same variant asked for without the keyword draws plainly.
    WarmUpShaderVariants({ShaderVariantWarmUpEntry{&shader, {{ShaderKeywordSet(), kPassAlways}}}});
    // Both counts run on from the first warm-up: the plain variant adds a draw, making two, but no
    // instance upload.
    EXPECT_EQ(1u, device.uploads.size());
    EXPECT_EQ(2u, vbo.draws.size());
    // The capturing device is about to go out of scope and must not stay current. The instancing
    // caps are reset for the same reason: later tests would inherit them.
    SetGfxDevice(&m_Device);
    Instancing::ResetCaps();
}

// Each application answers what the programs answer now, whatever changed since the one before.
TEST_F(ApplyPassTest, VariantChangesReachTheNextApplication)
{
    // KW_HOOKED belongs to none of the shader's own variants. It matters once a variant carrying
    // it is added and a plug-in has reserved it.
    ShaderKeywordSet requested;
    requested.Enable(GetShaderKeywordIndex("KW_CHOICE"));
    requested.Enable(GetShaderKeywordIndex("KW_HOOKED"));
    ShaderKeywordSet hooked = requested;
    const auto variant = [](const ShaderKeywordSet& keywords)
    {
        const uint8_t code[4] = {1, 2, 3, 4};
        return new ShaderFormSubProgram("Test", 24, code, sizeof(code), nullptr, keywords);
    };
    const struct
    {
        const char* change;
        // Tells whether the vertex variant picked after the change must differ from the one picked
        // before.
        bool newAnswer;
    } cases[] = {
        {"none", false},
        {"chosen variant removed", true},
        {"other program attached", true},
        {"variant for a hooked plug-in keyword added", true},
        {"variant added without a hook", false},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        SerializedShader serialized;
        serialized.m_SubShaders.push_back(SubShader({Pass("P", {{}, {"KW_CHOICE"}})}));
        // The running index gives each case a shader name of its own.
        Shader& shader = MakeShader(("Test/Choice" + std::to_string(index++)).c_str(), serialized);
        ShaderFormPass& pass = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
        ShaderPassContext context;
        context.keywords = requested;
        // Made in every case although one attaches it, so the release at the end of the loop body
        // is unconditional.
        ShaderFormProgram* other = ShaderFormProgram::Create(kMemShader, 1, kShaderVertex, 0);
        other->AddSubProgram(variant(ShaderKeywordSet()));
        // Twice: the first application fills the programs' caches.
        ShaderFormSubProgram* before[ShaderFormPass::kStageCount] = {};
        for (int i = 0; i < 2; ++i)
            ApplyPass(pass, 0, nullptr, context, &shader, 0, nullptr, before, nullptr);
        // The removal case reads keywords through this pointer, so a missing variant has to end
        // the test here.
        ASSERT_NE(nullptr, before[kShaderVertex]);
        ShaderFormProgram& vertex = *pass.GetProgram(kShaderVertex);
        const std::string change = c.change;
        // Takes away the very variant the cache holds, leaving one of the two to answer. From here
        // on the earlier pointer is compared by address and not followed.
        if (change == "chosen variant removed")
            vertex.RemoveSubProgramsWithKeywords({before[kShaderVertex]->GetKeywords()});
        else if (change == "other program attached")
            pass.AttachProgram(kShaderVertex, other);
        else if (change == "variant for a hooked plug-in keyword added")
        {
            ShaderKeywordSet reserved;
            reserved.Enable(GetShaderKeywordIndex("KW_HOOKED"));
            vertex.AddSubProgram(variant(hooked));
            // Answered from the cache while no plug-in asks; the plug-in arrives after.
            ApplyPass(pass, 0, nullptr, context, &shader, 0, nullptr, nullptr, nullptr);
            // The added variant carries exactly the requested keywords, but it is chosen only now
            // that a plug-in is registered and KW_HOOKED reserved. The last case adds the same
            // variant without these two calls and keeps the old answer.
            PluginShaderHooks::SetReservedKeywords(reserved);
            PluginShaderHooks::RegisterPlugin(0, 1u << kShaderVertex);
        }
        else if (change == "variant added without a hook")
            vertex.AddSubProgram(variant(hooked));

        ShaderFormSubProgram* after[ShaderFormPass::kStageCount] = {};
        ApplyPass(pass, 0, nullptr, context, &shader, 0, nullptr, after, nullptr);
        ShaderFormSubProgram* fresh[ShaderFormPass::kStageCount] = {};
        // Selects directly from the programs as they stand now, giving a reference that the
        // application must match in every stage, whatever it had cached.
        SelectPassVariants(pass, requested, &shader, fresh);
        for (int stage = 0; stage < ShaderFormPass::kStageCount; ++stage)
            EXPECT_EQ(fresh[stage], after[stage]) << stage;
        // Matching the reference does not show whether the answer moved, so the table states that
        // separately for the vertex stage.
        EXPECT_EQ(c.newAnswer, after[kShaderVertex] != before[kShaderVertex]);
        other->Release();
        // The hooks are process-wide. Left registered, they would change the answer of the
        // following case, which expects none.
        PluginShaderHooks::Reset();
    }
}

// State objects made for a material's key after a draw fell back to the pass's own are used from
// then on, also when draws alternate between the keys.
TEST_F(ApplyPassTest, StateObjectsAddedForAKeyReachLaterApplications)
{
    SerializedShader serialized;
    SerializedProperty property;
    property.m_Name = "_ZTestOfKey";
    property.m_Type = SerializedProperty::kFloat;
    // The default of 4 differs from the 3 put on the sheet later, so the two sets of state objects
    // can be told apart by their depth function.
    property.m_DefValue[0] = 4.0f;
    serialized.m_PropInfo.m_Props.push_back(property);
    SerializedPass keyed = Pass("Keyed");
    keyed.m_State.zTest = FromProperty("_ZTestOfKey");
    serialized.m_SubShaders.push_back(SubShader({keyed}));
    Shader& shader = MakeShader("Test/KeyedStates", serialized);
    ShaderFormPass& pass = *shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    ShaderPassContext& context = GetDefaultPassContext();
    // Applies the pass with the given key and returns the depth function the device received.
    // Clearing the last depth state first means an application that sets none yields -1 instead of
    // the previous result.
    const auto depthFuncFor = [&](uint32_t key)
    {
        m_Device.lastDepth = nullptr;
        ApplyPass(pass, key, nullptr, context, &shader, 0, nullptr, nullptr, nullptr);
        return m_Device.lastDepth != nullptr ? StateRecordingDevice::Depth(m_Device.lastDepth).depthFunc : -1;
    };
    // No objects for key 7 yet: the pass's own (key 0) stand in.
    const int fallback = depthFuncFor(7);
    // Asking again shows that the fallback is stable and that applying a pass does not itself
    // build objects for key 7.
    EXPECT_EQ(fallback, depthFuncFor(7));
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    sheet->SetFloat(FastPropertyName("_ZTestOfKey"), 0, 3.0f);
    // This builds the objects for key 7 from the sheet's value 3. The sheet can go right
    // afterwards, as the applications below pass none.
    EXPECT_TRUE(EnsureStateObjects(pass, 7, sheet, nullptr));
    sheet->Release();
    // If the fallback were also 3, the loop below could not tell the two sets of objects apart.
    ASSERT_NE(3, fallback);
    // Key 7 gives 3 in all three of its turns. Key 0 gives the fallback, and so does 9, which
    // never had objects made, so neither may disturb what key 7 finds next.
    for (uint32_t key : {7u, 0u, 7u, 9u, 7u})
        EXPECT_EQ(key == 7 ? 3 : fallback, depthFuncFor(key)) << key;
}
