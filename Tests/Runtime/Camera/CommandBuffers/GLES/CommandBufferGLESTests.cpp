// Command buffers run on the OpenGL ES device (Mesa, surfaceless, ES 3.1), where the pixels and bytes
// the commands leave behind are read back.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Tests/Fixtures/DataTool/StoredShaderSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

namespace
{
// Draws whatever it covers with the global texture's centre texel.
const char kSampleGlobalJson[] = R"({
  "name": "Test/SampleGlobal",
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0},
    "programs": {"vertex": [{"file": "SampleGlobal.glsl"}], "fragment": [{"file": "SampleGlobal.glsl"}]}
  }]}]
})";
// One source serves both stages, split by the VERTEX and FRAGMENT defines. The sample point is the
// same for each fragment, so the mesh's texture coordinates play no part and the mesh needs none.
const char kSampleGlobalGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _GlobalTex;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = texture(_GlobalTex, vec2(0.5));
}
#endif
)";

// result[i] = _Scale.x * i + 1 over one group of four.
const char kScaleKernel[] = R"(#version 310 es
layout(local_size_x = 4, local_size_y = 1) in;
uniform highp vec4 _Scale;
layout(std430, binding = 0) buffer Result { highp float result[]; };
void main()
{
    uint i = gl_GlobalInvocationID.x;
    result[i] = _Scale.x * float(i) + 1.0;
}
)";

typedef std::vector<uint8_t> RGBA;

// What the read-back delegates received.
struct DeliveredReadback
{
    // Starts at -1, so a status of 0 in a test can only have come from a request.
    int32_t status = -1;
    std::vector<uint8_t> bytes;
};
// Kept at file level because the invoker is a plain function without a fixture to write to; SetUp
// empties it so that no delivery from an earlier test is counted.
std::vector<DeliveredReadback> s_Delivered;

// Copies the bytes out during the callback, so the tests can look at them after the run without
// holding on to the request. A request without a buffer leaves the bytes empty, which a size check
// then catches. The delegate argument is ignored.
void RecordDelivery(ScriptingObjectPtr, const AsyncGPUReadbackRequest& request)
{
    DeliveredReadback delivered;
    delivered.status = request.GetStatus();
    if (const AsyncGPUReadbackBuffer* buffer = request.GetBuffer())
    {
        const uint8_t* data = static_cast<const uint8_t*>(buffer->GetData());
        delivered.bytes.assign(data, data + buffer->GetSize());
    }
    s_Delivered.push_back(delivered);
}

