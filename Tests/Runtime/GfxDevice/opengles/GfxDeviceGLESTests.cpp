/*
 * Runs a live OpenGL ES device through its public calls and judges it by what GL itself reports,
 * by pixels read back and by the number of GL calls made. One fixture prepares the GL context, the
 * startup hooks and the capabilities, holds the device and undoes the process-wide state
 * afterwards; a second one builds on it with a triangle, its indices and a solid-colour program. A
 * test makes the device first, sets targets and state, clears or draws, and then compares. Tests
 * that bind GL objects directly bypass the device's cached state, and several reset that cache
 * before going on. Surfaces, buffers and programs have to go before the device does.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/VuruzFrameStats.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/DynamicBufferHandle.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceBridgeGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/SinglePassStereo.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
// Put into getSelectedRenderingAPI by SetUp, so creation takes the same API whatever the process
// was started with.
int32_t SelectOpenGLES3()
{
    return 3;
}

// Holds the device as a raw pointer that TearDown deletes if it is not null. A test that deletes
// the device itself must therefore set the pointer back to null, or it would be deleted twice.
class GfxDeviceGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs, so
        // TearDown has to cope with a device that was never made.
        ASSERT_TRUE(InitMainGLESTestContext()) << "no GL context";
        ResetGraphicsCaps();
        // The whole hook structure is copied before one member is overwritten, so that TearDown
        // can put it back in a single assignment.
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
    }
    void TearDown() override
    {
        // The program goes while the device and its context still exist. In tests that handed it
        // to DestroyGpuProgram with release(), the pointer is already null and this does nothing.
        program.reset();
        if (device != nullptr)
            VZ_DELETE(device, kMemGfxDevice);
        device = nullptr;
        // These pointers are process-wide. The lookup of the draw fixture is one of its members,
        // so the global must stop naming it before the fixture is destroyed.
        SetShaderPropertyLookup(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        // Device creation fills the shared capabilities, and some tests change them by hand;
        // without the reset the next test would start from those values.
        ResetGraphicsCaps();
        // The parsed arguments are kept by pointer.
        static const char* const args[] = {"test"};
        // One argument and no switches, which takes back the "-force-clamped" that the creation
        // test may have parsed last.
        ParseCommandLine(1, args);
    }

    // Gives the test a device whose back buffer is 64 x 64 and offscreen, the target Capture
    // reads.
    void Create()
    {
        // Takes the log output of creation for as long as Create runs, which keeps it apart from
        // messages a test goes on to check.
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        ASSERT_TRUE(device->CreateOffscreenBackBuffer(kSize, kSize));
    }
    // The back buffer into an image one column wider, at x 1, so that rows land by the image's pitch.
    std::vector<uint8_t> Capture()
    {
        // 65 x 64 x 4 = 16640 bytes, zeroed. The spare column 0 is outside the region that is read
        // back.
        std::vector<uint8_t> pixels(size_t(kSize + 1) * kSize * 4, 0);
        ImageReference image(kSize + 1, kSize, (kSize + 1) * 4, kTexFormatRGBA32, pixels.data());
        // Reads the 64 x 64 source region from (0, 0) and places it at x 1, y 0 of the image,
        // whose rows are 65 x 4 = 260 bytes apart.
        EXPECT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 1, 0));
        return pixels;
    }
    // Takes back-buffer coordinates and steps over the spare column. Pixel (1, 1) starts at (1 x
    // 65 + 1 + 1) x 4 = 268, and pixel (63, 63) at 16636, the last four bytes of the buffer.
    // Coordinates are not checked, so they must stay within 0 to 63.
    static std::vector<uint8_t> Pixel(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t at = (size_t(y) * (kSize + 1) + x + 1) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    }
    // On the main context, the device and the display's buffers as the shell makes them: a colour and a
    // depth-stencil renderbuffer of 32 x 24 (multisampled with samples above 1) on its framebuffer, each
    // under an engine surface.
    void CreateOnMainContextWithDisplay(int samples)
    {
        // Works on the main context and makes no offscreen back buffer; the display's surfaces
        // become the back buffer once a test passes them to AdoptShellBackBuffer.
        ASSERT_TRUE(GLESContext_InitMain());
        {
            CapturedOutput quiet;
            device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        }
        ASSERT_NE(nullptr, device);
        // The global now names the fixture's device, so a test using this helper has to clear it
        // with SetRealGfxDevice(nullptr) before it deletes the device.
        SetRealGfxDevice(device);
        ApiGLES& api = device->GetApi();
        api.gl.glGenRenderbuffers(2, renderbuffers);
        // Same order as renderbuffers: index 0 is the colour buffer, index 1 the depth-stencil
        // buffer. The attachments and the two surfaces below rely on it.
        const GLenum formats[2] = {GL_RGBA8, GL_DEPTH24_STENCIL8};
        for (int i = 0; i < 2; ++i)
        {
            api.gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
            // Both buffers take the same sample count, because GL calls a framebuffer with mixed
            // counts incomplete and the check below would fail.
            if (samples > 1)
                api.gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, formats[i], 32, 24);
            else
                api.gl.glRenderbufferStorage(GL_RENDERBUFFER, formats[i], 32, 24);
        }
        api.gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        api.gl.glGenFramebuffers(1, &framebuffer);
        api.gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                         renderbuffers[1]);
        ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), api.gl.glCheckFramebufferStatus(GL_FRAMEBUFFER));
        // One description serves both surfaces, so their size and sample count match the storage
        // allocated above.
        ShellSurfaceDescGLES desc;
        desc.width = 32;
        desc.height = 24;
        desc.samples = uint8_t(samples);
        // A null surface asks for a new one. The default TextureID means that the surface is
        // backed by the renderbuffer and not by a texture.
        displayColor = CreateOrUpdateRenderSurfaceGLES(api, nullptr, true, kSurfaceDim2D, TextureID(),
                                                       renderbuffers[0], GL_RGBA8, 0, desc);
        displayDepth = CreateOrUpdateRenderSurfaceGLES(api, nullptr, false, kSurfaceDim2D, TextureID(),
                                                       renderbuffers[1], GL_DEPTH24_STENCIL8, 0, desc);
    }
    // As the shell frees its display surfaces: the GL storage is its own, the storage count the device's.
    void FreeDisplaySurfaces()
    {
        for (RenderSurfaceBase* surface : {displayColor, displayDepth})
        {
            RenderSurfaceGLES& record = *AsGLES(surface);
            // The storage record is deleted and its pointer cleared before the surface goes back
            // to the device, so nothing refers to freed memory. The GL renderbuffers are not
            // deleted here.
            VZ_DELETE(record.m_SharedStorage, kMemGfxDevice);
            record.m_SharedStorage = nullptr;
            device->DeallocRenderSurface(surface);
        }
        // Both pointers are cleared together, as the surfaces they named were just given back.
        displayColor = displayDepth = nullptr;
    }
    // Asks GL and not the device's own record, so a cache that has lost step with GL shows up. The
    // start value -1 is no framebuffer name, which makes a query that wrote nothing fail the
    // comparison.
    GLint BoundDrawFramebuffer()
    {
        GLint name = -1;
        device->GetApi().gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    // Tests address quarter points of the back buffer, so the size has to be divisible by 4: kSize
    // / 4 is 16 and kSize * 3 / 4 is 48.
    static constexpr int kSize = 64;
    GfxDeviceGLES* device = nullptr;
    // The display's buffers of CreateOnMainContextWithDisplay.
    GLuint renderbuffers[2] = {};
    GLuint framebuffer = 0;
    RenderSurfaceBase* displayColor = nullptr;
    RenderSurfaceBase* displayDepth = nullptr;
    // Owned here until a test passes it to the device with release(). It may not outlive the
    // device, hence the order in TearDown.
    std::unique_ptr<GlslGpuProgramGLES> program;

private:
    GfxDeviceStartupHooks m_SavedHooks;
};

// Makes two devices in turn, one with plain arguments and one with "-force-clamped", and looks for
// the complete log line of each. Clamping changes the level's name in that line but not the level
// number, which is 2 both times.
TEST_F(GfxDeviceGLESTest, CreationNamesTheContextLevelAndHandleAndSetsTheRenderer)
{
    struct Case
    {
        bool forceClamped;
        // Begins with a space of its own, so the logged line has two spaces between "Context
        // level" and the bracket.
        const char* levelName;
    };
    for (const Case& test : {Case{false, " <OpenGL ES 3.0>"}, Case{true, " <OpenGL ES 3.0 (no extensions)>"}})
    {
        static const char* const clamped[] = {"test", "-force-clamped"};
        // The count decides whether the switch is seen: with 1 just "test" is parsed, with 2 the
        // switch as well. The array is static because the parsed arguments keep pointing at it.
        ParseCommandLine(test.forceClamped ? 2 : 1, clamped);
        // Clears what the previous pass found, so the second device fills the capabilities from
        // scratch under its own switch.
        ResetGraphicsCaps();
        CapturedOutput output;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(kGfxRendererOpenGLES3x, device->GetRenderer());
        EXPECT_EQ(2, device->GetContextLevel());
        // The version in the expected line comes from the capabilities, since the driver may give
        // a later 3.x than the one asked for.
        const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
        // The handle is the whole pointer-sized value of the thread's context, in decimal.
        const std::string expected = "OPENGL LOG: Creating OpenGL ES " + std::to_string(caps.majorVersion) + "." +
                                     std::to_string(caps.minorVersion) + " graphics device ; Context level " +
                                     test.levelName + " ; Context handle " +
                                     std::to_string(uint64_t(reinterpret_cast<uintptr_t>(GLESContext_GetCurrent()))) +
                                     "\n";
        // Creation may write other lines too, so the exact line is searched for among them; on
        // failure the expected text is printed.
        EXPECT_NE(output.console.end(), std::find(output.console.begin(), output.console.end(), expected)) << expected;
        // Deleted inside the loop so that the next pass starts without a device, and set to null
        // so that TearDown finds nothing left after the second pass.
        VZ_DELETE(device, kMemGfxDevice);
        device = nullptr;
    }
}

// Handed to SetActiveColorSpaceQuery by the next test, so that the support check runs as it would
// in a project with linear colours.
int32_t LinearColorSpace()
{
    return 1;
}

TEST_F(GfxDeviceGLESTest, TheCapabilitiesPassTheLinearCheckAndNameOnlyTheLiveDevice)
{
    // Installed before Create and removed right after the support check, so both creation and the
    // check see the linear setting and the later steps do not.
    SetActiveColorSpaceQuery(&LinearColorSpace);
    Create();
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ("", caps.CheckGPUSupported());
    SetActiveColorSpaceQuery(nullptr);
    GetGraphicsCapsForUpdate().SharedCapsPostInitialize();
    EXPECT_TRUE(caps.supportsDeferredLighting);
    // Deferred shading needs more than three render targets: 4 passes and 3 does not. The second
    // half of that rule is forced below by lowering the count to 3 and finishing the setup again.
    EXPECT_EQ(caps.maxRenderTargets > 3, caps.supportsDeferredShading);
    const int32_t renderTargets = caps.maxRenderTargets;
    GetGraphicsCapsForUpdate().maxRenderTargets = 3;
    GetGraphicsCapsForUpdate().FinishSetup(kGfxRendererOpenGLES3x, 2048);
    EXPECT_FALSE(caps.supportsDeferredShading);
    // Puts the real count back, since the steps that follow go on using the same shared
    // capabilities.
    GetGraphicsCapsForUpdate().maxRenderTargets = renderTargets;

    // Copies the five names into strings of its own, so a list taken earlier stays intact when the
    // capabilities change. The reference it captures is to the shared object, which can still be
    // read when no device exists.
    const auto names = [&caps]
    {
        return std::vector<std::string>{caps.rendererName.c_str(), caps.vendorName.c_str(), caps.versionName.c_str(),
                                        caps.fullVersionName.c_str(), caps.driverName.c_str()};
    };
    const std::vector<std::string> filled = names();
    for (const std::string& name : filled)
        EXPECT_NE("", name);
    // This deletes the device through the global pointer, so the fixture's copy must be cleared to
    // stop TearDown from deleting it again. The names describe a live device and have to go with
    // it; making the device anew brings the same ones back.
    DestroyGfxDevice();
    device = nullptr;
    EXPECT_EQ(std::vector<std::string>(5), names());
    Create();
    EXPECT_EQ(filled, names());
    // The second device belongs to the fixture and is deleted in TearDown, so no global may still
    // name it by then.
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

TEST_F(GfxDeviceGLESTest, WithoutContextServicesCreationFailsAndTheContextQueriesAnswerNone)
{
    // Copied before being replaced by default-constructed services, and put back below for the
    // tests that follow.
    const GLESContextServices installed = GetGLESContextServices();
    SetGLESContextServices(GLESContextServices());
    {
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
    }
    // The shell's context is still current on this thread; without services the device sees none.
    EAGLContext* current = GetCurrentGLESContext();
    const bool valid = IsGLESContextValid();
    // Starts as true, so the final check proves that the call wrote false and did not merely leave
    // the variable alone.
    bool recreated = true;
    const bool recovered = HandleInvalidGLESContext(&recreated);
    // The answers were gathered in locals, and the services return before any of them is checked.
    // A failing check is thus reported with the process back in its normal state.
    SetGLESContextServices(installed);
    EXPECT_EQ(nullptr, device);
    EXPECT_EQ(nullptr, current);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(recovered);
    EXPECT_FALSE(recreated);
}

// Covers two rules of target handling: setting the targets that are already set makes no GL call,
// and destroying a surface that is a current target moves the device to its back buffer first,
// with one warning.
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
    // Makes sure the surfaces have a framebuffer of their own. If it were the default one, the
    // fallback checked further down would prove nothing.
    ASSERT_NE(device->GetFramebuffer().GetDefaultFramebuffer(), target);
    {
        // Counts the GL calls made while it is in scope; the block ends it before the surface is
        // destroyed, which does need GL calls.
        GLCallCounter counter(device->GetApi());
        device->SetRenderTargets(setup);
        EXPECT_EQ(0, counter.Total());
    }

    CapturedOutput output;
    // The colour surface is still bound at this point, which is what triggers the warning and the
    // switch.
    device->DestroyRenderSurface(color);
    EXPECT_EQ(
        1, output.CountMessages("RenderTexture warning: Destroying active render texture. Switching to main context."));
    const GLESObjectPair backBuffer = device->GetFramebuffer().GetDefaultFramebuffer();
    // The fallback has to show in three places: the wrapper's record, GL's actual binding and the
    // active colour surface, whose width becomes that of the back buffer.
    EXPECT_EQ(backBuffer, device->GetApi().GetFramebuffer(0));
    EXPECT_EQ(GLint(backBuffer.name), BoundDrawFramebuffer());
    EXPECT_EQ(device->GetBackBufferColorSurface()->width, device->GetActiveRenderColorSurface(0)->width);
    // The back buffer is the target by now, so the depth surface is no longer in use when it goes.
    device->DestroyRenderSurface(depth);
}

// Each context handle has one record. The pointer to the main record is compared again after a
// second record has been added, so the registry must not move its records as it grows.
TEST_F(GfxDeviceGLESTest, MainContextStaysTheFirstRecordAcrossSwitches)
{
    Create();
    GLESContextRegistry& contexts = *device->GetContexts();
    GLESRegisteredContext* main = contexts.GetMain();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(kMainGLContextHandle, main->handle);
    EXPECT_EQ(main, contexts.GetCurrent());

    // A made-up handle. Switching to a handle the registry does not know adds a record for it,
    // which brings the count to 2.
    const GLESContextHandle other = 0x1234;
    device->SetActiveContext(other);
    EXPECT_EQ(2u, contexts.GetCount());
    ASSERT_NE(main, contexts.GetCurrent());
    EXPECT_EQ(other, contexts.GetCurrent()->handle);

    device->SetActiveContext(kMainGLContextHandle);
    EXPECT_EQ(main, contexts.GetCurrent());
    // Going back to a known handle finds its record and adds none, so the count stays at 2.
    EXPECT_EQ(2u, contexts.GetCount());
    // Back on the main context its own back buffer is the target again.
    device->Clear(1, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    EXPECT_EQ(GLint(main->framebuffers.GetDefaultFramebuffer().name), BoundDrawFramebuffer());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(Capture(), 1, 1));
}

// Framebuffer objects belong to one GL context and are not shared. When a surface dies while
// another context is active, the framebuffer built from it must wait until its own context is
// active again.
TEST_F(GfxDeviceGLESTest, FramebufferOfASurfaceDestroyedElsewhereGoesWhenItsContextReturns)
{
    Create();
    // Looked up by name because the test needs GL's own answer on whether the object still exists,
    // apart from the device's cache.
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
    // The count while the surface's framebuffer is cached; it has to stay the same during the
    // destruction and drop by exactly one on the return.
    const size_t cached = main->framebuffers.GetCachedFramebufferCount();

    device->SetActiveContext(0x1234);
    // Created after the switch, so that any message it holds comes from the destruction. None is
    // expected, as the surface is not a target of the context now active.
    CapturedOutput output;
    device->DestroyRenderSurface(color);
    // Not this context's target, and the main context's objects are not touched from here.
    EXPECT_TRUE(output.messages.empty());
    EXPECT_EQ(cached, main->framebuffers.GetCachedFramebufferCount());
    EXPECT_EQ(GL_TRUE, isFramebuffer(target.name));

    // The switch back does the postponed work: the cached entry and the GL object go, and the
    // default framebuffer is bound in place of the lost target.
    device->SetActiveContext(kMainGLContextHandle);
    EXPECT_EQ(cached - 1, main->framebuffers.GetCachedFramebufferCount());
    EXPECT_EQ(GL_FALSE, isFramebuffer(target.name));
    EXPECT_EQ(GLint(main->framebuffers.GetDefaultFramebuffer().name), BoundDrawFramebuffer());
}

// Adds what a draw needs: a vertex buffer, an index buffer, a vertex layout and, on request, a red
// program. SetUp creates the device itself, so tests on this fixture do not call Create.
class GfxDeviceGLESDrawTest : public GfxDeviceGLESTest
{
protected:
    // The base part runs first because it makes the context and registers the device. The property
    // lookup is installed before the device and its programs exist.
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();
        SetShaderPropertyLookup(&lookup);
        Create();
        // Corners at (-0.5, -0.5), (0, 0.5) and (0.5, -0.5) in clip space. On the 64 x 64 back
        // buffer that covers the centre pixel (32, 32) and stays clear of the corners, the two
        // places the tests look at.
        const float positions[9] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
        GfxBufferDesc desc;
        desc.size = sizeof(positions);
        // Three floats of four bytes per vertex; the streams in the draws pass the same 12.
        desc.stride = 12;
        desc.target = kGfxBufferTargetVertex;
        vertices = device->CreateBuffer(desc);
        device->InitBuffer(vertices, positions);
        VertexChannelsInfo layout = {};
        // One position of three components, starting at byte 0 of the vertex.
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->CreateVertexDeclaration(layout);

        // The first entry is a spare. Starting one index in gives 0, 1, 2, the whole triangle;
        // starting at the front gives 0, 0, 1, which has no area and draws nothing.
        const uint16_t order[4] = {0, 0, 1, 2};
        GfxBufferDesc indexDesc;
        indexDesc.size = sizeof(order);
        indexDesc.stride = 2;
        indexDesc.target = kGfxBufferTargetIndex;
        indices = device->CreateBuffer(indexDesc);
        device->InitBuffer(indices, order);
    }
    // The buffers are deleted through the device, so this has to happen before the base part
    // deletes it. With no device there is nothing to delete them with.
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
        // The stream names the buffer and the distance between vertices; where the position lies
        // inside a vertex comes from the declaration.
        const VertexStreamSource stream = {vertices, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        if (indexed)
        {
            // The start is given in bytes, not in indices: 2 bytes skip one 16-bit index.
            range.firstIndexByte = 2;
            range.indexCount = 3;
        }
        // A null index buffer makes this an unindexed draw of vertices 0 to 2.
        device->DrawBuffers(indexed ? indices : nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    }

    // The solid-colour program in red, bound for drawing.
    void BindRed()
    {
        const std::string text = LoadShaderFixture("SolidColor.glsl");
        ASSERT_FALSE(text.empty());
        // The output keeps a pointer to the name, so the string is a member that lives as long as
        // the output does.
        output.shaderName = &programName;
        program.reset(
            CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), output));
        ASSERT_TRUE(program->IsSupported());
        FakePropertySheet sheet;
        // Values in the sheet are keyed by the resolved name and the kind of property, so the
        // lookup used here must be the one the program was created with.
        sheet.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {{1.0f, 0.0f, 0.0f, 1.0f}, 1};
        // Lays the colour out as the bytes the program expects, following the parameter
        // description that creation put into output. That is why the program has to be created
        // first.
        WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);
        // Three parallel arrays indexed by shader type. The program sits in slot 1 in this one, so
        // its parameters and its data have to sit in slot 1 of the others.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
        device->SetShadersThreadable(programs, parameters, data);
    }

    // Named by a process-wide pointer from SetUp until the base TearDown clears it, which happens
    // before this member is destroyed.
    FakeShaderPropertyLookup lookup;
    core::string programName = "SolidColor";
    // Kept as a member together with block, because the pointers handed over in BindRed refer to
    // them and have to stay valid for the draws after it returns.
    CreateGpuProgramOutput output;
    dynamic_array<uint8_t> block{kMemTempAlloc};
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

// The fixture binds no program by itself, so this draw has buffers and a layout but nothing to
// run. It must be dropped before any GL call, with a single message.
TEST_F(GfxDeviceGLESDrawTest, DrawWithoutAnActiveProgramWarnsOnceAndIssuesNoGLCall)
{
    CapturedOutput output;
    GLCallCounter counter(device->GetApi());
    Draw();
    EXPECT_EQ(0, counter.Total());
    ASSERT_EQ(1u, output.messages.size());
    EXPECT_NE(std::string::npos, output.messages[0].find("no GPU program is active"));
}

// Clears, draws and reads back in one frame: first unindexed, then indexed, then with the colour
// replaced on the bound program.
TEST_F(GfxDeviceGLESDrawTest, ClearedBackBufferAndOneTriangleReadBack)
{
    const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1.0f);
    // The bytes are the clear colour times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 1.0
    // gives 255.
    const std::vector<uint8_t> backgroundBytes = {51, 102, 153, 255};
    device->BeginFrame();
    device->Clear(7, background, 1.0f, 0);
    std::vector<uint8_t> pixels = Capture();
    // A corner and the centre are checked before any draw, so a later change at the centre can be
    // put down to the triangle.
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
        // Chooses between a draw from index 1 of the index buffer and a plain draw of three
        // vertices; both have to give the same picture.
        bool indexed;
        // A sheet applied over the bound program before the draw; none keeps the block's colour.
        const float* recolour;
        std::vector<uint8_t> centre;
    };
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The recoloured case comes last, because nothing in the loop puts the red of the original
    // block back on the program.
    for (const Case& test : {Case{false, nullptr, {255, 0, 0, 255}}, Case{true, nullptr, {255, 0, 0, 255}},
                             Case{false, green, {0, 255, 0, 255}}})
    {
        if (test.recolour != nullptr)
        {
            FakePropertySheet over;
            over.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {
                {test.recolour[0], test.recolour[1], test.recolour[2], test.recolour[3]}, 1};
            // Changes the colour without binding the program again: the new value has to reach the
            // program already in use.
            device->SetShaderPropertiesCopied(*over.Get());
        }
        // Clearing in each pass removes the previous triangle, so the centre shows what this pass
        // drew.
        device->Clear(7, background, 1.0f, 0);
        Draw(test.indexed);
        pixels = Capture();
        EXPECT_EQ(test.centre, Pixel(pixels, kSize / 2, kSize / 2)) << test.indexed;
        EXPECT_EQ(backgroundBytes, Pixel(pixels, 0, 0)) << test.indexed;
        // Opposite corners lie outside the triangle, so a draw that covered too much would change
        // one of them.
        EXPECT_EQ(backgroundBytes, Pixel(pixels, kSize - 1, kSize - 1)) << test.indexed;
    }
    device->EndFrame();
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    // release() gives up the fixture's ownership as the device destroys the program; otherwise
    // TearDown would delete it a second time.
    device->DestroyGpuProgram(program.release());
}
// Each program holds its own copy of the view and projection: one that did not draw when they changed
// gets them at its next draw, from the first frame on and after every camera change.
TEST_F(GfxDeviceGLESDrawTest, EveryProgramDrawsWithTheCurrentViewProjection)
{
    // Keeps a program with the output and block it is drawn with. All three must live as long as
    // the program may be bound, since binding passes their addresses.
    struct Bound
    {
        std::unique_ptr<GlslGpuProgramGLES> program;
        CreateGpuProgramOutput output;
        dynamic_array<uint8_t> block{kMemTempAlloc};
    };
    core::string name = "Colour";
    const auto make = [&](const char* file, const ColorRGBAf& colour)
    {
        // Allocated on the heap so that the addresses inside it do not change when the owner
        // pointer is returned from the lambda.
        std::unique_ptr<Bound> bound(new Bound);
        const std::string text = LoadShaderFixture(file);
        EXPECT_FALSE(text.empty());
        bound->output.shaderName = &name;
        bound->program.reset(CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()),
                                                  bound->output));
        EXPECT_TRUE(bound->program->IsSupported());
        FakePropertySheet sheet;
        sheet.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {{colour.r, colour.g, colour.b, colour.a},
                                                                                1};
        WriteFullShaderParamsBlock(*bound->output.newParams, sheet.Get(), nullptr, bound->block, 0, nullptr, nullptr);
        return bound;
    };
    // Binds and draws in one step, so each call switches the active program just before its draw.
    const auto bindAndDraw = [&](Bound& bound)
    {
        GpuProgram* programs[kShaderTypeCount] = {nullptr, bound.program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, bound.output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, bound.block.data()};
        device->SetShadersThreadable(programs, parameters, data);
        Draw();
    };
    std::unique_ptr<Bound> plain = make("SolidColor.glsl", ColorRGBAf(1, 0, 0, 1));
    // Green and blue come from the same source but are separate programs, each with its own copy
    // of the matrices. That is what lets one of them fall behind the other.
    std::unique_ptr<Bound> green = make("SolidColorVP.glsl", ColorRGBAf(0, 1, 0, 1));
    std::unique_ptr<Bound> blue = make("SolidColorVP.glsl", ColorRGBAf(0, 0, 1, 1));
    const std::vector<uint8_t> black = {0, 0, 0, 255}, greenBytes = {0, 255, 0, 255};
    Matrix4x4f view, projection;
    // With an identity projection the view's translation moves the triangle directly in clip
    // space: 0.5 is a quarter of the width of 2, or 16 of 64 pixels.
    projection.SetIdentity();

    device->BeginFrame();
    device->SetProjectionMatrix(projection);
    view.SetTranslate(Vector3f(0.5f, 0, 0));
    device->SetViewMatrix(view);
    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // A program without the matrices draws first; the triangle of the next is moved to the right.
    bindAndDraw(*plain);
    bindAndDraw(*green);
    std::vector<uint8_t> pixels = Capture();
    // Moved by 16 pixels, the triangle's centre is at x 48; the opposite quarter point, x 16, has
    // to stay black.
    EXPECT_EQ(greenBytes, Pixel(pixels, kSize * 3 / 4, kSize / 2));
    EXPECT_EQ(black, Pixel(pixels, kSize / 4, kSize / 2));

    // The camera moves it to the left; another program draws with the new view before this one does.
    view.SetTranslate(Vector3f(-0.5f, 0, 0));
    device->SetViewMatrix(view);
    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Blue takes the new view first. If one flag shared by all programs recorded the change, this
    // draw would clear it and green would still be drawn at x 48.
    bindAndDraw(*blue);
    // Wipes the blue triangle, which covers the same place, so the green one read back below is
    // from its own draw.
    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    bindAndDraw(*green);
    pixels = Capture();
    EXPECT_EQ(greenBytes, Pixel(pixels, kSize / 4, kSize / 2));
    EXPECT_EQ(black, Pixel(pixels, kSize * 3 / 4, kSize / 2));
    device->EndFrame();
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    for (Bound* bound : {plain.get(), green.get(), blue.get()})
        device->DestroyGpuProgram(bound->program.release());
}

// A run of draws with one layout and buffer points the attributes once; anything that may have moved
// them makes the next draw point them again, and every draw still lands where it should.
TEST_F(GfxDeviceGLESDrawTest, RepeatedDrawsKeepTheirAttributesUntilSomethingMayHaveMovedThem)
{
    // The red program stays bound through all the cases, so a new set of attribute calls cannot be
    // explained by a program change.
    BindRed();
    ApiGLES& api = device->GetApi();
    // A corner vertex, then a triangle at the right edge: drawn from either offset, the centre stays clear.
    const float shifted[12] = {-0.9f, -0.9f, 0.0f, 0.6f, -0.5f, 0.0f, 0.8f, 0.5f, 0.0f, 0.9f, -0.5f, 0.0f};
    GfxBufferDesc desc;
    desc.size = sizeof(shifted);
    desc.stride = 12;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* other = device->CreateBuffer(desc);
    device->InitBuffer(other, shifted);
    // The GL names of both buffers, to be compared with the buffer GL reports for attribute 0
    // after each draw.
    const GLuint vertexName = static_cast<BufferGLES*>(vertices)->GetDataBuffer()->GetName();
    const GLuint otherName = static_cast<BufferGLES*>(other)->GetDataBuffer()->GetName();
    VertexChannelsInfo offsetLayout = {};
    // The position starts 12 bytes in, so three vertices with a stride of 12 read bytes 12 to 47
    // of the 48: the second to the fourth vertex.
    offsetLayout.channels[0] = {0, 12, 0, 3};
    VertexDeclaration* offsetDeclaration = device->CreateVertexDeclaration(offsetLayout);
    VertexChannelsInfo sameLayout = {};
    // Equal in content to the fixture's layout but asked for separately; the draw must see that
    // nothing has to change.
    sameLayout.channels[0] = {0, 0, 0, 3};
    VertexDeclaration* sameDeclaration = device->CreateVertexDeclaration(sameLayout);
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> clear = {0, 0, 0, 255};

    struct Case
    {
        const char* name;
        // Runs after the standard draw and before the measured one; it is where something may move
        // the attributes.
        std::function<void()> between;
        GfxBuffer* drawn;
        VertexDeclaration* layout;
        // Whether the measured draw has to point the attribute again.
        bool rebinds;
        std::vector<uint8_t> centre;
    };
    // A buffer that is never drawn from. It gives one case something else for attribute 0 to point
    // at.
    GLuint scratch = api.CreateGLBuffer(kGLESBufferSlotArray, 64, nullptr, GL_STATIC_DRAW);
    const std::vector<Case> cases = {
        {"nothing", [] {}, vertices, declaration, false, red},
        {"another declaration of the same layout", [] {}, vertices, sameDeclaration, false, red},
        {"another buffer", [] {}, other, declaration, true, clear},
        {"another offset into another buffer", [] {}, other, offsetDeclaration, true, clear},
        {"the wrapper's reset", [&] { device->InvalidateState(); }, vertices, declaration, true, red},
        {"attribute 0 pointed elsewhere", [&] { api.SetVertexAttrib(0, scratch, 0, 3, 12, 0); }, vertices,
         declaration, true, red},
        {"attribute 0 disabled", [&] { api.DisableVertexAttrib(0); }, vertices, declaration, true, red},
    };
    for (const Case& test : cases)
    {
        // Starts each case from the same place: attribute 0 enabled and pointing into the
        // fixture's buffer, whatever the case before left behind.
        Draw();
        test.between();
        device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        const VertexStreamSource stream = {test.drawn, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        // Made after the clear, so the counts belong to the single draw that follows.
        GLCallCounter counter(api);
        device->DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, test.layout);
        const int pointed = counter.Count(glcount::k_glVertexAttribPointer);
        // Asks whether attributes were pointed and not how often, while the draw call itself has
        // to be issued exactly once.
        EXPECT_EQ(test.rebinds, pointed > 0) << test.name;
        EXPECT_EQ(1, counter.Count(glcount::k_glDrawArrays)) << test.name;
        GLint buffer = -1, enabled = -1;
        // Leaving the calls out is right only while GL still has the proper buffer and the
        // attribute enabled, so both are read from GL itself.
        api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(GLint(test.drawn == other ? otherName : vertexName), buffer) << test.name;
        EXPECT_EQ(1, enabled) << test.name;
        const std::vector<uint8_t> pixels = Capture();
        // The fixture's triangle covers the centre and the other buffer's does not, so a draw from
        // the wrong buffer shows in the picture as well.
        EXPECT_EQ(test.centre, Pixel(pixels, kSize / 2, kSize / 2)) << test.name;
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());
    api.DeleteGLBuffer(scratch);
    device->DeleteBuffer(other);
    device->DestroyGpuProgram(program.release());
}

// Queries the wrapper has no slot for.
const auto glGetBooleanvDirect = [] { return reinterpret_cast<PFNGLGETBOOLEANVPROC>(LookUpGLFunction("glGetBooleanv")); };
// A lambda, so the look-up happens when it is called, after SetUp has made a context, and not
// while statics are being initialised.
const auto glGetFloatvDirect = [] { return reinterpret_cast<PFNGLGETFLOATVPROC>(LookUpGLFunction("glGetFloatv")); };
const auto glIsTextureDirect = [] { return reinterpret_cast<PFNGLISTEXTUREPROC>(LookUpGLFunction("glIsTexture")); };

// Reads GL's own value past the device's cache; -1 remains if the query writes nothing.
GLint GetInteger(GfxDeviceGLES& device, GLenum name)
{
    GLint value = -1;
    device.GetApi().gl.glGetIntegerv(name, &value);
    return value;
}

std::vector<GLboolean> ColorWriteMask()
{
    GLboolean mask[4] = {};
    glGetBooleanvDirect()(GL_COLOR_WRITEMASK, mask);
    return std::vector<GLboolean>(mask, mask + 4);
}

// Equal descriptions give the same state object, so the device can compare pointers. The test then
// follows which settings reach GL, through a repeat, a clear and a reset of the cache.
TEST_F(GfxDeviceGLESTest, StateObjectsAreInternedAndOnlyChangesReachGL)
{
    Create();
    GfxBlendState alpha;
    alpha.targets[0].srcBlend = kBlendSrcAlpha;
    alpha.targets[0].dstBlend = kBlendOneMinusSrcAlpha;
    DeviceBlendState* blend = device->CreateBlendState(alpha);
    EXPECT_EQ(blend, device->CreateBlendState(alpha));
    GfxDepthState less;
    less.depthWrite = 1;
    less.depthFunc = kFuncLess;
    DeviceDepthState* depth = device->CreateDepthState(less);
    EXPECT_EQ(depth, device->CreateDepthState(less));

    device->SetBlendState(blend);
    device->SetDepthState(depth);
    EXPECT_EQ(GL_TRUE, device->GetApi().gl.glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, GetInteger(*device, GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, GetInteger(*device, GL_BLEND_DST_RGB));
    EXPECT_EQ(GL_LESS, GetInteger(*device, GL_DEPTH_FUNC));
    {
        GLCallCounter counter(device->GetApi());
        // Asking for the state again is inside the counted block as well: finding an existing
        // object must not call GL either.
        device->SetBlendState(device->CreateBlendState(alpha));
        device->SetDepthState(depth);
        EXPECT_EQ(0, counter.Total());
    }

    // Mask 0 on target 0 means no colour writes at all, and a clear does not leave the mask open.
    GfxBlendState silent;
    silent.targets[0].writeMask = 0;
    // Target 1 asks for blending, yet GL_BLEND has to be off below: with target 0 writing nothing
    // the state counts as silent.
    silent.targets[1].srcBlend = kBlendSrcAlpha;
    device->SetBlendState(device->CreateBlendState(silent));
    EXPECT_EQ(GL_FALSE, device->GetApi().gl.glIsEnabled(GL_BLEND));
    EXPECT_EQ((std::vector<GLboolean>{GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE}), ColorWriteMask());
    // glClear obeys the write masks, so a clear may have to open them. Afterwards the colour mask
    // must be shut again, as the blend state demands.
    device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    EXPECT_EQ((std::vector<GLboolean>{GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE}), ColorWriteMask());
    GLboolean depthMask = GL_FALSE;
    glGetBooleanvDirect()(GL_DEPTH_WRITEMASK, &depthMask);
    // The depth state set above writes depth, so this mask stays open while the colour mask is
    // closed.
    EXPECT_EQ(GL_TRUE, depthMask);

    // After a reset the defaults are what GL holds, so setting them again costs nothing.
    device->InvalidateState();
    // The reset brings GL back to its default comparison, although a state with GL_LESS had been
    // set.
    EXPECT_EQ(GL_ALWAYS, GetInteger(*device, GL_DEPTH_FUNC));
    {
        GLCallCounter counter(device->GetApi());
        device->SetBlendState(device->CreateBlendState(GfxBlendState()));
        device->SetRasterState(device->CreateRasterState(GfxRasterState()));
        EXPECT_EQ(0, counter.Total());
    }
    // The object made before the reset is still usable, and setting it has to reach GL again. A
    // cache that still took it for the current state would leave GL_ALWAYS in place.
    device->SetDepthState(depth);
    EXPECT_EQ(GL_LESS, GetInteger(*device, GL_DEPTH_FUNC));
}

// The screen overlay clears stencil after the camera cleared everything: when nothing can have written
// stencil since, that full pass is left out; anything that might have is seen.
TEST_F(GfxDeviceGLESTest, StencilOnlyClearIsLeftOutWhileTheStencilStillHoldsTheWholeClearsValue)
{
    // A pair of clears is run for each case: one of everything to 0, then one of stencil alone.
    // The second may be skipped just when stencil is sure to hold the requested value everywhere.
    Create();
    GfxStencilState testOnly;
    testOnly.enabled = 1;
    testOnly.front.comparison = testOnly.back.comparison = kFuncEqual;
    // Differs from testOnly in the pass operation alone, so the two draws differ in nothing but
    // whether they can write stencil.
    GfxStencilState replaces = testOnly;
    replaces.front.passOperation = replaces.back.passOperation = kStencilOpReplace;
    GfxDeviceGLES* const gles = device;
    const auto drawWith = [gles](const GfxStencilState& state) {
        gles->SetStencilState(gles->CreateStencilState(state), 1);
        // Goes straight to the wrapper's draw, so the case needs no program and no vertex buffer.
        gles->GetApi().DrawArrays(0, 0, 0, 1);
    };
    struct Case
    {
        const char* name;
        // Runs ahead of the clear of everything; between runs after it and ahead of the stencil
        // clear.
        std::function<void()> before;
        std::function<void()> between;
        int32_t value;
        // How many glClear calls the stencil clear may make: 0 if it is left out, 1 if it is
        // needed.
        int clears;
    };
    const std::function<void()> none = [] {};
    // Stencil holds 0 after the first clear. Asking for 0 again is free, asking for 1 is not, and
    // after a replacing draw, a reset or a present the content counts as unknown.
    const Case cases[] = {
        {"nothing between", none, none, 0, 0},
        {"a draw that only tests stencil", none, [&] { drawWith(testOnly); }, 0, 0},
        {"another value", none, none, 1, 1},
        {"a draw that replaces stencil", none, [&] { drawWith(replaces); }, 0, 1},
        {"a scissored first clear", [&] { device->SetScissorRect(GfxRectInt{0, 0, kSize / 2, kSize}); }, none, 0, 1},
        {"state reset behind the device", none, [&] { device->InvalidateState(); }, 0, 1},
        {"a present", none, [&] { device->PresentFrame(); }, 0, 1},
    };
    for (const Case& c : cases)
    {
        // Earlier cases leave a stencil state or a scissor behind, so both are put back before the
        // case sets its own.
        device->SetStencilState(device->CreateStencilState(GfxStencilState()), 0);
        device->DisableScissor();
        c.before();
        device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        // Turned off again so that the second clear covers the whole target. In the scissored case
        // the first one reached just the left 32 of 64 columns, which says nothing about the rest.
        device->DisableScissor();
        c.between();
        // Starts after the first clear, so that one is not counted.
        GLCallCounter counter(device->GetApi());
        device->Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, c.value);
        EXPECT_EQ(c.clears, counter.Count(glcount::k_glClear)) << c.name;
    }
}

// What GL receives is the raster state combined with two settings of the device, a forced cull
// mode and a global depth bias. Each is changed here while the other parts stay as they were.
TEST_F(GfxDeviceGLESTest, RasterStateFoldsInGlobalBiasAndForcedCull)
{
    Create();
    GfxRasterState front;
    front.cullMode = kCullFront;
    device->SetRasterState(device->CreateRasterState(front));
    EXPECT_EQ(GL_FRONT, GetInteger(*device, GL_CULL_FACE_MODE));
    EXPECT_EQ(GL_FALSE, device->GetApi().gl.glIsEnabled(GL_POLYGON_OFFSET_FILL));

    // Takes effect at once on the state already set. The value -1 lifts the override, and the
    // state's own front culling returns.
    device->SetForceCullMode(kCullOff);
    EXPECT_EQ(GL_FALSE, device->GetApi().gl.glIsEnabled(GL_CULL_FACE));
    device->SetForceCullMode(-1);
    EXPECT_EQ(GL_TRUE, device->GetApi().gl.glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_FRONT, GetInteger(*device, GL_CULL_FACE_MODE));

    device->SetGlobalDepthBias(2.0f, 1.5f);
    // The new bias reaches GL with the next raster state that is set; a null state carries it too.
    device->SetRasterState(nullptr);
    EXPECT_EQ(GL_TRUE, device->GetApi().gl.glIsEnabled(GL_POLYGON_OFFSET_FILL));
    float units = 0.0f, factor = 0.0f;
    glGetFloatvDirect()(GL_POLYGON_OFFSET_UNITS, &units);
    glGetFloatvDirect()(GL_POLYGON_OFFSET_FACTOR, &factor);
    // The first argument of SetGlobalDepthBias arrives as GL's units and the second as its factor.
    EXPECT_EQ(2.0f, units);
    EXPECT_EQ(1.5f, factor);
}

// With no depth storage in the target a depth comparison has nothing to compare with, so the
// device uses its default state in place of the one requested.
TEST_F(GfxDeviceGLESTest, DepthStateWithoutDepthStorageIsTheDefault)
{
    Create();
    RenderSurfaceBase* color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    // The last but one argument is 0 here, where tests that need depth pass 1: the surface exists
    // but has no depth storage.
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(TextureID(0), 8, 8, 1, kSurfaceDim2D, 0, 0);
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    GfxDepthState less;
    less.depthFunc = kFuncLess;
    device->SetDepthState(device->CreateDepthState(less));
    EXPECT_EQ(GL_ALWAYS, GetInteger(*device, GL_DEPTH_FUNC));
    // Leaves the surfaces before they are destroyed, which avoids the warning and the fallback
    // that come with destroying an active target.
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

// Draws into four samples per pixel and reads the result by two routes: directly, where the device
// resolves into a copy, and through an explicit resolve into a texture.
TEST_F(GfxDeviceGLESTest, FourSampleTargetResolvedIntoATextureReadsBackWhatWasDrawn)
{
    Create();
    ASSERT_TRUE(GetGraphicsCaps().gles.hasMultisample);
    RenderSurfaceBase* msaa =
        device->CreateRenderColorSurface(TextureID(0), 16, 16, 4, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderSurfaceBase* resolved =
        device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderTargetsDesc setup;
    setup.color[0] = msaa;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    // GL keeps an error until it is asked for, so it is checked after each step; the text names
    // the step that caused it.
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << "clear";
    // Read-back of a multisampled target goes through a resolved copy.
    std::vector<uint8_t> direct(16 * 16 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, direct.data()));
    // Texel 40 is column 8 of row 2, as 40 = 2 x 16 + 8, and takes bytes 160 to 163.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(direct.begin() + 4 * 40, direct.begin() + 4 * 41));

    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << "capture";
    device->ResolveColorSurface(msaa, resolved);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << "resolve";
    RenderTargetsDesc into;
    into.color[0] = resolved;
    into.colorCount = 1;
    // CaptureScreenshot reads the current target, so the resolved texture has to be made the
    // target before it can be examined.
    device->SetRenderTargets(into);
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, pixels.data()));
    // The first texel, one in the middle (8 x 16 + 8 = 136) and the last (255), so a resolve of
    // just part of the area is noticed.
    for (int at : {0, 8 * 16 + 8, 16 * 16 - 1})
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}),
                  std::vector<uint8_t>(pixels.begin() + at * 4, pixels.begin() + at * 4 + 4))
            << at;
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());

    CapturedOutput output;
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(TextureID(0), 16, 16, 1, kSurfaceDim2D, 1, 0);
    // Two pairs that must be refused with one message each: a depth surface as the destination,
    // then the surfaces the wrong way round, with the single-sampled texture as the source.
    device->ResolveColorSurface(msaa, depth);
    device->ResolveColorSurface(resolved, msaa);
    EXPECT_EQ(1, output.CountMessages("RenderTexture: Resolving non-color surfaces."));
    EXPECT_EQ(1, output.CountMessages("RenderTexture: Resolving NULL buffers."));
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyRenderSurface(depth);
    device->DestroyRenderSurface(msaa);
    device->DestroyRenderSurface(resolved);
}

// Copies 8 x 8 pixels starting at (4, 4) of the back buffer into a texture of that size, then
// reads the texture back as a target.
TEST_F(GfxDeviceGLESTest, GrabCopiesARegionOfTheBackBufferIntoARenderTexture)
{
    Create();
    device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    RenderSurfaceBase* grabbed =
        device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    GfxRectInt rect;
    rect.x = 4;
    rect.y = 4;
    rect.width = 8;
    rect.height = 8;
    device->GrabIntoRenderTexture(grabbed, nullptr, rect);
    RenderTargetsDesc into;
    into.color[0] = grabbed;
    into.colorCount = 1;
    device->SetRenderTargets(into);
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 8, 8, pixels.data()));
    // The last pixel of the copy, (7, 7), which comes from (11, 11) of the back buffer. It holds
    // blue only if the copy reached the far corner.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(pixels.end() - 4, pixels.end()));
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyRenderSurface(grabbed);
}

// Follows textures through their life: upload, binding, a refused copy, a native texture lent by a
// plug-in, and deletion.
TEST_F(GfxDeviceGLESTest, TexturesUploadBindCopyAndGo)
{
    Create();
    const TextureID id = device->CreateTextureID();
    const uint8_t texels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // A size that claims more than the data holds uploads nothing beyond what was given.
    device->UploadTexture2D(id, kSurfaceDim2D, texels, sizeof(texels), 2, 2, kFormatRGBA8_UNorm, 1, 0);
    // The map leads from the engine's id to the GL record, which exists once something has been
    // uploaded.
    const GLESTexture* record = static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(id));
    ASSERT_NE(nullptr, record);
    ASSERT_NE(0u, record->name);
    EXPECT_EQ(2u, record->width);

    // An id without any upload, so no GL texture stands behind it. Binding it has to leave name 0
    // on its unit and not whatever was there before.
    const TextureID unknown = device->CreateTextureID();
    const GfxTextureBinding bindings[2] = {{0, 0, 0, id.m_ID}, {1, 1, 0, unknown.m_ID}};
    device->SetTextures(kShaderFragment, 2, bindings);
    ApiGLES& api = device->GetApi();
    // The active unit is changed directly in GL, unknown to the device, which is why its cached
    // state is reset after the two checks.
    api.gl.glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GLint(record->name), GetInteger(*device, GL_TEXTURE_BINDING_2D));
    api.gl.glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(0, GetInteger(*device, GL_TEXTURE_BINDING_2D));
    device->InvalidateState();

    // Format groups must match for a copy.
    const TextureID wide = device->CreateTextureID();
    // 2 x 2 texels of four 16-bit halves: 4 x 8 = 32 bytes, the size of this array.
    const uint16_t half[4 * 4] = {};
    device->UploadTexture2D(wide, kSurfaceDim2D, reinterpret_cast<const uint8_t*>(half), sizeof(half), 2, 2,
                            kFormatRGBA16_SFloat, 1, 0);
    {
        CapturedOutput output;
        GLCallCounter counter(api);
        // A texel takes 4 bytes in one texture and 8 in the other, so the formats are in different
        // groups. The copy has to be refused with a message before GL is called.
        device->CopyTexture(id, wide);
        EXPECT_EQ(0, counter.Count(glcount::k_glCopyImageSubData));
        ASSERT_EQ(1u, output.messages.size());
        EXPECT_NE(std::string::npos, output.messages[0].find("Graphics.CopyTexture can only copy between same texture "
                                                             "format groups"));
    }

    // A plug-in's texture stays alive when it is unregistered; an owned one goes with its id.
    GLuint native = 0;
    // Made directly with GL, as a plug-in would make it. The device never owns it, so the test
    // deletes it itself.
    api.gl.glGenTextures(1, &native);
    api.gl.glBindTexture(GL_TEXTURE_2D, native);
    const TextureID plugin = device->CreateTextureID();
    device->RegisterNativeTexture(plugin, intptr_t(native), kSurfaceDim2D);
    // The native pointer is the GL name widened to pointer size, not an address that could be
    // followed.
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(native)), device->GetNativeTexturePointer(plugin));
    device->UnregisterNativeTexture(plugin);
    EXPECT_EQ(GL_TRUE, glIsTextureDirect()(native));
    EXPECT_EQ(nullptr, device->GetNativeTexturePointer(plugin));
    api.gl.glDeleteTextures(1, &native);

    // Copied before the deletion, because the record goes together with its id and must not be
    // read afterwards.
    const GLuint owned = record->name;
    device->DeleteTexture(id);
    device->DeleteTexture(wide);
    EXPECT_EQ(nullptr, GetTextureIdMap().QueryResource(id));
    EXPECT_EQ(GL_FALSE, glIsTextureDirect()(owned));
}

// Index 8 and index -1 are refused while 2 is accepted. One message per refusal, and a refused
// call must not count as a target.
TEST_F(GfxDeviceGLESTest, RandomWriteIndexPastTheTargetsIsRefused)
{
    Create();
    CapturedOutput output;
    device->SetRandomWriteTargetTexture(8, device->CreateTextureID());
    device->SetRandomWriteTargetBuffer(-1, nullptr);
    EXPECT_EQ(2, output.CountMessages("Random write target index out of bounds"));
    EXPECT_FALSE(device->HasRandomWriteTargets());
    // A valid index makes the device report targets, and clearing takes it back to none, so the
    // flag follows real entries.
    device->SetRandomWriteTargetTexture(2, device->CreateTextureID());
    EXPECT_TRUE(device->HasRandomWriteTargets());
    device->ClearRandomWriteTargets();
    EXPECT_FALSE(device->HasRandomWriteTargets());
}
TEST_F(GfxDeviceGLESTest, ShellDisplaySurfaceBecomesTheBackBufferAndPresents)
{
    // A fatal failure inside a helper returns from the helper alone; this wrapper makes the test
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(CreateOnMainContextWithDisplay(1));
    ApiGLES& api = device->GetApi();

    // Until the display hands its buffers over, finished frames go nowhere.
    static int s_Notified = 0;
    // Static because the callback below captures nothing and so can reach no local variables. -1
    // shows that it has not run yet.
    static int32_t s_DrawCalls = -1;
    const GLESContextServices installed = GetGLESContextServices();
    // A copy of the installed services with one member replaced, so everything else goes on
    // working as before.
    GLESContextServices services = installed;
    services.notifyPresent = [](const VuruzFrameStats& stats)
    {
        ++s_Notified;
        s_DrawCalls = stats.drawCounts[0];
    };
    SetGLESContextServices(services);
    // Presenting without an adopted back buffer must not call the shell, so the count stays at 0.
    device->PresentFrame();
    EXPECT_EQ(0, s_Notified);

    // From here on the display's framebuffer is the default one, and the device describes it with
    // its own back buffer surface.
    device->AdoptShellBackBuffer(*displayColor, *displayDepth, framebuffer);
    EXPECT_EQ(framebuffer, device->GetFramebuffer().GetDefaultFramebuffer().name);
    RenderSurfaceBase* color = device->GetBackBufferColorSurface();
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(32, color->width);
    EXPECT_EQ(24, color->height);
    EXPECT_TRUE(color->backBuffer);
    // The device's surface refers to the display's own renderbuffer, so drawing lands in it
    // without a copy. GL_RGBA8 is translated into the engine's format.
    EXPECT_EQ(renderbuffers[0], AsGLES(color)->m_Buffer);
    EXPECT_EQ(uint32_t(kFormatRGBA8_UNorm), AsGLES(color)->m_Format);

    device->BeginFrame();
    device->Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    std::vector<uint8_t> pixels(32 * 24 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 32, 24, pixels.data()));
    // The clear must have gone to the display's framebuffer, not to one the device made.
    EXPECT_EQ(GLint(framebuffer), BoundDrawFramebuffer());
    EXPECT_EQ((std::vector<uint8_t>{51, 102, 153, 255}), std::vector<uint8_t>(pixels.end() - 4, pixels.end()));
    device->EndFrame();
    // The frame's record goes to the shell, which decides whether the display shows it.
    device->GetFrameStatsForUpdate().draws.drawCalls = 3;
    // The 3 draw calls put into the statistics arrive in the callback as drawCounts[0]. With the
    // earlier present ignored, the shell has been told exactly once.
    device->PresentFrame();
    SetGLESContextServices(installed);
    EXPECT_EQ(1, s_Notified);
    EXPECT_EQ(3, s_DrawCalls);
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());

    // The display's surfaces are its own: freeing them leaves the device's back buffer records.
    FreeDisplaySurfaces();
    // The width is still 32 after the display's surfaces are gone, so adopting them must have
    // copied their description.
    EXPECT_EQ(32, device->GetBackBufferColorSurface()->width);
    // The global is cleared before the device it names is deleted.
    SetRealGfxDevice(nullptr);
    VZ_DELETE(device, kMemGfxDevice);
    device = nullptr;
}

// While presenting, the shell binds framebuffers of its own through the device's binder: with a
// multisampled display it resolves into its single-sampled framebuffer and then asks for the capture.
// The capture must still read (and resolve) the display's buffers, and the next frame, whose target
// is the one already requested, must clear the display's buffers rather than the shell's.
TEST_F(GfxDeviceGLESTest, AfterTheShellBindsItsOwnFramebufferCaptureAndNextFrameUseTheDisplay)
{
    // Four samples per pixel, so a capture cannot read the display directly and has to resolve
    // first.
    ASSERT_NO_FATAL_FAILURE(CreateOnMainContextWithDisplay(4));
    ApiGLES& api = device->GetApi();
    // The shell's single-sampled framebuffer of the same size.
    static GLuint s_ShellFramebuffer = 0;
    // These are static for the same reason as in the test above: the callback has no captures
    // through which to reach locals.
    static GfxDeviceGLES* s_Device = nullptr;
    static std::vector<uint8_t> s_Captured;
    GLuint shellColor = 0;
    api.gl.glGenRenderbuffers(1, &shellColor);
    api.gl.glBindRenderbuffer(GL_RENDERBUFFER, shellColor);
    api.gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 32, 24);
    api.gl.glGenFramebuffers(1, &s_ShellFramebuffer);
    api.gl.glBindFramebuffer(GL_FRAMEBUFFER, s_ShellFramebuffer);
    api.gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, shellColor);
    s_Device = device;
    const GLESContextServices installed = GetGLESContextServices();
    GLESContextServices services = installed;
    services.notifyPresent = [](const VuruzFrameStats&)
    {
        // A framebuffer is identified by its name and its context together, as the same name can
        // mean another object in another context.
        GLESObjectPair shell;
        shell.name = s_ShellFramebuffer;
        shell.context = s_Device->GetApi().GetCurrentContext();
        s_Device->GetApi().BindFramebuffer(0, shell);
        // Filled with zeros for each frame, so pixels left from the frame before cannot pass for a
        // new capture.
        s_Captured.assign(32 * 24 * 4, 0);
        EXPECT_TRUE(s_Device->CaptureScreenshot(0, 0, 32, 24, s_Captured.data()));
        // Leaves the shell's framebuffer bound when the callback returns, which is the state the
        // next frame has to recover from.
        s_Device->GetApi().BindFramebuffer(0, shell);
    };
    SetGLESContextServices(services);
    device->AdoptShellBackBuffer(*displayColor, *displayDepth, framebuffer);

    // The same description is used for both frames. The second SetRenderTargets therefore asks for
    // what is already set, and the device must still notice that another framebuffer is bound.
    RenderTargetsDesc backBuffer;
    backBuffer.color[0] = device->GetBackBufferColorSurface();
    backBuffer.depth = device->GetBackBufferDepthSurface();
    backBuffer.colorCount = 1;
    // Red and blue change places between the frames: 51, 102, 153 and then 153, 102, 51. A capture
    // of the wrong frame cannot match.
    const ColorRGBAf colors[2] = {ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), ColorRGBAf(0.6f, 0.4f, 0.2f, 1.0f)};
    const std::vector<uint8_t> expected[2] = {{51, 102, 153, 255}, {153, 102, 51, 255}};
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        device->SetRenderTargets(backBuffer);
        device->Clear(kGfxClearAll, colors[frame], 1.0f, 0);
        EXPECT_EQ(GLint(framebuffer), BoundDrawFramebuffer());
        device->PresentFrame();
        // Checked before the last pixel is taken, as stepping back from the end of an empty vector
        // would be invalid.
        ASSERT_EQ(32u * 24u * 4u, s_Captured.size());
        EXPECT_EQ(expected[frame], std::vector<uint8_t>(s_Captured.end() - 4, s_Captured.end()));
    }
    SetGLESContextServices(installed);
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());

    // The surfaces are given back through the device and so have to go before it is deleted.
    FreeDisplaySurfaces();
    api.gl.glDeleteFramebuffers(1, &s_ShellFramebuffer);
    api.gl.glDeleteRenderbuffers(1, &shellColor);
    SetRealGfxDevice(nullptr);
    VZ_DELETE(device, kMemGfxDevice);
    device = nullptr;
}

// Objects made by the shell are wrapped, not taken over: the engine's ids, records and surfaces
// come and go while the shell's texture and renderbuffer live on.
TEST_F(GfxDeviceGLESTest, ShellTexturesAndRenderbuffersBecomeEngineSurfaces)
{
    Create();
    SetRealGfxDevice(device);
    ApiGLES& api = device->GetApi();
    GLuint shellTexture = 0;
    api.gl.glGenTextures(1, &shellTexture);
    // glGenTextures just reserves a name; the texture object comes into being when the name is
    // first bound.
    api.gl.glBindTexture(GL_TEXTURE_2D, shellTexture);
    api.gl.glBindTexture(GL_TEXTURE_2D, 0);

    RenderSurfaceBase* surface = device->AllocRenderSurface(true);
    const TextureID id = GetOrCreateTextureIDForGLTexture(surface, shellTexture);
    ASSERT_NE(0u, id.m_ID);
    EXPECT_EQ(id, surface->textureID);
    // A second call with the same surface and texture returns the id already stored in the surface
    // and makes no new one.
    EXPECT_EQ(id, GetOrCreateTextureIDForGLTexture(surface, shellTexture));
    const GLESTexture* record = static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(id));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(shellTexture, record->name);
    // Name 0 takes the GL texture out of the record but keeps the record and its id, so the
    // pointer held here stays valid and the texture can be put back.
    GetOrCreateTextureIDForGLTexture(surface, 0);
    EXPECT_EQ(0u, record->name);
    GetOrCreateTextureIDForGLTexture(surface, shellTexture);

    // Sample counts the device cannot do are lowered; the renderbuffer and format are the shell's.
    ShellSurfaceDescGLES desc;
    desc.width = 20;
    desc.height = 10;
    // More than the device offers, so the surface must end up with maxSamples.
    desc.samples = 200;
    GLuint renderbuffer = 0;
    api.gl.glGenRenderbuffers(1, &renderbuffer);
    CreateOrUpdateRenderSurfaceGLES(api, surface, true, kSurfaceDim2D, id, renderbuffer, GL_RGBA8, 0, desc);
    EXPECT_EQ(GetGraphicsCaps().gles.maxSamples, surface->samples);
    EXPECT_EQ(renderbuffer, AsGLES(surface)->m_Buffer);
    EXPECT_EQ(uint32_t(kFormatRGBA8_UNorm), AsGLES(surface)->m_Format);
    // The update also reaches the texture's record, whose width now follows the description.
    EXPECT_EQ(20u, record->width);

    // A placeholder keeps no storage and follows the description.
    RenderSurfaceBase* placeholder =
        CreateOrUpdateRenderSurfaceGLES(api, nullptr, true, kSurfaceDim2D, TextureID(), 0, GL_RGBA8, 0x40, desc);
    EXPECT_EQ(0x40u, placeholder->flags);
    EXPECT_EQ(20, placeholder->width);
    desc.width = 30;
    // Passing an existing surface updates it in place, so the result is not needed and the old
    // pointer shows the new width of 30.
    CreateOrUpdateRenderSurfaceGLES(api, placeholder, true, kSurfaceDim2D, TextureID(), 0, GL_RGBA8, 0x40, desc);
    EXPECT_EQ(30, placeholder->width);

    // An alias shares the GL texture; releasing it leaves the original's texture alive.
    RenderSurfaceBase* alias = device->AllocRenderSurface(true);
    // The alias needs an id of its own before it can share the texture; afterwards two ids lead to
    // the same GL name.
    alias->textureID = device->CreateTextureID();
    AliasRenderSurfaceGLES(alias, id);
    const GLESTexture* aliased = static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(alias->textureID));
    ASSERT_NE(nullptr, aliased);
    EXPECT_EQ(shellTexture, aliased->name);
    ReleaseRenderSurfaceGLES(api, *AsGLES(alias));
    // Releasing the alias removes its id from the map, while the GL texture is still there for the
    // original.
    EXPECT_EQ(nullptr, GetTextureIdMap().QueryResource(alias->textureID));
    EXPECT_EQ(GL_TRUE, glIsTextureDirect()(shellTexture));

    // Cleared before the release so that the surface no longer names the shell's renderbuffer,
    // which the test deletes itself further down.
    AsGLES(surface)->m_Buffer = 0;
    ReleaseRenderSurfaceGLES(api, *AsGLES(surface));
    ReleaseRenderSurfaceGLES(api, *AsGLES(placeholder));
    device->DeallocRenderSurface(alias);
    device->DeallocRenderSurface(placeholder);
    device->DeallocRenderSurface(surface);
    api.gl.glDeleteRenderbuffers(1, &renderbuffer);
    api.gl.glDeleteTextures(1, &shellTexture);
    // Textures were bound and deleted directly in GL, so the device's idea of what is bound has to
    // be reset.
    device->InvalidateState();
    SetRealGfxDevice(nullptr);
}
// The back buffer's bytes are rearranged for the image: RGB24 drops alpha, and ARGB32 puts it
// first, giving 255, 51, 102, 153.
TEST_F(GfxDeviceGLESTest, ReadBackConvertsIntoTheImageFormat)
{
    Create();
    device->Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    struct Case
    {
        TextureFormat format;
        int bytes;
        std::vector<uint8_t> expected;
    };
    for (const Case& test : {Case{kTexFormatRGB24, 3, {51, 102, 153}}, Case{kTexFormatARGB32, 4, {255, 51, 102, 153}}})
    {
        // A 4 x 2 image filled with 7, a value the clear colour does not produce, so untouched
        // bytes can be told apart.
        std::vector<uint8_t> pixels(size_t(4) * 2 * test.bytes, 7);
        ImageReference image(4, 2, 4 * test.bytes, test.format, pixels.data());
        // Places 2 x 2 pixels at x 1. In RGB24 rows are 12 bytes long, and the first pixel written
        // takes bytes 3 to 5.
        ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 2, 2, 1, 0));
        EXPECT_EQ(test.expected, std::vector<uint8_t>(pixels.begin() + test.bytes, pixels.begin() + 2 * test.bytes))
            << test.format;
        // Column 0 was not part of the region.
        EXPECT_EQ(std::vector<uint8_t>(size_t(test.bytes), 7), std::vector<uint8_t>(pixels.begin(), pixels.begin() + test.bytes));
    }
}

// Shows the resolved depth by its effect on a later depth test, since depth itself is not read
// back here.
TEST_F(GfxDeviceGLESDrawTest, MultisampledDepthResolvedIntoATextureDecidesTheNextDepthTest)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasBlitFramebuffer);
    BindRed();
    RenderSurfaceBase* msaaColor =
        device->CreateRenderColorSurface(TextureID(0), 16, 16, 4, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderSurfaceBase* msaaDepth = device->CreateRenderDepthSurface(TextureID(0), 16, 16, 4, kSurfaceDim2D, 1, 0);
    RenderSurfaceBase* color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 16, 16, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    RenderSurfaceBase* depth =
        device->CreateRenderDepthSurface(device->CreateTextureID(), 16, 16, 1, kSurfaceDim2D, 1, 0);
    RenderTargetsDesc multisampled;
    multisampled.color[0] = msaaColor;
    multisampled.depth = msaaDepth;
    multisampled.colorCount = 1;
    RenderTargetsDesc resolved;
    resolved.color[0] = color;
    resolved.depth = depth;
    resolved.colorCount = 1;
    GfxDepthState less;
    less.depthFunc = kFuncLess;
    // The draw tests depth and leaves it unchanged.
    less.depthWrite = 0;
    const DeviceDepthState* lessState = device->CreateDepthState(less);

    // The triangle sits at depth 0.5: behind the resolved 0.25, in front of the texture's own 1.0.
    struct Case
    {
        // With the resolve, 0.5 is not less than 0.25 and the background stays; without it, 0.5 is
        // less than 1.0 and the triangle is drawn.
        bool resolve;
        std::vector<uint8_t> centre;
    };
    for (const Case& test : {Case{true, {51, 102, 153, 255}}, Case{false, {255, 0, 0, 255}}})
    {
        // Both targets are cleared again in each pass, so the depth resolved by the first case is
        // gone before the second.
        device->SetRenderTargets(resolved);
        device->Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
        device->SetRenderTargets(multisampled);
        device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 0.25f, 0);
        // The call names just the destination. The source is the current target, so the
        // multisampled one must still be set here.
        if (test.resolve)
            device->ResolveDepthIntoTexture(color, depth);
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.resolve;
        device->SetRenderTargets(resolved);
        device->SetDepthState(lessState);
        Draw();
        std::vector<uint8_t> pixels(16 * 16 * 4, 0);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, pixels.data()));
        // Pixel (8, 8) of a 16-pixel-wide image: (8 x 16 + 8) x 4 = 544.
        const size_t centre = (8 * 16 + 8) * 4;
        EXPECT_EQ(test.centre, std::vector<uint8_t>(pixels.begin() + centre, pixels.begin() + centre + 4))
            << test.resolve;
    }
    // A colour surface is no depth destination.
    GLCallCounter counter(device->GetApi());
    device->ResolveDepthIntoTexture(nullptr, color);
    EXPECT_EQ(0, counter.Total());
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    for (RenderSurfaceBase* surface : {msaaColor, msaaDepth, color, depth})
        device->DestroyRenderSurface(surface);
    device->DestroyGpuProgram(program.release());
}

// A chunk goes through a fixed order: get the memory, fill it, release it with the counts used,
// then draw. The second half checks that a refused request leaves nothing that could be drawn.
TEST_F(GfxDeviceGLESDrawTest, DynamicBufferChunksDrawWhatWasWrittenIntoThem)
{
    DynamicVBO* vbo = device->GetDynamicVBO();
    ASSERT_NE(nullptr, vbo);
    // The device keeps one dynamic buffer and returns the same object on each call.
    EXPECT_EQ(vbo, device->GetDynamicVBO());
    BindRed();
    const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1.0f);
    const std::vector<uint8_t> backgroundBytes = {51, 102, 153, 255};
    // A triangle over the centre: the unindexed chunk holds it alone, the indexed one holds a vertex far
    // outside first and names vertices 1 to 3.
    const float positions[12] = {5.0f, 5.0f, 0.0f, -0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
    // Leaves out vertex 0 at (5, 5). If the indices were ignored, that far vertex would become
    // part of the triangle.
    const uint16_t order[3] = {1, 2, 3};
    device->BeginFrame();
    for (bool indexed : {false, true})
    {
        device->Clear(7, background, 1.0f, 0);
        void* vertexOut = nullptr;
        uint16_t* indexOut = nullptr;
        const uint32_t vertexCount = indexed ? 4 : 3;
        ASSERT_TRUE(vbo->GetChunkWith16BitIndices(12, vertexCount, indexed ? 3 : 0, kPrimitiveTriangles, &vertexOut,
                                                  &indexOut))
            << indexed;
        // Asking for 0 indices gives a null index pointer, so it must not be written to in the
        // unindexed case.
        EXPECT_EQ(indexed, indexOut != nullptr);
        // The unindexed chunk starts three floats in, at the second vertex, and takes 3 x 12 = 36
        // bytes; the indexed one takes all 48.
        std::memcpy(vertexOut, indexed ? positions : positions + 3, vertexCount * 12);
        if (indexed)
            std::memcpy(indexOut, order, sizeof(order));
        vbo->ReleaseChunk(vertexCount, indexed ? 3 : 0);
        vbo->DrawChunk(declaration);
        const std::vector<uint8_t> pixels = Capture();
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(pixels, kSize / 2, kSize / 2)) << indexed;
        EXPECT_EQ(backgroundBytes, Pixel(pixels, 0, 0)) << indexed;
    }
    // Chunks no frame buffer could hold, or with indices of another size, are refused with null pointers.
    struct Refused
    {
        uint32_t vertexStride, vertexCount, indexStride, indexCount;
    };
    // In turn: no stride, no vertices, 65536 x 65536 bytes, which is 2^32 and wraps to 0 in 32
    // bits, one-byte indices, and 2^30 indices of two bytes, which is 2^31 bytes.
    for (const Refused& c : {Refused{0, 3, 2, 3}, Refused{12, 0, 2, 3}, Refused{1u << 16, 1u << 16, 2, 3},
                             Refused{12, 3, 1, 3}, Refused{12, 3, 2, 1u << 30}})
    {
        // Both pointers start with a non-null value, so finding null afterwards proves that the
        // refusal wrote them.
        void* vertexOut = &vertexOut;
        void* indexOut = &indexOut;
        EXPECT_FALSE(vbo->GetChunk(c.vertexStride, c.vertexCount, c.indexStride, c.indexCount, kPrimitiveTriangles,
                                   &vertexOut, &indexOut));
        EXPECT_EQ(nullptr, vertexOut);
        EXPECT_EQ(nullptr, indexOut);
        // Nothing of the chunk drawn before is released or drawn again.
        device->Clear(7, background, 1.0f, 0);
        // After a refusal both calls have to do nothing. If the earlier chunk were still current,
        // its red triangle would appear at the centre again.
        vbo->ReleaseChunk(3, 3);
        vbo->DrawChunk(declaration);
        EXPECT_EQ(backgroundBytes, Pixel(Capture(), kSize / 2, kSize / 2));
    }
    device->EndFrame();
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}

// OpenGL ES has no quads: unindexed quad chunks (immediate-mode geometry) draw two triangles per quad,
// and a second chunk of the frame draws as the first did.
TEST_F(GfxDeviceGLESDrawTest, UnindexedQuadChunksDrawTwoTrianglesPerQuad)
{
    DynamicVBO* vbo = device->GetDynamicVBO();
    ASSERT_NE(nullptr, vbo);
    BindRed();
    const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1.0f);
    const std::vector<uint8_t> backgroundBytes = {51, 102, 153, 255};
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    device->BeginFrame();
    device->Clear(7, background, 1.0f, 0);
    // The lower-left quarter, then the upper-right one, each corner order a, b, c, d.
    for (float offset : {-1.0f, 0.0f})
    {
        // With offset -1 the quad spans -1 to 0 on both axes, pixels 0 to 31; with offset 0 it
        // spans 0 to 1, pixels 32 to 63.
        const float corners[12] = {offset, offset, 0.0f, offset, offset + 1.0f, 0.0f,
                                   offset + 1.0f, offset + 1.0f, 0.0f, offset + 1.0f, offset, 0.0f};
        void* vertexOut = nullptr;
        uint16_t* indexOut = nullptr;
        // Four vertices and no indices: the split into triangles is left to the dynamic buffer.
        ASSERT_TRUE(vbo->GetChunkWith16BitIndices(12, 4, 0, kPrimitiveQuads, &vertexOut, &indexOut));
        std::memcpy(vertexOut, corners, sizeof(corners));
        vbo->ReleaseChunk(4, 0);
        vbo->DrawChunk(declaration);
    }
    const std::vector<uint8_t> pixels = Capture();
    // Inside each triangle of both quads, away from the corners a point list would hit.
    EXPECT_EQ(red, Pixel(pixels, kSize / 4 - 4, kSize / 4 + 4));
    // Points (12, 20) and (20, 12) lie on either side of the diagonal from a to c, so a quad drawn
    // as one triangle fails at one of them.
    EXPECT_EQ(red, Pixel(pixels, kSize / 4 + 4, kSize / 4 - 4));
    EXPECT_EQ(red, Pixel(pixels, 3 * kSize / 4 - 4, 3 * kSize / 4 + 4));
    EXPECT_EQ(red, Pixel(pixels, 3 * kSize / 4 + 4, 3 * kSize / 4 - 4));
    // The other two quarters, at (16, 48) and (48, 16), must stay untouched; geometry joining the
    // two quads could reach into them.
    EXPECT_EQ(backgroundBytes, Pixel(pixels, kSize / 4, 3 * kSize / 4));
    EXPECT_EQ(backgroundBytes, Pixel(pixels, 3 * kSize / 4, kSize / 4));
    device->EndFrame();
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}

// A half-float target keeps values outside 0 to 1, so a clear to 2.5 and -1 has to come back
// unclamped, as full floats and as halves.
TEST_F(GfxDeviceGLESTest, FloatTargetReadsBackBeyondTheUnitRange)
{
    Create();
    RenderSurfaceBase* target =
        device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 1, kSurfaceDim2D, kFormatRGBA16_SFloat, 0);
    RenderTargetsDesc setup;
    setup.color[0] = target;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->Clear(kGfxClearColor, ColorRGBAf(2.5f, -1.0f, 0.25f, 1.0f), 1.0f, 0);
    ASSERT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());

    // One texel at (1, 0) of a 3 x 2 image; the rest keeps its fill.
    std::vector<float> floats(3 * 2 * 4, 7.0f);
    ImageReference asFloat(3, 2, 3 * 16, kTexFormatRGBAFloat, floats.data());
    // Reads source texel (2, 2) into image position (1, 0), which is floats 4 to 7. A row is 3 x
    // 16 = 48 bytes.
    ASSERT_TRUE(device->ReadbackImage(asFloat, 2, 2, 1, 1, 1, 0));
    EXPECT_EQ((std::vector<float>{2.5f, -1.0f, 0.25f, 1.0f}), std::vector<float>(floats.begin() + 4, floats.begin() + 8));
    EXPECT_EQ((std::vector<float>{7.0f, 7.0f, 7.0f, 7.0f}), std::vector<float>(floats.begin(), floats.begin() + 4));

    std::vector<uint16_t> halves(4, 0);
    ImageReference asHalf(1, 1, 8, kTexFormatRGBAHalf, halves.data());
    ASSERT_TRUE(device->ReadbackImage(asHalf, 0, 0, 1, 1, 0, 0));
    // The clear colour as IEEE half floats. 0x4100 has exponent 16 - 15 = 1 and fraction 0.25, so
    // it is 1.25 x 2 = 2.5; the others are -1, 0.25 and 1.
    EXPECT_EQ((std::vector<uint16_t>{0x4100, 0xBC00, 0x3400, 0x3C00}), halves);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyRenderSurface(target);
}

// Names given to surfaces, buffers and textures are read back from GL as labels of the objects
// behind them.
TEST_F(GfxDeviceGLESTest, DebugNamesReachTheGLObjects)
{
    Create();
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabel);
    ApiGLES& api = device->GetApi();
    // Builds the string from the length GL returns, so an object without a label gives an empty
    // string.
    const auto labelOf = [&api](int kind, GLuint name) {
        char text[64] = {};
        GLsizei length = 0;
        api.GetDebugLabel(kind, name, sizeof(text), &length, text);
        return std::string(text, size_t(length));
    };
    RenderSurfaceBase* textured =
        device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    // No texture id, so the storage is a renderbuffer and the label belongs to that kind of
    // object.
    RenderSurfaceBase* multisampled =
        device->CreateRenderColorSurface(TextureID(0), 4, 4, 4, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    GfxBufferDesc desc;
    desc.size = 16;
    desc.stride = 4;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* buffer = device->CreateBuffer(desc);
    const uint32_t zeros[4] = {};
    device->InitBuffer(buffer, zeros);
    // Made without contents, it has no GL object to name yet: nothing happens, and no GL error.
    GfxBuffer* empty = device->CreateBuffer(desc);
    device->InitBuffer(empty, nullptr);
    device->SetBufferName(empty, "Later");
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());
    device->DeleteBuffer(empty);

    device->SetRenderSurfaceName(textured, "Shadows");
    device->SetRenderSurfaceName(multisampled, "Scene MSAA");
    device->SetBufferName(buffer, "Particles");
    // The label sits on the GL texture, so its name is looked up through the surface's texture id.
    const GLESTexture* record = static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(textured->textureID));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("Shadows", labelOf(kLabelTexture, record->name));
    EXPECT_EQ("Scene MSAA", labelOf(kLabelRenderbuffer, AsGLES(multisampled)->m_Buffer));
    EXPECT_EQ("Particles", labelOf(kLabelBuffer, static_cast<BufferGLES*>(buffer)->GetDataBuffer()->GetName()));
    // Naming the same texture again replaces the earlier label.
    device->SetTextureName(textured->textureID, "Renamed");
    EXPECT_EQ("Renamed", labelOf(kLabelTexture, record->name));
    // Ids the device does not know, and null names, are ignored.
    device->SetTextureName(TextureID(0xFFFFFFu), "Nothing");
    // A null name leaves the label as it was, so "Particles" is still found below.
    device->SetBufferName(buffer, nullptr);
    EXPECT_EQ("Particles", labelOf(kLabelBuffer, static_cast<BufferGLES*>(buffer)->GetDataBuffer()->GetName()));
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());
    device->DeleteBuffer(buffer);
    device->DestroyRenderSurface(textured);
    device->DestroyRenderSurface(multisampled);
}

// A buffer written again and again (the dynamic vertex buffer, every frame) writes into the same copy
// each time; each write still reaches only its own span of the GL buffer.
TEST_F(GfxDeviceGLESTest, BufferWritesReuseTheirBuffersStagingCopy)
{
    Create();
    GfxBufferDesc desc;
    desc.size = 256;
    desc.stride = 4;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* written = device->CreateBuffer(desc);
    GfxBuffer* other = device->CreateBuffer(desc);
    const std::vector<uint8_t> zeros(256, 0);
    device->InitBuffer(written, zeros.data());
    device->InitBuffer(other, zeros.data());

    // Opens 64 bytes starting at byte 128 of the 256. The pointer leads to a copy in memory; the
    // data goes to GL when the write ends.
    uint8_t* first = static_cast<uint8_t*>(device->BeginBufferWrite(written, 128, 64));
    ASSERT_NE(nullptr, first);
    std::memset(first, 0xAB, 64);
    device->EndBufferWrite(written, 64);
    // Another buffer's write, still open, takes whatever memory the first one gave back.
    uint8_t* open = static_cast<uint8_t*>(device->BeginBufferWrite(other, 128, 64));
    uint8_t* again = static_cast<uint8_t*>(device->BeginBufferWrite(written, 128, 64));
    // The same memory has to come back although a write to another buffer was opened in between,
    // and two writes open at once must not share memory.
    EXPECT_EQ(first, again);
    EXPECT_NE(open, again);
    // Fills and ends just 32 of the 64 bytes opened, so no more than bytes 128 to 159 may change
    // in the GL buffer.
    std::memset(again, 0xCD, 32);
    device->EndBufferWrite(written, 32);
    // Ends a write of 0 bytes, which closes it without any data to send.
    device->EndBufferWrite(other, 0);

    ApiGLES& api = device->GetApi();
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<BufferGLES*>(written)->GetDataBuffer()->GetName());
    // Reads the GL buffer itself, as the copy in memory could look right even if the upload were
    // wrong.
    const uint8_t* mapped = static_cast<const uint8_t*>(api.gl.glMapBufferRange(GL_ARRAY_BUFFER, 0, 256, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    std::vector<uint8_t> expected(256, 0);
    std::fill(expected.begin() + 128, expected.begin() + 160, 0xCD);
    // Bytes 160 to 191 still hold the first write's 0xAB, because the second write ended before
    // them. Everything else is 0.
    std::fill(expected.begin() + 160, expected.begin() + 192, 0xAB);
    EXPECT_EQ(expected, std::vector<uint8_t>(mapped, mapped + 256));
    api.gl.glUnmapBuffer(GL_ARRAY_BUFFER);
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The buffer was bound directly in GL, so the cached bindings are reset before the buffers are
    // deleted.
    device->InvalidateState();
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());
    device->DeleteBuffer(written);
    device->DeleteBuffer(other);
}

// Buffers made by the device-independent code name their kind with the shared target bits; GL must
// upload each under the target it is drawn from, as Mali drivers require.
TEST_F(GfxDeviceGLESTest, SharedBuffersUploadUnderTheTargetOfTheirKind)
{
    Create();
    // Switched on by hand so that the rule is tested on any driver. It comes after Create, which
    // fills the capabilities, and before the first buffer is made.
    GetGraphicsCapsForUpdate().gles.usePerUsageUploadTargets = true;
    // Contents, so that every buffer has its GL object before it is looked at.
    const uint8_t zeros[64] = {};
    // As the render buffer manager makes its temporary buffers.
    const auto makeTemporary = [&](uint32_t target) {
        GfxBufferDesc desc;
        desc.size = sizeof(zeros);
        desc.stride = 4;
        desc.target = target;
        GfxBuffer* buffer = device->CreateBuffer(desc);
        device->InitBuffer(buffer, zeros);
        return buffer;
    };
    struct Case
    {
        const char* name;
        std::function<GfxBuffer*()> make;
        GLenum target;
        // True when the test owns the buffer and must delete it, false for the shared buffers that
        // stay with the device.
        bool made;
    };
    // 20000 quads have 80000 corners, more than the 65536 that 16-bit indices can address, so that
    // request gets the 32-bit index buffer.
    const Case cases[] = {
        {"quad indices", [&] { return device->GetQuadIndexBuffer(4); }, GL_ELEMENT_ARRAY_BUFFER, false},
        {"32-bit quad indices", [&] { return device->GetQuadIndexBuffer(20000); }, GL_ELEMENT_ARRAY_BUFFER, false},
        {"default vertices", [&] { return device->GetDefaultVertexBuffer(1, 4); }, GL_ARRAY_BUFFER, false},
        {"temporary indices", [&] { return makeTemporary(kGfxBufferTargetIndex); }, GL_ELEMENT_ARRAY_BUFFER, true},
        {"temporary vertices", [&] { return makeTemporary(kGfxBufferTargetVertex); }, GL_ARRAY_BUFFER, true},
        {"index chunk",
         [&] {
             GfxBuffer* buffer = device->CreateScratchBuffer(nullptr, sizeof(zeros), kDynamicBufferIndex, true);
             device->InitBuffer(buffer, zeros);
             return buffer;
         },
         GL_ELEMENT_ARRAY_BUFFER, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GfxBuffer* buffer = c.make();
        ASSERT_NE(nullptr, buffer);
        const DataBufferGLES* data = static_cast<BufferGLES*>(buffer)->GetDataBuffer();
        ASSERT_NE(nullptr, data);
        // The stored upload target is an index into the table of GL targets, so it is translated
        // before the comparison.
        EXPECT_EQ(c.target, gles::kBufferTarget[data->GetUploadTarget()]);
        GLint bound = 0;
        device->GetApi().gl.glGetIntegerv(
            c.target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING : GL_ARRAY_BUFFER_BINDING, &bound);
        // The buffer is still bound where it was last uploaded, so GL's binding confirms the
        // target that was really used.
        EXPECT_EQ(GLint(data->GetName()), bound);
        // The device keeps the shared buffers it hands out.
        if (c.made)
            device->DeleteBuffer(buffer);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}
} // namespace

// Each stereo slot has a uniform buffer with a copy in memory. The whole image, a matrix or a
// vector can be written, and each write must change its own bytes and nothing else.
TEST_F(GfxDeviceGLESTest, StereoConstantBuffersTakeWholeImagesMatricesAndVectors)
{
    Create();
    UniformBufferCacheGLES& cache = device->GetState().uniformBuffers;
    std::vector<float> image(kStereoConstantSetSize / 4);
    // Every float gets a different value, so data that lands in the wrong place cannot match by
    // chance.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = float(i);
    device->CreateStereoConstantBuffer(3, 901, kStereoConstantSetSize, image.data());
    // A buffer is found by its name id and size together; 0xFFFFFFFF is the answer when there is
    // none, as the refused slot 4 shows below.
    const uint32_t index = cache.Find(UniformBufferCacheGLES::MakeKey(901, kStereoConstantSetSize));
    ASSERT_NE(0xFFFFFFFFu, index);
    EXPECT_EQ(0, std::memcmp(image.data(), cache.GetShadow(index), kStereoConstantSetSize));
    // A slot the device does not have keeps no buffer.
    device->CreateStereoConstantBuffer(4, 902, kStereoConstantSetSize, image.data());
    EXPECT_EQ(0xFFFFFFFFu, cache.Find(UniformBufferCacheGLES::MakeKey(902, kStereoConstantSetSize)));

    struct Case
    {
        const char* what;
        int32_t offset;
        uint32_t length;
    };
    // A matrix is 16 floats, 64 bytes, and a vector is 4 floats, 16 bytes. The length decides
    // below which setter is called.
    const Case cases[] = {{"matrix", 128, 64}, {"vector", 1040, 16}, {"image", 0, uint32_t(kStereoConstantSetSize)}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Taken from the copy as the previous case left it, so the bytes around the written span
        // are compared with their real earlier content.
        std::vector<uint8_t> expected(cache.GetShadow(index), cache.GetShadow(index) + kStereoConstantSetSize);
        std::vector<float> values(test.length / 4);
        // Negative values that depend on the offset: the matrix starts at -129 and the vector at
        // -1041. None of them equals a value of the original image.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = -1.0f - float(i) - float(test.offset);
        std::memcpy(expected.data() + test.offset, values.data(), test.length);
        if (test.length == 64)
            device->SetStereoConstantBufferMatrix(3, test.offset, values.data());
        else if (test.length == 16)
            device->SetStereoConstantBufferVector(3, test.offset, values.data());
        else
            device->UpdateStereoConstantBuffer(3, values.data());
        EXPECT_EQ(expected, std::vector<uint8_t>(cache.GetShadow(index), cache.GetShadow(index) + kStereoConstantSetSize));
        // The write has changed just the copy in memory, so the buffer has to be marked for
        // upload.
        EXPECT_TRUE(cache.IsDirty(index));
    }
}

TEST_F(GfxDeviceGLESTest, StereoScissorSetsTheDevicesFlagWithoutTheGLTest)
{
    Create();
    // Gives the test a known start, with the flag off, before stereo scissoring sets it.
    device->DisableScissor();
    ASSERT_FALSE(device->IsScissorEnabled());
    device->EnableStereoScissor(true);
    EXPECT_TRUE(device->IsScissorEnabled());
    // The device's flag is on while GL's scissor test stays off, so here the two must not be taken
    // for the same thing.
    EXPECT_FALSE(device->GetApi().gl.glIsEnabled(GL_SCISSOR_TEST));
    device->EnableStereoScissor(false);
    EXPECT_FALSE(device->IsScissorEnabled());
}
