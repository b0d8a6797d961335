#include <memory>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
int32_t SelectOpenGLES3()
{
    return 3;
}

class GfxDeviceGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLESContext_InitMain()) << "no GL context";
        ResetGraphicsCaps();
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
    }
    void TearDown() override
    {
        program.reset();
        if (device != nullptr)
            VZ_DELETE(device, kMemGfxDevice);
        device = nullptr;
        SetShaderPropertyLookup(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        ResetGraphicsCaps();
        // The parsed arguments are kept by pointer.
        static const char* const args[] = {"test"};
        ParseCommandLine(1, args);
    }

    void Create()
    {
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        ASSERT_TRUE(device->CreateOffscreenBackBuffer(kSize, kSize));
    }
    // The back buffer into an image one column wider, at x 1, so that rows land by the image's pitch.
    std::vector<uint8_t> Capture()
    {
        std::vector<uint8_t> pixels(size_t(kSize + 1) * kSize * 4, 0);
        ImageReference image(kSize + 1, kSize, (kSize + 1) * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 1, 0));
        return pixels;
    }
    static std::vector<uint8_t> Pixel(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t at = (size_t(y) * (kSize + 1) + x + 1) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    }
    GLint BoundDrawFramebuffer()
    {
        GLint name = -1;
        device->GetApi().gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    static constexpr int kSize = 64;
    GfxDeviceGLES* device = nullptr;
    std::unique_ptr<GlslGpuProgramGLES> program;

private:
    GfxDeviceStartupHooks m_SavedHooks;
};

TEST_F(GfxDeviceGLESTest, CreationNamesTheContextLevelAndHandleAndSetsTheRenderer)
{
    struct Case
    {
        bool forceClamped;
        const char* levelName;
    };
    for (const Case& test : {Case{false, " <OpenGL ES 3.0>"}, Case{true, " <OpenGL ES 3.0 (no extensions)>"}})
    {
        static const char* const clamped[] = {"test", "-force-clamped"};
        ParseCommandLine(test.forceClamped ? 2 : 1, clamped);
        ResetGraphicsCaps();
        CapturedOutput output;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(kGfxRendererOpenGLES3x, device->GetRenderer());
        EXPECT_EQ(2, device->GetContextLevel());
        const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
        // The handle is the whole pointer-sized value of the thread's context, in decimal.
        const std::string expected = "OPENGL LOG: Creating OpenGL ES " + std::to_string(caps.majorVersion) + "." +
                                     std::to_string(caps.minorVersion) + " graphics device ; Context level " +
                                     test.levelName + " ; Context handle " +
                                     std::to_string(uint64_t(reinterpret_cast<uintptr_t>(GLESContext_GetCurrent()))) +
                                     "\n";
        EXPECT_NE(output.console.end(), std::find(output.console.begin(), output.console.end(), expected)) << expected;
        VZ_DELETE(device, kMemGfxDevice);
        device = nullptr;
    }
}

