/*
 * Renders through the OpenGL ES display surface and checks where buffers and pixels end up: which
 * framebuffers a request creates, how a multisampled frame is resolved, stretched and presented,
 * and what the device takes as its back buffer. The fixture starts a test device, builds the main
 * display on it and attaches a sink in memory, so that a presented frame can be read pixel by
 * pixel. The last test runs without the engine device and calls the surface functions itself, in
 * the order system, rendering, depth, and destroys them in reverse.
 */
#include <gtest/gtest.h>
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/FrameSink/MemoryFrameSink.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Classes/Vuruz/Displays/DisplayTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"

namespace
{
const unsigned kFramebuffer = 0x8D40;
const unsigned kFramebufferComplete = 0x8CD5;

// The main display of a 32 by 24 pixel view on an OpenGL ES 3 device, presenting into memory.
class GlesDisplaySurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device must run before the GL helper and the backend are set up on it. If it did not
        // start, the check below leaves SetUp early with window and view still null.
        device.Start(64);
        ASSERT_NE(nullptr, device.Get());
        InitRenderingGLES(apiOpenGLES3);
        RegisterDisplaySurfaceBackendGLES();
        window = new Window(CGRectMake(0, 0, 32, 24));
        view = new View(CGRectMake(0, 0, 32, 24));
        DisplayManager::Initialize();
        main = DisplayManager::Instance()->mainDisplay();
        main->createWithWindow(window, view);
        main->setFrameSink(&sink);
    }
    void TearDown() override
    {
        // Display surfaces and the blit program own GL objects, so both go while the device is
        // still running; Stop comes last.
        DisplayManager::DestroyForTests();
        ReleaseBackbufferBlitProgram();
        // Null when SetUp stopped at its device check.
        if (view != nullptr)
            view->Release();
        if (window != nullptr)
            window->Release();
        RegisterDisplaySurfaceBackend(apiOpenGLES2, nullptr);
        RegisterDisplaySurfaceBackend(apiOpenGLES3, nullptr);
        device.Stop();
    }
    // The cast holds because the fixture registers the GLES backend for the selected API. The
    // result is null while the display has no surface, so tests check it first.
    VuruzDisplaySurfaceGLES* Surface() { return static_cast<VuruzDisplaySurfaceGLES*>(main->surface()); }

    GLESTestDevice device;
    SelectedAPIScope api{apiOpenGLES3};
    // The display keeps only a pointer to it; TearDown destroys the manager before the fixture's
    // members go.
    MemoryFrameSink sink;
    Window* window = nullptr;
    View* view = nullptr;
    DisplayConnection* main = nullptr;
};

TEST_F(GlesDisplaySurfaceTest, EqualSizesWithoutMultisamplingKeepOnlyTheSystemFramebuffer)
{
    // One sample and the system size of 32 by 24 leave nothing to resolve or stretch, so the names
    // of the intermediate objects stay 0.
    main->recreateSurface(Params(1, -1, -1));
    VuruzDisplaySurfaceGLES* surface = Surface();
    ASSERT_NE(nullptr, surface);
    EXPECT_NE(0u, surface->systemFramebuffer);
    EXPECT_EQ(0u, surface->targetFramebuffer);
    EXPECT_EQ(0u, surface->targetColorTexture);
    EXPECT_EQ(0u, surface->msaaFramebuffer);
    EXPECT_EQ(nullptr, surface->systemColorBuffer);
    EXPECT_EQ(nullptr, surface->resolvedColorBuffer);
    // The engine renders straight into the layer's renderbuffer.
    ASSERT_NE(nullptr, surface->engineColorBuffer);
    EXPECT_EQ(surface->systemColorRenderbuffer, AsGLES(surface->engineColorBuffer)->m_Buffer);
    EXPECT_EQ(surface->depthRenderbuffer, AsGLES(surface->engineDepthBuffer)->m_Buffer);
}

TEST_F(GlesDisplaySurfaceTest, AMultisampledSmallerTargetResolvesBlitsAndReachesTheSink)
{
    // Half the system size in each direction and four samples: the frame needs both a resolve and
    // a stretch, so the multisampled framebuffer and the target texture must both exist.
    main->recreateSurface(Params(4, 16, 12));
    VuruzDisplaySurfaceGLES* surface = Surface();
    ASSERT_NE(nullptr, surface);
    ASSERT_NE(0u, surface->msaaFramebuffer);
    ASSERT_NE(0u, surface->targetColorTexture);
    ASSERT_NE(nullptr, surface->resolvedColorBuffer);
    EXPECT_EQ(16, surface->engineColorBuffer->width);
    EXPECT_EQ(4, surface->engineColorBuffer->samples);

    GfxDeviceGLES& gles = *device.Get();
    gles.BeginFrame();
    iPhonePlayerSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
    gles.Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    // Read before EndFrame, while the render target set above is still bound.
    EXPECT_EQ(surface->msaaFramebuffer, gles.GetFramebuffer().GetCurrentFramebuffer().name);
    gles.EndFrame();
    main->present();

    ASSERT_EQ(1, sink.GetPresentCount());
    ASSERT_EQ(32, sink.GetWidth());
    ASSERT_EQ(24, sink.GetHeight());
    // Each channel is the clear colour times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and
    // 1.0 gives 255. Red is in the top byte and alpha in the lowest.
    const uint32_t expected = 51u << 24 | 102u << 16 | 153u << 8 | 255u;
    // Four corners and the middle: a blit that filled only 16 by 12 pixels would leave at least
    // one corner without the colour.
    for (const auto& at : {std::pair<int, int>{0, 0}, {31, 0}, {0, 23}, {31, 23}, {16, 12}})
        EXPECT_EQ(expected, sink.GetPixelRGBA(at.first, at.second)) << at.first << "," << at.second;
    EXPECT_EQ(GLenum(GL_NO_ERROR), gles.GetApi().gl.glGetError());
}

