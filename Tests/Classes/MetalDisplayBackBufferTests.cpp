/*
 * Runs the Metal graphics device over a 40 x 30 display surface and checks where a clear is drawn
 * and which pixels come out at the end. The fixture joins a layer that hands out drawables, a
 * shell that answers the device from the surface, and a sink that keeps presented frames in
 * memory. A test calls Start with a sample count, clears through ClearPass, looks at the pass,
 * then calls PresentAndWait and reads pixels back. Validation messages collected on the way become
 * test failures in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/MetalMainDisplay.h"
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/FrameSink/MemoryFrameSink.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalValidation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Math/ColorRGBAf.h"

// The Metal device over a display's surface as the player has it: the surface's engine surfaces are
// the back buffer, the present copies the resolved frame onto the drawable.
namespace
{
// A layer that counts the drawables asked of it.
class CountingLayer : public CAMetalLayer
{
public:
    CountingLayer() : CAMetalLayer(0, 0) {}
    std::shared_ptr<MTLDrawable> nextDrawable() override
    {
        // Counted before the base class is asked, so a request that yields no drawable counts too.
        ++asked;
        last = CAMetalLayer::nextDrawable();
        return last;
    }
    int asked = 0;
    // Keeps the latest drawable alive, so a test can compare its texture with the one a pass draws
    // into.
    std::shared_ptr<MTLDrawable> last;
};

// The main display's part of the shell over one surface, as MetalMainDisplay answers it.
class SurfaceShell : public MetalShell
{
public:
    // The surface is borrowed: the fixture creates and deletes it, and the shell must not be asked
    // for it after that.
    SurfaceShell(std::shared_ptr<MTLDevice> device, VuruzDisplaySurfaceMTL& surface) : m_Device(std::move(device)), m_Surface(surface) {}

    std::shared_ptr<MTLDevice> MetalDevice() override { return m_Device; }
    std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() override { return m_Surface.commandQueue; }
    std::shared_ptr<MTLTexture> NextDrawableTexture() override { return ShellNextDrawableTexture(&m_Surface); }
    std::shared_ptr<MTLTexture> DisplayDrawableTexture(void* display) override
    {
        // The cast is unchecked, so the display handed in has to be a VuruzDisplaySurfaceMTL.
        return ShellNextDrawableTexture(static_cast<VuruzDisplaySurfaceMTL*>(display));
    }
    bool MainDisplayEngineBuffers(RenderSurfaceBase*& color, RenderSurfaceBase*& depth) override
    {
        // Both pointers are written even when the answer is false, so a caller has to go by the
        // result. One buffer without the other counts as none.
        color = m_Surface.engineColorBuffer;
        depth = m_Surface.engineDepthBuffer;
        return color != nullptr && depth != nullptr;
    }
    void NotifyPresent(const VuruzFrameStats*) override
    {
        // The preparation has to come before the present itself. The frame statistics are not
        // used.
        PreparePresentMTL(m_Surface);
        PresentMTL(m_Surface);
    }
    void ShellEndFrameRendering() override { EndFrameRenderingMTL(m_Surface); }
    void StartFrameRendering() override { StartFrameRenderingMTL(m_Surface); }
    void GetMainDisplaySize(int32_t& width, int32_t& height) override
    {
        width = int32_t(m_Surface.targetWidth);
        height = int32_t(m_Surface.targetHeight);
    }
    // Fixed answers, so that the device sees the same system wherever the tests run.
    int32_t GetOSVersionNumbers() override { return 130000; }
    int32_t GetGraphicsMemoryMB() override { return 1024; }

private:
    std::shared_ptr<MTLDevice> m_Device;
    VuruzDisplaySurfaceMTL& m_Surface;
};

class MetalDisplayBackBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the Metal device is made, so messages from its creation are collected
        // as well. The handler captures the fixture, which is why TearDown must put the previous
        // one back.
        m_PreviousValidation = SetMTLValidationHandler([this](const std::string& message) { m_Reports.push_back(message); });
        m_MetalDevice = std::make_shared<MTLDevice>(MTLDeviceSettings());
        SetDisplaySurfaceMTLServices(EngineDisplaySurfaceServicesMTL());
    }

    void TearDown() override
    {
        // The device is null when Start did not get as far as creating it, and then there are no
        // engine render buffers to destroy either. Otherwise they go first, while the device is
        // still the current one, and pending work is waited for before it is deleted.
        if (m_Device != nullptr)
        {
            DestroyVuruzRenderBuffersMTL(*m_Surface);
            m_MetalDevice->WaitUntilIdle();
            SetRealGfxDevice(nullptr);
            VZ_DELETE(m_Device, kMemGfxDevice);
        }
        // Waits here too, since the surface is deleted next even if the block above was skipped.
        m_MetalDevice->WaitUntilIdle();
        if (m_Surface != nullptr)
            DeleteDisplaySurfaceMTL(m_Surface);
        PurgeRetiredScratchRecords(true);
        // The shell was registered by raw pointer, so it is unregistered before it is freed.
        SetMetalShell(nullptr);
        m_Shell.reset();
        gMetalDevice.reset();
        ResetGraphicsCaps();
        GetGraphicsCapsMetalForUpdate() = GraphicsCapsMetal();
        SetDisplaySurfaceMTLServices(DisplaySurfaceMTLServices());
        SetMTLValidationHandler(m_PreviousValidation);
        // Reported last, so that messages raised during the teardown above fail the test too.
        for (const std::string& report : m_Reports)
            ADD_FAILURE() << "validation report: " << report;
    }

    // The surface at the screen's size with the samples, the device over it, its first frame started.
    void Start(int32_t sampleCount)
    {
        // The order matters: size, samples and sink are set before the rendering surfaces are
        // created from them, the shell is registered before the device that asks it, and the
        // engine's render buffers are made once that device is the current one.
        m_Surface = NewDisplaySurfaceMTL(&m_Layer, m_MetalDevice);
        m_Surface->api = apiMetal;
        m_Surface->systemWidth = m_Surface->targetWidth = 40;
        m_Surface->systemHeight = m_Surface->targetHeight = 30;
        m_Surface->sampleCount = sampleCount;
        m_Surface->frameSink = &m_Sink;
        CreateSystemRenderingSurfaceMTL(*m_Surface);
        CreateRenderingSurfaceMTL(*m_Surface);
        CreateSharedDepthbufferMTL(*m_Surface);
        m_Shell.reset(new SurfaceShell(m_MetalDevice, *m_Surface));
        SetMetalShell(m_Shell.get());
        m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetalBackend());
        ASSERT_NE(nullptr, m_Device);
        SetRealGfxDevice(m_Device);
        CreateVuruzRenderBuffersMTL(*m_Surface);
        StartFrameRenderingMTL(*m_Surface);
        m_Device->StartFrameOnSurfaces();
    }

    // Clears and returns the first colour attachment of the resulting pass. The reference may
    // point into the device's own descriptor, so read it before presenting.
    const MTLRenderPassColorAttachmentDescriptor& ClearPass()
    {
        m_Device->Clear(7, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
        const MTLRenderPassDescriptor* pass = m_Device->GetContext().GetRenderPassDescriptor();
        // Static, so the reference stays valid after the return. Its empty textures make a test's
        // comparison fail instead of dereferencing null.
        static const MTLRenderPassColorAttachmentDescriptor none;
        return pass != nullptr && pass->colorAttachments[0] ? *pass->colorAttachments[0] : none;
    }

    void PresentAndWait()
    {
        m_Device->PresentFrame();
        m_Device->FinishRendering();
        // Frames reach the sink some time after the present, so pixels may be read only after this
        // wait.
        ASSERT_TRUE(m_Sink.WaitForFramesOnTheirWay(10.0));
    }

    // The surface is given the plain addresses of the layer and the sink, so both must outlive it;
    // TearDown deletes the surface before the members go.
    CountingLayer m_Layer;
    MemoryFrameSink m_Sink;
    std::shared_ptr<MTLDevice> m_MetalDevice;
    std::unique_ptr<SurfaceShell> m_Shell;
    VuruzDisplaySurfaceMTL* m_Surface = nullptr;
    GfxDeviceMetal* m_Device = nullptr;

private:
    MTLValidationHandler m_PreviousValidation;
    std::vector<std::string> m_Reports;
};
} // namespace

TEST_F(MetalDisplayBackBufferTest, WithFourSamplesTheDeviceDrawsIntoTheMultisampledTargetAndTheResolveReachesTheDrawable)
{
    Start(4);
    ASSERT_TRUE(m_Surface->targetAAColorRT);
    // Sampling the engine colour surface reads the resolved pixels.
    const MetalTextureEntry* entry = MetalTextureMap::Lookup(m_Surface->engineColorBuffer->textureID.m_ID);
    ASSERT_NE(nullptr, entry);
    // The texture map's second texture is the one that is sampled, and it must be the resolved
    // target, not the multisampled one.
    EXPECT_EQ(m_Surface->targetColorRT, entry->secondTexture);
    const MTLRenderPassColorAttachmentDescriptor& color = ClearPass();
    EXPECT_EQ(m_Surface->targetAAColorRT, color.texture);
    EXPECT_EQ(m_Surface->targetColorRT, color.resolveTexture);
    // The pass drew offscreen: no drawable yet.
    EXPECT_EQ(0, m_Layer.asked);

    PresentAndWait();
    EXPECT_EQ(1, m_Layer.asked);
    EXPECT_EQ(1, m_Sink.GetPresentCount());
    // The corners, edges and middle of the 40 x 30 frame, so a copy that misses a border shows.
    // The clear colour in bytes is 0.2 * 255 = 0x33, 0.4 * 255 = 0x66, 0.6 * 255 = 0x99 and full
    // alpha 0xff.
    for (int y : {0, 15, 29})
        for (int x : {0, 20, 39})
            EXPECT_EQ(0x336699ffu, m_Sink.GetPixelRGBA(x, y)) << x << ", " << y;
}

TEST_F(MetalDisplayBackBufferTest, WithoutSamplesTheDeviceDrawsStraightIntoTheDrawable)
{
    Start(1);
    // With one sample there is no offscreen colour target, so the pass itself has to ask the layer
    // for a drawable.
    ASSERT_FALSE(m_Surface->targetColorRT);
    const MTLRenderPassColorAttachmentDescriptor& color = ClearPass();
    ASSERT_TRUE(m_Layer.last);
    EXPECT_EQ(m_Layer.last->texture(), color.texture);
    EXPECT_FALSE(color.resolveTexture);

    PresentAndWait();
    // Still one: the present uses the drawable the pass already drew into and does not ask for
    // another.
    EXPECT_EQ(1, m_Layer.asked);
    EXPECT_EQ(0x336699ffu, m_Sink.GetPixelRGBA(20, 15));
}
