#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinPoseBuffer.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
// The shell's API code 4 asks for OpenGL ES 3.1: compute, images and storage buffers.
int32_t SelectLevel3()
{
    return 4;
}

Matrix4x4f Translation(float x, float y, float z)
{
    return Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

class GfxDeviceGLESLevel3Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLESContext_InitMain()) << "no GL context";
        ResetGraphicsCaps();
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectLevel3;
        RegisterGfxDeviceGLES();
        SetShaderPropertyLookup(&lookup);
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        ASSERT_EQ(3, device->GetContextLevel());
        ASSERT_TRUE(device->CreateOffscreenBackBuffer(16, 16));
    }
    void TearDown() override
    {
        program.reset();
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        if (device != nullptr)
            VZ_DELETE(device, kMemGfxDevice);
        SetShaderPropertyLookup(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        ResetGraphicsCaps();
    }
    GfxBuffer* MakeBuffer(const void* data, uint32_t size, uint32_t stride)
    {
        GfxBufferDesc desc;
        desc.size = size;
        desc.stride = stride;
        desc.target = BufferGLES::kTargetVertex;
        GfxBuffer* buffer = device->CreateBuffer(desc);
        device->InitBuffer(buffer, data);
        buffers.push_back(buffer);
        return buffer;
    }
    // The solid-colour program with its block bound, and a triangle to draw with it.
    void BindSolidColor()
    {
        const std::string text = LoadShaderFixture("SolidColor.glsl");
        output.shaderName = &programName;
        program.reset(
            CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), output));
        ASSERT_TRUE(program->IsSupported());
        FakePropertySheet sheet;
        sheet.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {{1.0f, 1.0f, 1.0f, 1.0f}, 1};
        WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
        device->SetShadersThreadable(programs, parameters, data);
        const float positions[9] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
        vertices = MakeBuffer(positions, sizeof(positions), 12);
        VertexChannelsInfo layout = {};
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->CreateVertexDeclaration(layout);
    }
    void Draw()
    {
        const VertexStreamSource stream = {vertices, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        device->DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    }

    FakeShaderPropertyLookup lookup;
    GfxDeviceGLES* device = nullptr;
    std::unique_ptr<GlslGpuProgramGLES> program;
    // The parameter description lives in the output as long as the program is bound.
    core::string programName = "SolidColor";
    CreateGpuProgramOutput output;
    dynamic_array<uint8_t> block{kMemTempAlloc};
    std::vector<GfxBuffer*> buffers;
    GfxBuffer* vertices = nullptr;
    VertexDeclaration* declaration = nullptr;

private:
    GfxDeviceStartupHooks m_SavedHooks;
};

TEST_F(GfxDeviceGLESLevel3Test, DispatchWritingATextureThenADrawSamplingItIssuesOneTextureFetchBarrier)
{
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapCompute);
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapRandomWrite);
    const TextureID id = device->CreateTextureID();
    RenderSurfaceBase* target = device->CreateRenderColorSurface(id, 4, 4, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    const std::string source = LoadShaderFixture("FillImage.glsl");
    ComputeProgramHandle fill;
    device->CreateComputeProgram(fill, "FillImage", reinterpret_cast<const uint8_t*>(source.data()),
                                 uint32_t(source.size()));
    ASSERT_NE(nullptr, fill.object);
    const ComputeProgramGLES& compute = *static_cast<ComputeProgramGLES*>(fill.object);
    EXPECT_EQ(1, compute.threadGroupSize[0]);

    ComputeUniformGLES value;
    value.location = device->GetApi().gl.glGetUniformLocation(compute.name, "_Value");
    value.rows = 4;
    const float five[5] = {0.0f, 1.0f, 0.0f, 1.0f, 9.0f};
    {
        CapturedOutput output;
        EXPECT_TRUE(device->SetComputeUniform(fill, value, sizeof(five), five));
        EXPECT_FALSE(device->SetComputeUniform(fill, value, 3 * sizeof(float), five));
        EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were "
                                          "expected. The excess data is being discarded."));
        EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 3 elements whereas 4 were "
                                          "expected. Could not set uniform."));
    }
    ASSERT_TRUE(device->BindImageTextureGLES(id, 0, 0));
    device->DispatchComputeProgram(fill, 4, 4, 1);

    BindSolidColor();
    const GfxTextureBinding sampled = {0, 0, 0, id.m_ID};
    {
        GLCallCounter counter(device->GetApi());
        device->SetTextures(kShaderFragment, 1, &sampled);
        Draw();
        EXPECT_EQ(1, counter.Count(glcount::k_glMemoryBarrier));
        EXPECT_EQ(0u, device->GetBarriers().pending & 0x8u);
        counter.Reset();
        device->SetTextures(kShaderFragment, 1, &sampled);
        Draw();
        EXPECT_EQ(0, counter.Count(glcount::k_glMemoryBarrier));
    }

    // What the dispatch wrote is what the texture holds.
    RenderTargetsDesc setup;
    setup.color[0] = target;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, pixels.data()));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(pixels.end() - 4, pixels.end()));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());

    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyComputeProgram(fill);
    EXPECT_EQ(nullptr, fill.object);
    device->DestroyRenderSurface(target);
    device->DestroyGpuProgram(program.release());
}

