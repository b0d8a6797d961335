/*
 * Checks how a Metal display surface picks its textures, takes drawables and presents them. The
 * fixture replaces the engine's services with ones that record their arguments, so a test can see
 * what the surface code asked for. Build makes the buffers and starts a frame; a test may then
 * take a drawable with ShellNextDrawableTexture, and PresentFrame presents, waits for the command
 * buffer and starts the next frame. The services reach the running test's record through
 * s_Recorded, so they work just between SetUp and TearDown. A Metal validation report during a
 * test makes it fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Vuruz/MetalSurfaceBackend.h"
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/FrameSink/MemoryFrameSink.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalValidation.h"

namespace
{
// What the engine's side was asked for, as handed over.
struct SurfaceCall
{
    // Tells the two services apart. For a colour call second is the resolve texture, for a depth
    // call it is the stencil texture and link is null.
    bool color;
    std::shared_ptr<MTLTexture> texture, second;
    uint32_t width, height;
    int32_t samples;
    const VuruzDisplaySurfaceMTL* link;
};

struct Recorded
{
    // The engine's records stay opaque to the shell: any distinct address will do.
    std::vector<std::unique_ptr<int>> surfaces;
    // Kept in call order, which is what BuildCall's index relies on.
    std::vector<SurfaceCall> calls;
    int blits = 0;
    int destroyed = 0;
    // Stands for the engine's current command buffer. It is empty outside PresentFrame.
    std::shared_ptr<MTLCommandBuffer> commandBuffer;
};
// Set in SetUp and cleared in TearDown after the surface is gone, since destroying it may still
// call a service.
Recorded* s_Recorded = nullptr;

// Logs the call and returns the surface it was given, or a new stand-alone address when there was
// none. Each int has its own allocation, so earlier addresses hold while the vector grows.
RenderSurfaceBase* Record(RenderSurfaceBase* surface, SurfaceCall call)
{
    s_Recorded->calls.push_back(call);
    if (surface != nullptr)
        return surface;
    s_Recorded->surfaces.emplace_back(new int());
    return reinterpret_cast<RenderSurfaceBase*>(s_Recorded->surfaces.back().get());
}

DisplaySurfaceMTLServices RecordingServices()
{
    DisplaySurfaceMTLServices services;
    services.createColorSurface = [](RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& texture,
                                     const std::shared_ptr<MTLTexture>& resolve, uint32_t width, uint32_t height,
                                     int32_t samples, VuruzDisplaySurfaceMTL* link) {
        return Record(surface, SurfaceCall{true, texture, resolve, width, height, samples, link});
    };
    services.createDepthSurface = [](RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& depth,
                                     const std::shared_ptr<MTLTexture>& stencil, uint32_t width, uint32_t height,
                                     int32_t samples) {
        return Record(surface, SurfaceCall{false, depth, stencil, width, height, samples, nullptr});
    };
    services.destroySurface = [](RenderSurfaceBase*) { ++s_Recorded->destroyed; };
    services.blitToBackbuffer = [](RenderSurfaceBase*, RenderSurfaceBase*, RenderSurfaceBase*) { ++s_Recorded->blits; };
    services.currentCommandBuffer = [] { return s_Recorded->commandBuffer; };
    return services;
}

// A layer whose ring can be made to run dry for a frame.
class DryingLayer : public CAMetalLayer
{
public:
    using CAMetalLayer::CAMetalLayer;
    // Counts requests that are turned down as well, so asked shows how often the surface code came
    // to the layer. A dry request leaves last as it was.
    std::shared_ptr<MTLDrawable> nextDrawable() override
    {
        ++asked;
        if (dry)
            return nullptr;
        last = CAMetalLayer::nextDrawable();
        return last;
    }
    bool dry = false;
    int asked = 0;
    std::shared_ptr<MTLDrawable> last;
};

// Read as {samples, target width, target height, no depth or stencil, memoryless depth}: {4, 40,
// 30, 0, 0} is four samples at 40 by 30 with both switches off.
struct SurfaceSetup
{
    int32_t sampleCount;
    uint32_t targetWidth, targetHeight;
    int32_t noDepthStencil;
    int32_t memorylessDepth;
};

// Holds the one layer, device and surface a test works with, and undoes the global services and
// validation handler afterwards.
class DisplaySurfaceMTLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Recorded = &m_Recorded;
        SetDisplaySurfaceMTLServices(RecordingServices());
        // The handler gathers reports instead of failing at once. The one it replaces is kept so
        // TearDown can put it back.
        m_PreviousValidation = SetMTLValidationHandler([this](const std::string& message) { m_Reports.push_back(message); });
    }
    void TearDown() override
    {
        // The surface goes first, while the recording services and the validation handler are
        // still in place, so reports from its destruction count too. Tests that don't set
        // m_Surface skip this.
        if (m_Surface != nullptr)
        {
            DestroyVuruzRenderBuffersMTL(*m_Surface);
            DeleteDisplaySurfaceMTL(m_Surface);
        }
        SetDisplaySurfaceMTLServices(DisplaySurfaceMTLServices());
        SetMTLValidationHandler(m_PreviousValidation);
        s_Recorded = nullptr;
        for (const std::string& report : m_Reports)
            ADD_FAILURE() << "validation report: " << report;
    }

    // Builds the surface in the order a display's rebuild does, then starts a frame.
    VuruzDisplaySurfaceMTL& Build(const SurfaceSetup& setup)
    {
        m_Surface = NewDisplaySurfaceMTL(&m_Layer, m_Device);
        // The screen is 40 by 30 for each built surface, so a 40 by 30 target covers equal sizes
        // and a 20 by 10 target the smaller case.
        m_Surface->systemWidth = 40;
        m_Surface->systemHeight = 30;
        m_Surface->targetWidth = setup.targetWidth;
        m_Surface->targetHeight = setup.targetHeight;
        m_Surface->sampleCount = setup.sampleCount;
        m_Surface->noDepthStencil = setup.noDepthStencil;
        m_Surface->memorylessDepth = setup.memorylessDepth;
        m_Surface->api = 4;
        CreateSystemRenderingSurfaceMTL(*m_Surface);
        CreateRenderingSurfaceMTL(*m_Surface);
        CreateSharedDepthbufferMTL(*m_Surface);
        CreateVuruzRenderBuffersMTL(*m_Surface);
        StartFrameRenderingMTL(*m_Surface);
        return *m_Surface;
    }

    // The engine surface calls of the build, in order: engine colour, engine depth, system colour, system depth.
    const SurfaceCall& BuildCall(size_t index) const { return m_Recorded.calls.at(index); }

    // Adds up the presents of the drawables PresentFrame gathered. Presents are counted once the
    // command buffer is done, so it is called after PresentFrame.
    uint32_t PresentsOnTheRing() const
    {
        uint32_t presents = 0;
        for (const std::shared_ptr<MTLDrawable>& drawable : m_Presented)
            presents += drawable->GetPresentCount();
        return presents;
    }

    // The engine's frame: its command buffer carries the main display's present.
    void PresentFrame()
    {
        // The buffer must be in the record before the two present calls, because the
        // currentCommandBuffer service hands out whatever is there.
        m_Recorded.commandBuffer = m_Surface->commandQueue->commandBuffer();
        PreparePresentMTL(*m_Surface);
        PresentMTL(*m_Surface);
        if (m_Layer.last)
            m_Presented.push_back(m_Layer.last);
        // The local reference keeps the buffer alive for the wait below after the record has let
        // go of it.
        std::shared_ptr<MTLCommandBuffer> commandBuffer = m_Recorded.commandBuffer;
        commandBuffer->commit();
        m_Recorded.commandBuffer.reset();
        // Scheduled handlers, the presents among them, have run once the buffer completes.
        commandBuffer->waitUntilCompleted();
        // Ending the frame and starting the next lets a test ask for another drawable straight
        // away.
        EndFrameRenderingMTL(*m_Surface);
        StartFrameRenderingMTL(*m_Surface);
    }

    std::shared_ptr<MTLDevice> m_Device = std::make_shared<MTLDevice>();
    DryingLayer m_Layer{1, 1};
    // Null until Build or the test itself makes a surface; TearDown deletes it.
    VuruzDisplaySurfaceMTL* m_Surface = nullptr;
    Recorded m_Recorded;
    // Holds references, so the counts can be read after the surface has dropped its drawable.
    std::vector<std::shared_ptr<MTLDrawable>> m_Presented;
    std::vector<std::string> m_Reports;
    MTLValidationHandler m_PreviousValidation;
};

// With one sample and equal sizes the engine can draw straight into the screen's texture, so
// neither intermediate target exists and no blit is needed.
TEST_F(DisplaySurfaceMTLTest, EqualSizesWithoutMultisamplingRenderIntoTheProxyAndBlitNothing)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 0, 0});
    EXPECT_FALSE(surface.targetColorRT);
    EXPECT_FALSE(surface.targetAAColorRT);
    // The engine colour buffer is the screen texture itself, fetched as the drawable on first use.
    EXPECT_EQ(surface.proxyColorTextures[0], BuildCall(0).texture);
    // The link goes with the colour surface here because its texture stands for the screen; the
    // multisampled case below expects null.
    EXPECT_EQ(&surface, BuildCall(0).link);
    EXPECT_EQ(40u, surface.proxyColorTextures[0]->width());
    EXPECT_EQ(MTLPixelFormatBGRA8Unorm, surface.proxyColorTextures[0]->pixelFormat());
    EXPECT_EQ(uint32_t(MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget), surface.proxyColorTextures[0]->usage());
    // Without this request the frame would have no drawable, and the present count below would be
    // 0.
    ASSERT_TRUE(ShellNextDrawableTexture(&surface));
    PresentFrame();
    EXPECT_EQ(0, m_Recorded.blits);
    EXPECT_EQ(1u, PresentsOnTheRing());
}

// Multisampling needs a target of its own even at equal sizes: four samples are resolved into a
// single-sample texture, which then has to be blitted to the screen.
TEST_F(DisplaySurfaceMTLTest, MultisamplingAtEqualSizesResolvesIntoAnUnlabelledTargetThatIsBlitted)
{
    VuruzDisplaySurfaceMTL& surface = Build({4, 40, 30, 0, 0});
    ASSERT_TRUE(surface.targetAAColorRT);
    ASSERT_TRUE(surface.targetColorRT);
    EXPECT_EQ("targetAAColorRT", surface.targetAAColorRT->label());
    EXPECT_EQ(4u, surface.targetAAColorRT->sampleCount());
    EXPECT_EQ(MTLTextureType2DMultisample, surface.targetAAColorRT->textureType());
    EXPECT_EQ("", surface.targetColorRT->label());
    EXPECT_EQ(1u, surface.targetColorRT->sampleCount());
    EXPECT_EQ(MTLTextureType2D, surface.targetColorRT->textureType());
    // The engine gets the multisampled texture to draw into and the single-sample one as its
    // resolve target.
    EXPECT_EQ(surface.targetAAColorRT, BuildCall(0).texture);
    EXPECT_EQ(surface.targetColorRT, BuildCall(0).second);
    EXPECT_EQ(nullptr, BuildCall(0).link);
    EXPECT_EQ(4, BuildCall(0).samples);
    PresentFrame();
    EXPECT_EQ(1, m_Recorded.blits);
}

// Asks for 8 samples at 20 by 10 on the 40 by 30 screen, so both the size and the sample count
// differ from the plain case.
TEST_F(DisplaySurfaceMTLTest, ASmallerTargetIsLabelledAndAnUnsupportedSampleCountFallsBackToFour)
{
    VuruzDisplaySurfaceMTL& surface = Build({8, 20, 10, 0, 0});
    ASSERT_TRUE(surface.targetColorRT);
    EXPECT_EQ("targetColorRT", surface.targetColorRT->label());
    EXPECT_EQ(20u, surface.targetColorRT->width());
    EXPECT_EQ(10u, surface.targetColorRT->height());
    // Colour, depth and stencil must agree on the fallback count, as Metal wants one sample count
    // across the attachments of a pass.
    for (const std::shared_ptr<MTLTexture>& texture : {surface.targetAAColorRT, surface.depthTexture, surface.stencilTexture})
        EXPECT_EQ(4u, texture->sampleCount());
    // Engine buffers at the target size, the system buffers at the screen's with one sample.
    EXPECT_EQ(20u, BuildCall(1).width);
    // The engine's depth call still carries the 8 that was asked for, although the textures were
    // made with 4.
    EXPECT_EQ(8, BuildCall(1).samples);
    EXPECT_EQ(40u, BuildCall(2).width);
    EXPECT_EQ(1, BuildCall(2).samples);
}

// Both switches are on, so this also shows that leaving out depth and stencil wins over memoryless
// depth. The engine still gets a depth surface record, with null textures.
TEST_F(DisplaySurfaceMTLTest, NoDepthStencilMakesNeitherTextureAndADepthSurfaceWithoutTextures)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 1, 1});
    EXPECT_FALSE(surface.depthTexture);
    EXPECT_FALSE(surface.stencilTexture);
    EXPECT_FALSE(BuildCall(1).color);
    EXPECT_EQ(nullptr, BuildCall(1).texture);
    EXPECT_EQ(nullptr, BuildCall(1).second);
    EXPECT_NE(nullptr, surface.engineDepthBuffer);
}

// Depth and stencil are separate textures, and the switch must change the storage of the first
// alone.
TEST_F(DisplaySurfaceMTLTest, MemorylessAppliesToDepthOnly)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 0, 1});
    ASSERT_TRUE(surface.depthTexture);
    ASSERT_TRUE(surface.stencilTexture);
    EXPECT_EQ(MTLPixelFormatDepth32Float, surface.depthTexture->pixelFormat());
    EXPECT_EQ(MTLStorageModeMemoryless, surface.depthTexture->storageMode());
    EXPECT_EQ(MTLPixelFormatStencil8, surface.stencilTexture->pixelFormat());
    EXPECT_NE(MTLStorageModeMemoryless, surface.stencilTexture->storageMode());
    EXPECT_EQ(surface.depthTexture, BuildCall(1).texture);
    EXPECT_EQ(surface.stencilTexture, BuildCall(1).second);
}

TEST_F(DisplaySurfaceMTLTest, AFrameWithoutADrawablePresentsNothingAndTheNextFrameDoes)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 0, 0});
    // The layer now returns null, so the surface has to keep drawing into its proxy texture and
    // hold no drawable.
    m_Layer.dry = true;
    EXPECT_EQ(nullptr, ShellNextDrawableTexture(&surface));
    EXPECT_FALSE(surface.drawable);
    EXPECT_EQ(surface.proxyColorTextures[0], surface.currentColorTexture);
    PresentFrame();
    EXPECT_EQ(0u, PresentsOnTheRing());

    m_Layer.dry = false;
    const std::shared_ptr<MTLTexture> first = ShellNextDrawableTexture(&surface);
    ASSERT_TRUE(first);
    // At most one drawable a frame.
    EXPECT_EQ(first, ShellNextDrawableTexture(&surface));
    // One request was the dry one and one fetched first. Asking the surface again gave the same
    // texture without going back to the layer.
    EXPECT_EQ(2, m_Layer.asked);
    EXPECT_EQ(first, surface.currentColorTexture);
    EXPECT_EQ(40u, first->width());
    PresentFrame();
    EXPECT_EQ(1u, PresentsOnTheRing());
    // The end of the frame drops the drawable and puts the proxy back as the current colour
    // texture, so the next frame starts without one.
    EXPECT_FALSE(surface.drawable);
    EXPECT_EQ(surface.proxyColorTextures[0], surface.currentColorTexture);
}

// No test step asks for the screen texture here, so presenting must not fetch a drawable by
// itself: the layer is asked 0 times.
TEST_F(DisplaySurfaceMTLTest, AFrameThatNeverReachesTheScreenTextureTakesNoDrawable)
{
    Build({1, 40, 30, 0, 0});
    PresentFrame();
    EXPECT_EQ(0, m_Layer.asked);
    EXPECT_EQ(0u, PresentsOnTheRing());
}

// A display other than the main one doesn't use the engine's command buffer. Its present waits on
// a buffer of its own, which EndFrameRenderingMTL sends off.
TEST_F(DisplaySurfaceMTLTest, AnotherDisplayPresentsOnItsOwnCommandBufferAtFrameEnd)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 0, 0});
    ASSERT_TRUE(ShellNextDrawableTexture(&surface));
    PresentNonMainDisplayMTL(surface);
    ASSERT_TRUE(surface.presentCommandBuffer);
    // Ending the frame clears the surface's reference, so a copy is needed to wait on the buffer.
    const std::shared_ptr<MTLCommandBuffer> present = surface.presentCommandBuffer;
    // Before the frame ends the buffer exists but has not been handed to the queue.
    EXPECT_EQ(MTLCommandBufferStatusNotEnqueued, present->status());
    EndFrameRenderingMTL(surface);
    present->waitUntilCompleted();
    EXPECT_EQ(1u, m_Layer.last->GetPresentCount());
    EXPECT_FALSE(surface.presentCommandBuffer);
    EXPECT_FALSE(surface.drawable);
}

TEST_F(DisplaySurfaceMTLTest, ThePresentedDrawableReachesTheFrameSinkTopRowFirst)
{
    VuruzDisplaySurfaceMTL& surface = Build({1, 40, 30, 0, 0});
    MemoryFrameSink sink;
    surface.frameSink = &sink;
    const std::shared_ptr<MTLTexture> texture = ShellNextDrawableTexture(&surface);
    ASSERT_TRUE(texture);
    // B, G, R, A in memory; the second row differs.
    std::vector<uint8_t> pixels(40 * 30 * 4, 0);
    // Fills the 160 bytes of row 0 with one colour and sets just the red byte in row 1, leaving
    // the other rows zero. A flipped image would thus give a different first row.
    for (size_t i = 0; i < 40 * 4; i += 4)
    {
        pixels[i] = 153, pixels[i + 1] = 102, pixels[i + 2] = 51, pixels[i + 3] = 255;
        pixels[40 * 4 + i + 2] = 7;
    }
    texture->replaceRegion(MTLRegion{{0, 0, 0}, {40, 30, 1}}, 0, pixels.data(), 40 * 4);
    PresentFrame();
    ASSERT_EQ(1, sink.GetPresentCount());
    EXPECT_EQ(40, sink.GetWidth());
    EXPECT_EQ(30, sink.GetHeight());
    // Blue 153, green 102, red 51 and alpha 255 in memory must come out with red in the top byte:
    // 0x336699FF. The same column in row 1 gives 0x07000000.
    EXPECT_EQ(sink.GetPixelRGBA(3, 0), uint32_t(51) << 24 | 102u << 16 | 153u << 8 | 255u);
    EXPECT_NE(sink.GetPixelRGBA(3, 0), sink.GetPixelRGBA(3, 1));
}

// Uses the backend directly rather than the fixture's surface and layer, so the record is freed
// here and not in TearDown.
TEST_F(DisplaySurfaceMTLTest, TheBackendMakesMetalRecordsWithALayerOfTheirOwn)
{
    MetalSurfaceBackend backend(m_Device);
    VuruzDisplaySurfaceBase* record = backend.NewSurface();
    EXPECT_EQ(apiMetal, record->api);
    EXPECT_FALSE(backend.HasSystemSurface(record));
    EXPECT_FALSE(backend.MultisamplingSupported());
    // The 8 by 6 size must be set before CreateSystemSurface, and the layer's drawable size is
    // then checked against it.
    record->systemWidth = record->targetWidth = 8;
    record->systemHeight = record->targetHeight = 6;
    backend.CreateSystemSurface(record);
    EXPECT_TRUE(backend.HasSystemSurface(record));
    CAMetalLayer* layer = static_cast<VuruzDisplaySurfaceMTL*>(record)->layer;
    EXPECT_EQ(8u, layer->drawableWidth());
    EXPECT_EQ(6u, layer->drawableHeight());
    backend.FreeSurface(record);
}

// Builds the system surface by hand instead of through Build, so the fields can be dirtied first.
TEST_F(DisplaySurfaceMTLTest, RebuildingTheSystemSurfaceResetsTheProxiesAndSetsUpTheLayer)
{
    m_Surface = NewDisplaySurfaceMTL(&m_Layer, m_Device);
    m_Surface->systemWidth = 40;
    m_Surface->systemHeight = 30;
    m_Surface->srgb = 1;
    m_Surface->framebufferOnly = 1;
    // Values that differ from the expected 0 and -1, so the checks below fail if the rebuild
    // leaves them alone.
    m_Surface->proxiesReset = 5;
    m_Surface->proxyStates[2] = 7;
    CreateSystemRenderingSurfaceMTL(*m_Surface);
    EXPECT_EQ(0, m_Surface->proxiesReset.load());
    for (const std::atomic<int32_t>& state : m_Surface->proxyStates)
        EXPECT_EQ(-1, state.load());
    // With srgb on, the layer and the surface's own colorFormat must both take the sRGB format, or
    // later textures would not match the drawables.
    EXPECT_EQ(MTLPixelFormatBGRA8Unorm_sRGB, m_Layer.pixelFormat());
    EXPECT_EQ(MTLPixelFormatBGRA8Unorm_sRGB, m_Surface->colorFormat);
    EXPECT_TRUE(m_Layer.framebufferOnly());
    EXPECT_TRUE(m_Layer.drawsAsynchronously());
    EXPECT_FALSE(m_Layer.presentsWithTransaction());
    EXPECT_EQ(m_Device, m_Layer.device());
    // Two separate queues are expected, one for the commandQueue that PresentFrame draws its
    // buffer from and one named for presenting.
    EXPECT_NE(m_Surface->commandQueue, m_Surface->presentQueue);
}
} // namespace