// The main display's engine buffers are the device's back buffer, after every rebuild; a frame is
// resolved (the shell's hook runs) before it reaches the screen.
TEST_F(GlesDisplaySurfaceTest, TheMainDisplaysBuffersBecomeTheBackBufferAndTheResolvedFrameIsAnnounced)
{
    // The hook is a lambda without captures, and static locals are what it can still reach.
    static int s_Resolved = 0;
    static int s_PresentsWhenResolved = -1;
    static const MemoryFrameSink* s_Sink = nullptr;
    // Statics survive a repeated run of the test, and the sink is a new object each time, so the
    // count and the pointer are set again.
    s_Resolved = 0;
    s_Sink = &sink;
    SetDisplayFrameResolvedHook([] {
        ++s_Resolved;
        // Remembers how many frames the sink had when the hook ran; 0 proves that the resolve came
        // before the frame was handed over.
        s_PresentsWhenResolved = s_Sink->GetPresentCount();
    });
    GfxDeviceGLES& gles = *device.Get();
    main->recreateSurface(Params(4, 16, 12));
    VuruzDisplaySurfaceGLES* surface = Surface();
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(surface->msaaFramebuffer, gles.GetFramebuffer().GetDefaultFramebuffer().name);
    ASSERT_NE(nullptr, gles.GetBackBufferColorSurface());
    EXPECT_EQ(16, gles.GetBackBufferColorSurface()->width);

    gles.BeginFrame();
    // Draws to the device's default setup instead of naming the display's buffers. The colour
    // reaches the sink only if the two are the same.
    gles.SetRenderTargets(gles.GetFramebuffer().GetDefaultSetup());
    gles.Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    gles.EndFrame();
    main->present();
    EXPECT_EQ(1, s_Resolved);
    EXPECT_EQ(0, s_PresentsWhenResolved);
    ASSERT_EQ(1, sink.GetPresentCount());
    EXPECT_EQ(51u << 24 | 102u << 16 | 153u << 8 | 255u, sink.GetPixelRGBA(16, 12));

    // The rebuild drops multisampling and scaling, so the default framebuffer must move to the
    // system one and the back buffer's width go from 16 to 32.
    main->recreateSurface(Params(1, -1, -1));
    EXPECT_EQ(Surface()->systemFramebuffer, gles.GetFramebuffer().GetDefaultFramebuffer().name);
    EXPECT_EQ(32, gles.GetBackBufferColorSurface()->width);
    // The hook reads this test's sink, so it must not stay installed after the test. The second
    // present shows that it no longer runs.
    SetDisplayFrameResolvedHook(nullptr);
    main->present();
    EXPECT_EQ(1, s_Resolved);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gles.GetApi().gl.glGetError());
}

// On OpenGL ES 2 with the multisample extension and no discard extension the multisampled colour
// buffer still gets storage, so its framebuffer is complete. No engine device: the shell's own calls.
TEST(GlesDisplaySurfaceES2Test, MultisamplingWithoutDiscardGivesACompleteFramebuffer)
{
    EAGLContext* context = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES2);
    ASSERT_NE(nullptr, context);
    const GLFunctions* gl = GetPlatformGLFunctions();
    ASSERT_NE(nullptr, gl);
    // Just two extensions are reported. Any other name, the discard extension included, gets
    // false, which the two checks below confirm.
    InitRenderingGLES(apiOpenGLES2, [](const char* name) {
        return std::string(name) == "GL_APPLE_framebuffer_multisample" ||
               std::string(name) == "GL_OES_packed_depth_stencil";
    });
    ASSERT_TRUE(GLESMultisamplingSupported());
    ASSERT_FALSE(GLESDiscardSupported());
    EAGLDrawable layer;
    // Zeroed, so that each GL name starts as 0, the value that stands for an object not made.
    VuruzDisplaySurfaceGLES surface = {};
    surface.layer = &layer;
    surface.context = context;
    surface.systemWidth = 32;
    surface.systemHeight = 24;
    // Smaller than the system size and multisampled, so that all three framebuffers exist to be
    // checked.
    surface.targetWidth = 16;
    surface.targetHeight = 12;
    surface.sampleCount = 4;
    // The depth buffer comes last because it is attached to framebuffers that the first two calls
    // make.
    CreateSystemRenderingSurfaceGLES(&surface);
    CreateRenderingSurfaceGLES(&surface);
    CreateSharedDepthbufferGLES(&surface);
    ASSERT_NE(0u, surface.msaaFramebuffer);
    {
        EAGLContextSetCurrentAutoRestore scope(context);
        for (uint32_t framebuffer : {surface.msaaFramebuffer, surface.targetFramebuffer, surface.systemFramebuffer})
        {
            gl->bindFramebuffer(kFramebuffer, framebuffer);
            EXPECT_EQ(kFramebufferComplete, gl->checkFramebufferStatus(kFramebuffer)) << framebuffer;
        }
        gl->bindFramebuffer(kFramebuffer, 0);
    }
    // The reverse of the order of creation.
    DestroySharedDepthbufferGLES(&surface);
    DestroyRenderingSurfaceGLES(&surface);
    DestroySystemRenderingSurfaceGLES(&surface);
    // One sum covers three checks: the destroy calls must have set each of the names back to 0.
    EXPECT_EQ(0u, surface.systemFramebuffer + surface.msaaFramebuffer + surface.targetFramebuffer);
    // Deleted only after the GL objects that belong to it are gone.
    delete context;
    // The helper's API and extension flags are shared by the process, so later tests get OpenGL ES
    // 3 again.
    InitRenderingGLES(apiOpenGLES3);
}
} // namespace