TEST_F(GfxDeviceGLESTest, RepeatedSetupIsFreeAndDestroyingTheActiveTargetFallsBackToTheBackBuffer)
{
    Create();
    RenderSurfaceBase* color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(TextureID(0), 16, 16, 1, kSurfaceDim2D, 1, 0);
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->Clear(7, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    const GLESObjectPair target = device->GetApi().GetFramebuffer(0);
    ASSERT_EQ(GL_FRAMEBUFFER_COMPLETE, device->GetApi().gl.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
    ASSERT_NE(device->GetFramebuffer().GetDefaultFramebuffer(), target);
    {
        GLCallCounter counter(device->GetApi());
        device->SetRenderTargets(setup);
        EXPECT_EQ(0, counter.Total());
    }

    CapturedOutput output;
    device->DestroyRenderSurface(color);
    EXPECT_EQ(
        1, output.CountMessages("RenderTexture warning: Destroying active render texture. Switching to main context."));
    const GLESObjectPair backBuffer = device->GetFramebuffer().GetDefaultFramebuffer();
    EXPECT_EQ(backBuffer, device->GetApi().GetFramebuffer(0));
    EXPECT_EQ(GLint(backBuffer.name), BoundDrawFramebuffer());
    EXPECT_EQ(device->GetBackBufferColorSurface()->width, device->GetActiveRenderColorSurface(0)->width);
    device->DestroyRenderSurface(depth);
}

TEST_F(GfxDeviceGLESTest, MainContextStaysTheFirstRecordAcrossSwitches)
{
    Create();
    GLESContextRegistry& contexts = *device->GetContexts();
    GLESRegisteredContext* main = contexts.GetMain();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(kMainGLContextHandle, main->handle);
    EXPECT_EQ(main, contexts.GetCurrent());

    const GLESContextHandle other = 0x1234;
    device->SetActiveContext(other);
    EXPECT_EQ(2u, contexts.GetCount());
    ASSERT_NE(main, contexts.GetCurrent());
    EXPECT_EQ(other, contexts.GetCurrent()->handle);

    device->SetActiveContext(kMainGLContextHandle);
    EXPECT_EQ(main, contexts.GetCurrent());
    EXPECT_EQ(2u, contexts.GetCount());
    // Back on the main context its own back buffer is the target again.
    device->Clear(1, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    EXPECT_EQ(GLint(main->framebuffers.GetDefaultFramebuffer().name), BoundDrawFramebuffer());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(Capture(), 1, 1));
}

TEST_F(GfxDeviceGLESTest, FramebufferOfASurfaceDestroyedElsewhereGoesWhenItsContextReturns)
{
    Create();
    const auto isFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFERPROC>(LookUpGLFunction("glIsFramebuffer"));
    RenderSurfaceBase* color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->Clear(1, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    const GLESObjectPair target = device->GetApi().GetFramebuffer(0);
    GLESRegisteredContext* main = device->GetContexts()->GetMain();
    const size_t cached = main->framebuffers.GetCachedFramebufferCount();

    device->SetActiveContext(0x1234);
    CapturedOutput output;
    device->DestroyRenderSurface(color);
    // Not this context's target, and the main context's objects are not touched from here.
    EXPECT_TRUE(output.messages.empty());
    EXPECT_EQ(cached, main->framebuffers.GetCachedFramebufferCount());
    EXPECT_EQ(GL_TRUE, isFramebuffer(target.name));

    device->SetActiveContext(kMainGLContextHandle);
    EXPECT_EQ(cached - 1, main->framebuffers.GetCachedFramebufferCount());
    EXPECT_EQ(GL_FALSE, isFramebuffer(target.name));
    EXPECT_EQ(GLint(main->framebuffers.GetDefaultFramebuffer().name), BoundDrawFramebuffer());
}

class GfxDeviceGLESDrawTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();
        SetShaderPropertyLookup(&lookup);
        Create();
        const float positions[9] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
        GfxBufferDesc desc;
        desc.size = sizeof(positions);
        desc.stride = 12;
        desc.target = BufferGLES::kTargetVertex;
        vertices = device->CreateBuffer(desc);
        device->InitBuffer(vertices, positions);
        VertexChannelsInfo layout = {};
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->CreateVertexDeclaration(layout);

        const uint16_t order[4] = {0, 0, 1, 2};
        GfxBufferDesc indexDesc;
        indexDesc.size = sizeof(order);
        indexDesc.stride = 2;
        indexDesc.target = BufferGLES::kTargetIndex;
        indices = device->CreateBuffer(indexDesc);
        device->InitBuffer(indices, order);
    }
    void TearDown() override
    {
        if (device != nullptr)
        {
            device->DeleteBuffer(vertices);
            device->DeleteBuffer(indices);
        }
        GfxDeviceGLESTest::TearDown();
    }
    // Indexed draws start one index in, so a wrong byte offset or index size shows.
    void Draw(bool indexed = false)
    {
        const VertexStreamSource stream = {vertices, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        if (indexed)
        {
            range.firstIndexByte = 2;
            range.indexCount = 3;
        }
        device->DrawBuffers(indexed ? indices : nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    }

    FakeShaderPropertyLookup lookup;
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

TEST_F(GfxDeviceGLESDrawTest, DrawWithoutAnActiveProgramWarnsOnceAndIssuesNoGLCall)
{
    CapturedOutput output;
    GLCallCounter counter(device->GetApi());
    Draw();
    EXPECT_EQ(0, counter.Total());
    ASSERT_EQ(1u, output.messages.size());
    EXPECT_NE(std::string::npos, output.messages[0].find("no GPU program is active"));
}

TEST_F(GfxDeviceGLESDrawTest, ClearedBackBufferAndOneTriangleReadBack)
{
    const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1.0f);
    const std::vector<uint8_t> backgroundBytes = {51, 102, 153, 255};
    device->BeginFrame();
    device->Clear(7, background, 1.0f, 0);
    std::vector<uint8_t> pixels = Capture();
    EXPECT_EQ(backgroundBytes, Pixel(pixels, 0, 0));
    EXPECT_EQ(backgroundBytes, Pixel(pixels, kSize / 2, kSize / 2));

    const std::string text = LoadShaderFixture("SolidColor.glsl");
    ASSERT_FALSE(text.empty());
    core::string name = "SolidColor";
    CreateGpuProgramOutput output;
    output.shaderName = &name;
    program.reset(CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), output));
    ASSERT_TRUE(program->IsSupported());
    FakePropertySheet sheet;
    sheet.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {{1.0f, 0.0f, 0.0f, 1.0f}, 1};
    dynamic_array<uint8_t> block;
    WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
    const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
    const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
    device->SetShadersThreadable(programs, parameters, data);

    struct Case
    {
        bool indexed;
        // A sheet applied over the bound program before the draw; none keeps the block's colour.
        const float* recolour;
        std::vector<uint8_t> centre;
    };
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (const Case& test : {Case{false, nullptr, {255, 0, 0, 255}}, Case{true, nullptr, {255, 0, 0, 255}},
                             Case{false, green, {0, 255, 0, 255}}})
    {
        if (test.recolour != nullptr)
        {
            FakePropertySheet over;
            over.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {
                {test.recolour[0], test.recolour[1], test.recolour[2], test.recolour[3]}, 1};
            device->SetShaderPropertiesCopied(*over.Get());
        }
        device->Clear(7, background, 1.0f, 0);
        Draw(test.indexed);
        pixels = Capture();
        EXPECT_EQ(test.centre, Pixel(pixels, kSize / 2, kSize / 2)) << test.indexed;
        EXPECT_EQ(backgroundBytes, Pixel(pixels, 0, 0)) << test.indexed;
        EXPECT_EQ(backgroundBytes, Pixel(pixels, kSize - 1, kSize - 1)) << test.indexed;
    }
    device->EndFrame();
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}
} // namespace