TEST_F(GfxDeviceGLESLevel3Test, HiddenCounterOffsetsPastTheCounterBufferAreRefused)
{
    const uint32_t zeros[4] = {};
    GfxBufferDesc desc;
    desc.size = sizeof(zeros);
    desc.stride = 4;
    desc.target = 64; // append buffer: it has a hidden counter
    GfxBuffer* append = device->CreateBuffer(desc);
    device->InitBuffer(append, zeros);
    buffers.push_back(append);
    CapturedOutput output;
    for (int64_t offset : {int64_t(1024), int64_t(4096), int64_t(-4)})
        EXPECT_FALSE(device->BindHiddenCounter(append, offset, 0)) << offset;
    EXPECT_EQ(3u, output.messages.size());
    EXPECT_TRUE(device->BindHiddenCounter(append, 1020, 0));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

TEST_F(GfxDeviceGLESLevel3Test, ComputeBufferDataRoundTripsAndOversizedWritesAreRefused)
{
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    GfxBuffer* buffer = MakeBuffer(nullptr, sizeof(values), 4);
    device->SetComputeBufferData(buffer, sizeof(values), 0, values);
    const float late[2] = {7.0f, 8.0f};
    device->SetComputeBufferData(buffer, sizeof(late), 12, late); // would run 4 bytes past the end
    float back[4] = {};
    device->GetComputeBufferData(buffer, sizeof(back), 0, back);
    EXPECT_EQ(0, std::memcmp(values, back, sizeof(values)));
}

TEST_F(GfxDeviceGLESLevel3Test, NineBonesRoundToSixteenWithTheUniformMethod)
{
    TransformFeedbackSkinPoseBuffer* pose = device->CreateSkinPoseBufferGLES();
    ASSERT_NE(nullptr, pose);
    std::vector<Matrix4x4f> identity(9, Translation(0, 0, 0));
    device->UpdateSkinPoseBufferGLES(*pose, identity.data(), 9);
    EXPECT_EQ(16u, pose->GetBoneCount());
    ASSERT_NE(nullptr, pose->GetMethod());
    EXPECT_EQ(TFMethod::kUniforms, pose->GetMethod()->GetKind());
    device->DeleteSkinPoseBufferGLES(pose);
}

// The fixture mesh: three vertices of position (3 floats), tangent (4 floats) and one bone index.
struct SkinVertex
{
    float position[3];
    float tangent[4];
    float bone;
};
const SkinVertex kSkinFixture[3] = {
    {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, -1.0f}, 0.0f},
    {{0.0f, 2.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
};

TEST_F(GfxDeviceGLESLevel3Test, TransformFeedbackSkinningWritesSkinnedPositionsAndTangents)
{
    struct Case
    {
        const char* name;
        Matrix4x4f bones[2];
        uint32_t flags;
    };
    const Case cases[] = {
        {"identity, positions only", {Translation(0, 0, 0), Translation(0, 0, 0)}, kSkinCapturePosition},
        {"two bones with tangents", {Translation(1, 2, 3), Translation(10, 0, 0)},
         kSkinCapturePosition | kSkinHasTangent},
    };
    GfxBuffer* source = MakeBuffer(kSkinFixture, sizeof(kSkinFixture), sizeof(SkinVertex));
    VertexChannelsInfo layout = {};
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[2] = {0, 12, 0, 4};
    layout.channels[5] = {0, 28, 0, 1};
    for (const Case& test : cases)
    {
        TransformFeedbackSkinPoseBuffer* pose = device->CreateSkinPoseBufferGLES();
        ASSERT_NE(nullptr, pose);
        device->UpdateSkinPoseBufferGLES(*pose, test.bones, 2);
        const bool tangents = (test.flags & kSkinHasTangent) != 0;
        const uint32_t floats = tangents ? 7 : 3;
        std::vector<float> zeros(3 * floats, -99.0f);
        GfxBuffer* destination = MakeBuffer(zeros.data(), uint32_t(zeros.size() * sizeof(float)), floats * 4);
        const SkinStreamGLES stream = {source, sizeof(SkinVertex)};
        device->SkinOnGPUGLES(&stream, 1, *pose, destination, 3, 1, layout, test.flags, true);
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.name;
        std::vector<float> out(zeros.size(), 0.0f);
        device->GetComputeBufferData(destination, uint32_t(out.size() * sizeof(float)), 0, out.data());
        for (int v = 0; v < 3; ++v)
        {
            const float* translation = &test.bones[int(kSkinFixture[v].bone)].m_Data[12];
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(kSkinFixture[v].position[c] + translation[c], out[v * floats + c])
                    << test.name << " vertex " << v;
            if (!tangents)
                continue;
            for (int c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(kSkinFixture[v].tangent[c], out[v * floats + 3 + c]) << test.name << " vertex " << v;
        }
        device->DeleteSkinPoseBufferGLES(pose);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

TEST(TransformFeedbackSkinningText, InputsCarryTheLocationsTheyAreBoundTo)
{
    const std::string text = MakeSkinningVertexText(8, 0, 1, kSkinCapturePosition | kSkinHasNormal | kSkinHasTangent,
                                                    true);
    EXPECT_NE(std::string::npos, text.find("layout(location=0) in vec3 in_vertex;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=1) in vec3 in_normal;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=2) in highp float in_boneIndices;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=3) in vec4 in_tangent;"));
    EXPECT_NE(std::string::npos, text.find("const int max_bone_count = 8;"));
}
TEST_F(GfxDeviceGLESLevel3Test, IndirectDrawTakesItsCountsFromTheArgumentsBuffer)
{
    BindSolidColor();
    device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // A missing arguments buffer draws nothing and issues no GL call.
    {
        GLCallCounter counter(device->GetApi());
        device->DrawNullGeometryIndirect(kPrimitiveTriangles, nullptr, 0);
        const VertexStreamSource stream = {vertices, 12};
        device->DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, nullptr, 0);
        EXPECT_EQ(0, counter.Total());
    }
    // count, instances, first vertex, base instance; placed after 16 unused bytes.
    const uint32_t arguments[8] = {0, 0, 0, 0, 3, 1, 0, 0};
    GfxBuffer* indirect = MakeBuffer(arguments, sizeof(arguments), 4);
    const VertexStreamSource stream = {vertices, 12};
    device->DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, indirect, 16);
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, pixels.data()));
    const size_t centre = (8 * 16 + 8) * 4;
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}),
              std::vector<uint8_t>(pixels.begin() + centre, pixels.begin() + centre + 4));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}