// Fixture that records commands into one buffer, plays them on a real OpenGL ES device with Run
// and reads the outcome back with Pixel or through the read-back invoker. Its helpers produce the
// textures, meshes and shaders the commands refer to; the tests keep plain references and leave
// the deletion to TearDown.
class CommandBufferGLESTest : public ::testing::Test
{
public:
    // Types and classes are set up before the device, and the device before the matrices, shader
    // properties and pass state that work with it. A failed ASSERT here skips the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        m_GLES.Start(kSize);
        m_Device = m_GLES.Get();
        ASSERT_NE(nullptr, m_Device);
        // NewComputeShader tags its variant with level 3, so the context has to offer the same
        // level.
        ASSERT_EQ(3, m_Device->GetContextLevel());
        // Draws give their vertices in clip space; the view-projection follows the view.
        m_Device->SetProjectionMatrix(Matrix4x4f::identity);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        RegisterShaderPropertyLookup();
        InitializePassApplication();
        SetCommandBufferReadbackInvoker(&RecordDelivery);
        s_Delivered.clear();
        m_Buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    }
    // Undoes SetUp with the device last: the command buffer, pending readbacks, render buffers and
    // objects go while the GL context still exists, and the objects go before their classes are
    // cleaned up.
    void TearDown() override
    {
        // Still null when an ASSERT in SetUp failed before the buffer was made.
        if (m_Buffer != nullptr)
            m_Buffer->Release();
        SetCommandBufferReadbackInvoker(nullptr);
        CleanupAsyncReadbackManager();
        CleanupRenderBufferManager();
        DeleteAllObjects();
        CleanupPassApplication();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        m_GLES.Stop();
        m_Device = nullptr;
    }

    // Recording alone draws nothing; this plays the whole buffer inside one frame. It does not
    // empty the buffer, so a second call would repeat the commands.
    void Run()
    {
        m_Device->BeginFrame();
        ExecuteCommandBuffer(*m_Buffer, m_Context, 0, nullptr, kQueueGraphics, nullptr);
        m_Device->EndFrame();
    }
    // Hands over the payload as sizeof(T) raw bytes. Nothing checks that T belongs to the id, so a
    // wrong pair compiles and would be decoded with the wrong layout.
    template <typename T> void Add(int32_t id, const T& payload) { m_Buffer->AddCommand(id, &payload, sizeof(T)); }
    // Registers the texture with the buffer and returns the index that commands such as
    // kSetRenderTargets carry in place of an instance ID. GenerateMips and ResolveAA take the
    // instance ID itself.
    int32_t TargetIndex(RenderTexture& texture) { return m_Buffer->AddRenderTargetID(texture.GetInstanceID()); }
    int32_t TextureIndex(Texture& texture) { return m_Buffer->AddTextureID(texture.GetInstanceID()); }
    // A target and a viewport over all of it.
    void SetTarget(RenderTexture& texture)
    {
        RenderTargetIdentifier target;
        target.instanceID = texture.GetInstanceID();
        m_Buffer->AddSetRenderTarget(target, 0, 0, 0, 0);
        Add(kViewport, RectCommand{0, 0, texture.GetDesc().width, texture.GetDesc().height});
    }
    void Clear(const ColorRGBAf& color) { m_Buffer->AddClearRenderTarget(7, color, 0, 1.0f); }

    // Makes a square target and creates it at once, since size, samples and mips must be set
    // before Create.
    static RenderTexture& NewTarget(int32_t size, int32_t samples = 1, bool mips = false)
    {
        RenderTexture& texture = static_cast<RenderTexture&>(*Produce(
            RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
        texture.ResetFields();
        texture.SetWidth(size);
        texture.SetHeight(size);
        texture.SetAntiAliasing(samples);
        texture.SetMipMap(mips);
        // Mip 1 must get its content from the GenerateMips command alone, not as a side effect of
        // rendering.
        texture.SetAutoGenerateMips(false);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(texture.Create());
        return texture;
    }
    // Texel (x, y) = (32x, 32y, 0, 255), or one colour throughout.
    static Texture2D& NewGradientTexture(int32_t size) { return NewTexture(size, nullptr); }
    static Texture2D& NewTexture(int32_t size, const ColorRGBA32* solid)
    {
        Texture2D& texture = static_cast<Texture2D&>(
            *Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
        texture.ResetFields();
        texture.InitTexture(size, size, kTexFormatRGBA32);
        std::vector<ColorRGBA32> texels;
        // Rows run in the outer loop, so texel (x, y) lands at y * size + x. The gradient stays
        // distinct up to size 8, where the last value is 32 * 7 = 224; at x = 8 the byte would
        // wrap to 0.
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                texels.push_back(solid != nullptr ? *solid : ColorRGBA32(uint8_t(32 * x), uint8_t(32 * y), 0, 255));
        texture.SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture.Apply(false, false);
        return texture;
    }
    static Mesh& NewScreenQuad()
    {
        Mesh& mesh = static_cast<Mesh&>(
            *Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault));
        mesh.ResetFields();
        // With identity object, view and projection matrices these are clip-space corners, so the
        // quad covers the whole viewport. The two triangles share the diagonal from corner 0 to
        // corner 2.
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        mesh.SetVertices(positions, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        return mesh;
    }
    // The loader ignores the file name it is asked for and answers with the same source, so the
    // vertex and fragment entries of the JSON both get this text.
    static Shader& NewGLSLShader(const char* json, const char* glsl)
    {
        return NewStoredShader(json,
                               [glsl](const std::string&, std::vector<uint8_t>& bytes)
                               {
                                   // The length comes from strlen, so the terminating zero is not
                                   // part of the source.
                                   bytes.assign(glsl, glsl + std::strlen(glsl));
                                   return true;
                               });
    }
    // Builds by hand what loading would otherwise fill in: one variant holding one kernel, which
    // the dispatch commands address as kernel 0.
    static ComputeShader& NewComputeShader(const char* code)
    {
        ComputeShader& shader = static_cast<ComputeShader&>(*Produce(
            ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
        shader.ResetFields();
        shader.SetName("Scale");
        ComputeShaderVariant variant;
        // Renderer and level name the kind of device SetUp starts.
        variant.targetRenderer = kGfxRendererOpenGLES3x;
        variant.targetLevel = 3;
        ComputeShaderKernel kernel;
        kernel.name = FastPropertyName("CSMain");
        const uint8_t* text = reinterpret_cast<const uint8_t*>(code);
        kernel.code.assign(text, text + std::strlen(code));
        variant.kernels.push_back(kernel);
        shader.GetVariants().push_back(variant);
        // Comes last so that waking the shader finds the variant and its kernel already in place;
        // the tests check the kernel count right after.
        shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return shader;
    }

    // Reads one texel of the given mip by making that mip the active target. The active target is
    // cleared again afterwards, so the next run does not start on it.
    RGBA Pixel(RenderTexture& texture, int32_t mip, int32_t x, int32_t y)
    {
        RenderTexture::SetActive(&texture, mip);
        RGBA pixel(4, 0);
        // Wraps the vector's own four bytes as a 1 x 1 image with a row of 4 bytes, so the
        // readback writes straight into the result.
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel.data());
        EXPECT_TRUE(m_Device->ReadbackImage(image, x, y, 1, 1, 0, 0));
        RenderTexture::SetActive(nullptr);
        return pixel;
    }

    static constexpr int kSize = 64;
    GfxDeviceGLES* m_Device = nullptr;
    RenderingCommandBuffer* m_Buffer = nullptr;
    ShaderPassContext m_Context;

private:
    GLESTestDevice m_GLES;
};

const ColorRGBAf kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kBlack(0, 0, 0, 1), kWhite(1, 1, 1, 1);

// One pixel a row expects after its run: which of the row's targets, the mip, the place, the bytes.
struct Probe
{
    int target;
    int32_t mip, x, y;
    RGBA expected;
};
} // namespace

TEST_F(CommandBufferGLESTest, EachCommandLeavesItsPixels)
{
    // The recorder fills both the command buffer and the list of targets; after the run each probe
    // picks its target from that list by index.
    struct Row
    {
        const char* name;
        std::function<void(CommandBufferGLESTest&, std::vector<RenderTexture*>&)> record;
        std::vector<Probe> probes;
    };
    const Row rows[] = {
        {"SetGlobalTexture then DrawMesh samples it",
         [](CommandBufferGLESTest& t, std::vector<RenderTexture*>& targets)
         {
             targets = {&NewTarget(8)};
             const ColorRGBA32 color(10, 200, 30, 255);
             Texture2D& texture = NewTexture(2, &color);
             const GlobalTextureCommand global = {
                 FastPropertyName("_GlobalTex").index, t.TextureIndex(texture), {-1, -1}};
             t.Add(kGlobalTexture, global);
             t.SetTarget(*targets[0]);
             // Black differs from the texture's colour, so a draw that did not happen shows up as
             // a black pixel.
             t.Clear(kBlack);
             Material& material = *Material::CreateMaterial(&NewGLSLShader(kSampleGlobalJson, kSampleGlobalGLSL), 0);
             t.m_Buffer->AddDrawMesh(Matrix4x4f::identity, &NewScreenQuad(), &material, 0, -1, nullptr);
         },
         {{0, 0, 4, 4, {10, 200, 30, 255}}}},
        {"CopyTexture of a 4 x 4 region",
         [](CommandBufferGLESTest& t, std::vector<RenderTexture*>& targets)
         {
             targets = {&NewTarget(8)};
             t.SetTarget(*targets[0]);
             // The gradient has no blue at all, so texels the copy leaves alone are easy to tell
             // from copied ones.
             t.Clear(kBlue);
             CopyTextureCommand copy = {};
             copy.sourceIndex = t.TextureIndex(NewGradientTexture(8));
             copy.source = {-1, -1};
             // Source texels 2 to 5 go to destination texels 1 to 4 on both axes. Destination (1,
             // 1) takes source (2, 2) = (64, 64, 0), and (4, 4) takes (5, 5) = (160, 160, 0). The
             // probes at (0, 0) and (5, 5) lie just outside and stay blue.
             copy.sourceX = copy.sourceY = 2;
             copy.width = copy.height = 4;
             copy.destinationIndex = t.TextureIndex(*targets[0]);
             copy.destination = {-1, -1};
             copy.destinationX = copy.destinationY = 1;
             copy.mode = kCopyTextureRegion;
             t.Add(kCopyTexture, copy);
         },
         {{0, 0, 1, 1, {64, 64, 0, 255}},
          {0, 0, 4, 4, {160, 160, 0, 255}},
          {0, 0, 0, 0, {0, 0, 255, 255}},
          {0, 0, 5, 5, {0, 0, 255, 255}}}},
        {"SetRenderTargets with two colours writes both",
         [](CommandBufferGLESTest& t, std::vector<RenderTexture*>& targets)
         {
             targets = {&NewTarget(8), &NewTarget(8)};
             // Both targets are red beforehand, so green in each of them can only come from the
             // single clear after they are bound together.
             for (RenderTexture* target : targets)
             {
                 t.SetTarget(*target);
                 t.Clear(kRed);
             }
             SetRenderTargetsCommand both = {};
             both.colorCount = 2;
             for (int i = 0; i < 2; ++i)
             {
                 both.colorIndices[i] = t.TargetIndex(*targets[i]);
                 both.colorNames[i] = -1;
             }
             // The depth comes from the first colour target, so no third texture is needed.
             both.depthIndex = both.colorIndices[0];
             both.depth = {0, -1};
             t.Add(kSetRenderTargets, both);
             t.Clear(kGreen);
         },
         {{0, 0, 3, 3, {0, 255, 0, 255}}, {1, 0, 3, 3, {0, 255, 0, 255}}}},
        {"GenerateMips averages mip 0 into mip 1",
         [](CommandBufferGLESTest& t, std::vector<RenderTexture*>& targets)
         {
             targets = {&NewTarget(2, 1, true)};
             t.SetTarget(*targets[0]);
             t.Clear(kBlack);
             // The scissor covers column 0 in both rows, so the white clear leaves column 1 black.
             // Mip 1 is a single texel, the mean of two white and two black ones: 510 / 4 = 127.5,
             // expected as 128 with a tolerance of 1.
             t.Add(kScissorOn, RectCommand{0, 0, 1, 2});
             t.Clear(kWhite);
             // Turned off again so that the scissor does not clip what runs later.
             t.m_Buffer->AddCommand(kScissorOff, nullptr, 0);
             const int32_t id = targets[0]->GetInstanceID();
             t.Add(kGenerateMips, id);
         },
         {{0, 0, 0, 0, {255, 255, 255, 255}}, {0, 0, 1, 1, {0, 0, 0, 255}}, {0, 1, 0, 0, {128, 128, 128, 255}}}},
        {"ResolveAA of a 4-sample target",
         [](CommandBufferGLESTest& t, std::vector<RenderTexture*>& targets)
         {
             // Target 0 is the single-sample destination and starts red; target 1 has four samples
             // and is cleared green. Green in target 0 therefore means that the resolve took
             // place.
             targets = {&NewTarget(8), &NewTarget(8, 4)};
             t.SetTarget(*targets[0]);
             t.Clear(kRed);
             t.SetTarget(*targets[1]);
             t.Clear(kGreen);
             t.Add(kResolveAA, ResolveAACommand{targets[1]->GetInstanceID(), targets[0]->GetInstanceID()});
         },
         {{0, 0, 2, 2, {0, 255, 0, 255}}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one buffer, and without this each run would replay the commands of the
        // rows before it.
        m_Buffer->ClearCommands();
        std::vector<RenderTexture*> targets;
        row.record(*this, targets);
        Run();
        for (const Probe& probe : row.probes)
        {
            const RGBA pixel = Pixel(*targets[probe.target], probe.mip, probe.x, probe.y);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(probe.expected[c], pixel[c], 1) << "target " << probe.target << " mip " << probe.mip
                                                            << " at " << probe.x << "," << probe.y << " channel " << c;
        }
        // Asked after each row, so that a GL error is reported under the name of the row that
        // raised it.
        EXPECT_EQ(GLenum(GL_NO_ERROR), m_Device->GetApi().gl.glGetError());
    }
}

TEST_F(CommandBufferGLESTest, ComputeDispatchWritesTheBufferWhoseBytesReachTheReadbackCallback)
{
    // A device without compute support fails the test here instead of skipping it.
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapCompute);
    ComputeShader& shader = NewComputeShader(kScaleKernel);
    ASSERT_EQ(1, shader.GetKernelCount());
    ComputeBuffer result(4, sizeof(float), 0);
    ASSERT_TRUE(result.HasDeviceBuffer());
    // None of the expected results is -1, so an element the kernel did not write stands out.
    const float cleared[4] = {-1, -1, -1, -1};
    result.SetData(*m_Device, cleared, sizeof(cleared), 0);

    // The value's bytes follow directly behind the command head and travel in the same payload; 16
    // is the size of the four floats.
    struct ValueParam
    {
        ComputeValueParamCommand head;
        float value[4];
    } scale = {{shader.GetInstanceID(), FastPropertyName("_Scale").index, 16}, {3, 0, 0, 0}};
    Add(kComputeValueParam, scale);
    Add(kComputeBufferParam,
        ComputeBufferParamCommand{shader.GetInstanceID(), 0, FastPropertyName("Result").index, result.GetBufferID()});
    // One group is enough: the kernel's local size of 4 covers the four elements.
    Add(kComputeDispatch, ComputeDispatchCommand{shader.GetInstanceID(), 0, {1, 1, 1}, 0, 0});
    // Only its address is used, as the delegate, and RecordDelivery does not look at it.
    int delegate = 0;
    // The command holds a plain pointer to the buffer, so result has to live until Run has
    // returned.
    Add(kReadbackBuffer, ReadbackBufferCommand{&result, 16, 0, reinterpret_cast<ScriptingObjectPtr>(&delegate)});
    Run();

    ASSERT_EQ(1u, s_Delivered.size());
    EXPECT_EQ(0, s_Delivered[0].status);
    std::vector<float> values(4, 0.0f);
    // Has to stop the test on a mismatch, because the memcpy below takes its length from the
    // delivered bytes and values has room for 16.
    ASSERT_EQ(sizeof(float) * values.size(), s_Delivered[0].bytes.size());
    std::memcpy(values.data(), s_Delivered[0].bytes.data(), s_Delivered[0].bytes.size());
    // With a scale of 3 the elements are 3 * i + 1 for i from 0 to 3. Floats hold these small
    // whole numbers exactly, so no tolerance is needed.
    EXPECT_EQ((std::vector<float>{1, 4, 7, 10}), values);
    result.ReleaseBuffer();
}

TEST_F(CommandBufferGLESTest, ComputeTextureParamBindsTheTargetAtMipZeroWhenTheMipIsOutOfRange)
{
    ComputeShader& shader = NewComputeShader(LoadShaderFixture("FillImage.glsl").c_str());
    ASSERT_EQ(1, shader.GetKernelCount());
    // Made by hand because NewTarget has already created its texture when it returns, while the
    // random-write flag must be in the description before Create.
    RenderTexture& target = static_cast<RenderTexture&>(
        *Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    target.ResetFields();
    RenderTextureDesc desc = target.GetDesc();
    desc.width = desc.height = 4;
    desc.flags |= kRTCreationEnableRandomWrite;
    target.SetRenderTextureDesc(desc);
    ASSERT_TRUE(target.Create());

    ComputeTextureParamCommand bind = {};
    bind.shaderID = shader.GetInstanceID();
    bind.nameID = FastPropertyName("_Result").index;
    bind.textureID = target.GetInstanceID();
    bind.identifier = {0, -1};
    // The target has one mip, so 3 is out of range. The command is still expected to bind mip 0
    // and log a message, not drop the binding.
    bind.mipLevel = 3;
    Add(kComputeTextureParam, bind);
    struct ValueParam
    {
        ComputeValueParamCommand head;
        float value[4];
    } value = {{shader.GetInstanceID(), FastPropertyName("_Value").index, 16}, {0, 1, 0, 1}};
    Add(kComputeValueParam, value);
    Add(kComputeDispatch, ComputeDispatchCommand{shader.GetInstanceID(), 0, {4, 4, 1}, 0, 0});
    // Started just before the run, after the setup, so the count covers what is logged from here
    // on.
    CapturedOutput output;
    Run();

    EXPECT_EQ(1,
              output.CountMessages("Attempting to bind MIP 3 of Texture ID " + std::to_string(target.GetTextureID()) +
                                   " as an UAV, but the texture only has 1 MIP levels!"));
    // The far corner of the 4 x 4 target holds _Value (0, 1, 0, 1) as bytes, which shows that the
    // dispatch wrote to mip 0 despite the message.
    EXPECT_EQ((RGBA{0, 255, 0, 255}), Pixel(target, 0, 3, 3));
}