TEST_F(GfxDeviceGLESLevel3Test, DefaultVertexBuffersGrowAndHoldTheirDefaults)
{
    GfxBuffer* white = device->GetDefaultVertexBuffer(0, 4);
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(white, device->GetDefaultVertexBuffer(0, 2));
    GfxBuffer* grown = device->GetDefaultVertexBuffer(0, 100);
    ASSERT_NE(nullptr, grown);
    // Meshes bind the colour stream with a 16-byte stride, so every vertex must have 16 bytes behind it.
    EXPECT_EQ(16u, grown->GetDesc().stride);
    ASSERT_LE(1600u, grown->GetDesc().size);
    std::vector<uint8_t> vertices(1600, 0);
    device->GetComputeBufferData(grown, 1600, 0, vertices.data());
    for (size_t v = 0; v < 100; ++v)
        EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}),
                  std::vector<uint8_t>(vertices.begin() + v * 16 + 8, vertices.begin() + v * 16 + 12))
            << v;
    GfxBuffer* normals = device->GetDefaultVertexBuffer(1, 3);
    ASSERT_NE(nullptr, normals);
    EXPECT_EQ(28u, normals->GetDesc().stride);
    EXPECT_EQ(nullptr, device->GetDefaultVertexBuffer(2, 3));
    EXPECT_NE(nullptr, device->GetFrameTimingManager());
}
} // namespace
