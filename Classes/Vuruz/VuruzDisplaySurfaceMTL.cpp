/*
 * Builds a display's Metal textures, wraps them in engine render surfaces through the installed
 * services, and carries each frame to the screen. Set-up goes from system surface to rendering
 * surface to shared depth buffer to render buffers, since the last step wraps textures that the
 * others made. A frame starts by picking a proxy, may fetch the drawable, prepares the present,
 * presents and then ends. Whether targetColorRT exists decides the path: with it the engine draws
 * there and a blit reaches the system surface, without it the engine draws straight into the
 * system texture.
 */
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"

#include <mutex>
#include <vector>

#include "Classes/ShellAssert.h"
#include "Platform/FrameSink/FrameSink.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalResources.h"

namespace
{
// One table for all displays. Its pointers start null, and each use here tests its pointer first,
// so surfaces can be built before the engine installs its side.
DisplaySurfaceMTLServices s_Services;

const uint32_t kSurfaceTextureUsage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;

// A plain 2D texture with one level. Callers change a copy for multisampling, stencil or
// memoryless storage, so the size and usage stay the same across a surface's attachments.
MTLTextureDescriptor TextureDescriptor(MTLPixelFormat format, uint32_t width, uint32_t height)
{
    MTLTextureDescriptor descriptor;
    descriptor.textureType = MTLTextureType2D;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.depth = 1;
    descriptor.arrayLength = 1;
    descriptor.mipmapLevelCount = 1;
    descriptor.usage = kSurfaceTextureUsage;
    return descriptor;
}

// Falls back to 4 samples, which every Metal device supports: a request for 8 on a device that
// refuses it gives a texture with 4.
uint32_t SupportedSampleCount(const MTLDevice& device, int32_t sampleCount)
{
    return device.supportsTextureSampleCount(uint32_t(sampleCount)) ? uint32_t(sampleCount) : 4;
}

// Type and count must change together, as Metal takes more than one sample only in a multisample
// texture. Callers check first that sampleCount is above 1.
void MakeMultisampled(MTLTextureDescriptor& descriptor, const VuruzDisplaySurfaceMTL& surface)
{
    descriptor.textureType = MTLTextureType2DMultisample;
    descriptor.sampleCount = SupportedSampleCount(*surface.device, surface.sampleCount);
}

// Target-sized buffers carry the surface's samples, screen-sized ones a single sample.
struct BufferSize
{
    uint32_t width, height;
    int32_t samples;
};

BufferSize TargetSize(const VuruzDisplaySurfaceMTL& surface)
{
    return BufferSize{surface.targetWidth, surface.targetHeight, surface.sampleCount};
}

BufferSize SystemSize(const VuruzDisplaySurfaceMTL& surface)
{
    return BufferSize{surface.systemWidth, surface.systemHeight, 1};
}

// Schedules the present on the given command buffer, which the caller must not have committed yet,
// and copies the frame for the sink if it wants one.
void PresentDrawable(MTLCommandBuffer& commandBuffer, const VuruzDisplaySurfaceMTL& surface)
{
    commandBuffer.presentDrawable(surface.drawable);
    FrameSink* sink = surface.frameSink;
    if (sink == nullptr || !sink->WantsFrame())
        return;
    // The texture holds the frame once the command buffer has run; the drawable keeps it alive until then.
    std::shared_ptr<MTLTexture> texture = surface.drawable->texture();
    // Told before the handler is added, so the sink hears of the frame ahead of its pixels. The
    // handler keeps the bare sink pointer, so the sink must outlive the command buffer's
    // completion.
    sink->FrameOnItsWay();
    commandBuffer.addCompletedHandler([sink, texture](MTLCommandBuffer&) {
        FrameImage frame;
        frame.width = int(texture->width());
        frame.height = int(texture->height());
        // Four bytes a pixel with no padding: a texture 1170 wide gives rows of 4680 bytes.
        frame.rowBytes = frame.width * 4;
        frame.order = FrameImage::kBGRA8;
        std::vector<uint8_t> pixels(size_t(frame.rowBytes) * size_t(frame.height));
        texture->getBytes(pixels.data(), size_t(frame.rowBytes), MTLRegion{{0, 0, 0}, {texture->width(), texture->height(), 1}}, 0);
        // The pixels belong to this handler's vector, so the pointer in the frame is good only
        // until PresentFrame returns.
        frame.pixels = pixels.data();
        sink->PresentFrame(frame);
    });
}

void DestroyEngineSurface(RenderSurfaceBase*& surface)
{
    if (surface != nullptr && s_Services.destroySurface != nullptr)
        s_Services.destroySurface(surface);
    surface = nullptr;
}

// Hands over the present engine surface, or null at first, and stores the one returned, so the
// same call both creates and updates. A linked surface gets the display record, through which the
// engine can swap the proxy for the drawable; an unlinked one stays on its texture.
void UpdateColorSurface(VuruzDisplaySurfaceMTL& surface, RenderSurfaceBase*& buffer,
                        const std::shared_ptr<MTLTexture>& texture, const std::shared_ptr<MTLTexture>& resolve,
                        const BufferSize& size, bool linked)
{
    if (s_Services.createColorSurface != nullptr)
        buffer = s_Services.createColorSurface(buffer, texture, resolve, size.width, size.height, size.samples,
                                               linked ? &surface : nullptr);
}

void UpdateDepthSurface(RenderSurfaceBase*& buffer, const std::shared_ptr<MTLTexture>& depth,
                        const std::shared_ptr<MTLTexture>& stencil, const BufferSize& size)
{
    if (s_Services.createDepthSurface != nullptr)
        buffer = s_Services.createDepthSurface(buffer, depth, stencil, size.width, size.height, size.samples);
}
} // namespace

void SetDisplaySurfaceMTLServices(const DisplaySurfaceMTLServices& services)
{
    s_Services = services;
}

const DisplaySurfaceMTLServices& GetDisplaySurfaceMTLServices()
{
    return s_Services;
}

// The parentheses after new zero the plain fields, such as proxyIndex. The layer is kept as a bare
// pointer and must outlive the record.
VuruzDisplaySurfaceMTL* NewDisplaySurfaceMTL(CAMetalLayer* layer, std::shared_ptr<MTLDevice> device)
{
    VuruzDisplaySurfaceMTL* surface = new VuruzDisplaySurfaceMTL();
    surface->layer = layer;
    surface->device = std::move(device);
    // Goes through the record, because the device parameter was emptied by the move above.
    surface->commandQueue = surface->device->newCommandQueue();
    surface->presentQueue = surface->device->newCommandQueue();
    return surface;
}

void DeleteDisplaySurfaceMTL(VuruzDisplaySurfaceMTL* surface)
{
    delete surface;
}

// Wide colour needs both the surface's flag and the engine's word that it is supported. With
// wideColor 1 and srgb 0 but no such service, the result is BGRA8Unorm. The layer, proxies and
// targets all take their format from here, so they agree as long as the flags do not change
// between the builds.
MTLPixelFormat ColorFormatForSurface(const VuruzDisplaySurfaceMTL& surface)
{
    if (surface.wideColor != 0 && s_Services.wideColorSupported != nullptr && s_Services.wideColorSupported())
        return surface.srgb != 0 ? MTLPixelFormatBGR10_XR_sRGB : MTLPixelFormatBGR10_XR;
    return surface.srgb != 0 ? MTLPixelFormatBGRA8Unorm_sRGB : MTLPixelFormatBGRA8Unorm;
}

void CreateSystemRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface)
{
    // The proxies below get the same format and size as the layer's drawables, so one can stand in
    // for the other in the system surface during a frame.
    const MTLPixelFormat format = ColorFormatForSurface(surface);
    CAMetalLayer& layer = *surface.layer;
    // Drawables are presented through a command buffer, not with a Core Animation transaction.
    layer.setPresentsWithTransaction(false);
    layer.setDrawsAsynchronously(true);
    layer.setDevice(surface.device);
    layer.setPixelFormat(format);
    layer.setFramebufferOnly(surface.framebufferOnly != 0);
    layer.setDrawableSize(surface.systemWidth, surface.systemHeight);
    surface.colorFormat = format;

    const MTLTextureDescriptor descriptor = TextureDescriptor(format, surface.systemWidth, surface.systemHeight);
    // The render thread reads the proxies under the same lock.
    std::lock_guard<std::recursive_mutex> lock(layer.Monitor());
    // The counter, the states and the textures are replaced under one lock, so a reader holding it
    // never sees new textures with old states.
    surface.proxiesReset.store(0, std::memory_order_seq_cst);
    for (int slot = 0; slot < 3; ++slot)
    {
        surface.proxyStates[slot].store(-1, std::memory_order_seq_cst);
        surface.proxyColorTextures[slot] = surface.device->newTextureWithDescriptor(descriptor);
    }
}

void DestroySystemRenderingSurfaceMTL(VuruzDisplaySurfaceMTL&)
{
    // The next build replaces the proxies; the record releases the last ones.
}

void CreateRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface)
{
    // Must come first: a targetColorRT left from the last build would hide the need for a new one
    // and keep the frame on the blit path.
    DestroyRenderingSurfaceMTL(surface);
    const MTLPixelFormat format = ColorFormatForSurface(surface);
    const uint32_t width = surface.targetWidth, height = surface.targetHeight;
    const MTLTextureDescriptor single = TextureDescriptor(format, width, height);
    // No video texture cache in this shell: a cache-backed target is a plain texture.
    if (width != surface.systemWidth || height != surface.systemHeight || surface.useCVTextureCache != 0)
    {
        // A 1280x720 target on a 1920x1080 screen needs this texture. With equal sizes, one sample
        // and no cache flag, neither texture is made and the engine renders into the system
        // texture.
        surface.targetColorRT = surface.device->newTextureWithDescriptor(single);
        surface.targetColorRT->setLabel("targetColorRT");
    }
    if (surface.sampleCount > 1)
    {
        MTLTextureDescriptor multi = single;
        MakeMultisampled(multi, surface);
        surface.targetAAColorRT = surface.device->newTextureWithDescriptor(multi);
        surface.targetAAColorRT->setLabel("targetAAColorRT");
        // Multisampling always resolves into a texture of its own, then reaches the screen by a blit.
        if (!surface.targetColorRT)
            surface.targetColorRT = surface.device->newTextureWithDescriptor(single);
    }
}

void DestroyRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface)
{
    surface.targetColorRT.reset();
    surface.targetAAColorRT.reset();
    surface.cvTextureCacheTexture = nullptr;
    surface.cvPixelBuffer = nullptr;
    surface.cvTextureCache = nullptr;
}

// Uses the target's size and the same sample count as targetAAColorRT, because the attachments of
// one Metal pass must agree in samples. With noDepthStencil set, both textures stay null and the
// engine's depth surface is updated with nulls.
void CreateSharedDepthbufferMTL(VuruzDisplaySurfaceMTL& surface)
{
    DestroySharedDepthbufferMTL(surface);
    if (surface.noDepthStencil != 0)
        return;
    MTLTextureDescriptor depth = TextureDescriptor(MTLPixelFormatDepth32Float, surface.targetWidth, surface.targetHeight);
    if (surface.sampleCount > 1)
        MakeMultisampled(depth, surface);
    // Copied before the storage mode changes below, so that stencil keeps ordinary storage.
    MTLTextureDescriptor stencil = depth;
    stencil.pixelFormat = MTLPixelFormatStencil8;
    // Stencil is never memoryless: plug-ins may read it after the pass.
    if (surface.memorylessDepth != 0)
        depth.storageMode = MTLStorageModeMemoryless;
    surface.depthTexture = surface.device->newTextureWithDescriptor(depth);
    surface.stencilTexture = surface.device->newTextureWithDescriptor(stencil);
}

void DestroySharedDepthbufferMTL(VuruzDisplaySurfaceMTL& surface)
{
    surface.depthTexture.reset();
    surface.stencilTexture.reset();
}

void CreateVuruzRenderBuffersMTL(VuruzDisplaySurfaceMTL& surface)
{
    // Samples go with the size: the engine's surfaces get the target's count, the system's get 1.
    const BufferSize target = TargetSize(surface), system = SystemSize(surface);
    // Until the drawable is fetched the frame lives in a proxy. The remainder keeps the slot in 0
    // to 2: index 4 uses slot 1.
    surface.currentColorTexture = surface.proxyColorTextures[surface.proxyIndex % 3];
    if (surface.targetAAColorRT)
        UpdateColorSurface(surface, surface.engineColorBuffer, surface.targetAAColorRT, surface.targetColorRT, target, false);
    else if (surface.targetColorRT)
        UpdateColorSurface(surface, surface.engineColorBuffer, surface.targetColorRT, nullptr, target, false);
    else
        UpdateColorSurface(surface, surface.engineColorBuffer, surface.currentColorTexture, nullptr, target, true);
    UpdateDepthSurface(surface.engineDepthBuffer, surface.depthTexture, surface.stencilTexture, target);
    UpdateColorSurface(surface, surface.systemColorBuffer, surface.currentColorTexture, nullptr, system, true);
    // The system depth surface has a size but no textures; it is there to be passed to the
    // back-buffer blit.
    UpdateDepthSurface(surface.systemDepthBuffer, nullptr, nullptr, system);
}

void DestroyVuruzRenderBuffersMTL(VuruzDisplaySurfaceMTL& surface)
{
    DestroyEngineSurface(surface.engineColorBuffer);
    DestroyEngineSurface(surface.engineDepthBuffer);
    DestroyEngineSurface(surface.systemColorBuffer);
    DestroyEngineSurface(surface.systemDepthBuffer);
}

// Drops the last drawable and points the system surface at this frame's proxy. The engine's colour
// surface follows only when it shares that texture. Testing targetColorRT is enough, since a
// multisampled surface has one too.
void StartFrameRenderingMTL(VuruzDisplaySurfaceMTL& surface)
{
    surface.drawable.reset();
    surface.currentColorTexture = surface.proxyColorTextures[surface.proxyIndex % 3];
    UpdateColorSurface(surface, surface.systemColorBuffer, surface.currentColorTexture, nullptr, SystemSize(surface), true);
    if (surface.targetColorRT)
        return;
    UpdateColorSurface(surface, surface.engineColorBuffer, surface.currentColorTexture, nullptr, TargetSize(surface), true);
}

std::shared_ptr<MTLTexture> ShellNextDrawableTexture(VuruzDisplaySurfaceMTL* surface)
{
    if (surface == nullptr)
        return nullptr;
    // Later calls in the frame return the same texture. After a failure the drawable stays null,
    // so the next call asks the layer again, and currentColorTexture still names the proxy.
    if (!surface->drawable)
    {
        surface->drawable = surface->layer->nextDrawable();
        if (!surface->drawable)
            return nullptr;
    }
    surface->currentColorTexture = surface->drawable->texture();
    return surface->currentColorTexture;
}

// The blit must be encoded before the present. Without targetColorRT the engine has already drawn
// into the system texture, so there is nothing to copy; the frame-resolved hook runs either way.
void PreparePresentMTL(VuruzDisplaySurfaceMTL& surface)
{
    if (surface.targetColorRT && s_Services.blitToBackbuffer != nullptr)
        s_Services.blitToBackbuffer(surface.engineColorBuffer, surface.systemColorBuffer, surface.systemDepthBuffer);
    if (s_Services.frameResolved != nullptr)
        s_Services.frameResolved();
}

// Adds the present to the engine's own command buffer and leaves the commit to the engine. A frame
// that never fetched a drawable is skipped.
void PresentMTL(VuruzDisplaySurfaceMTL& surface)
{
    if (!surface.drawable || s_Services.currentCommandBuffer == nullptr)
        return;
    if (std::shared_ptr<MTLCommandBuffer> commandBuffer = s_Services.currentCommandBuffer())
        PresentDrawable(*commandBuffer, surface);
}

void PresentNonMainDisplayMTL(VuruzDisplaySurfaceMTL& surface)
{
    if (!surface.drawable)
        return;
    // Held uncommitted until EndFrameRenderingMTL, so that the present reaches the GPU after the
    // engine's frame.
    surface.presentCommandBuffer = surface.presentQueue->commandBuffer();
    PresentDrawable(*surface.presentCommandBuffer, surface);
}

void EndFrameRenderingMTL(VuruzDisplaySurfaceMTL& surface)
{
    if (surface.presentCommandBuffer)
    {
        // A display's present must follow the engine's frame onto the GPU.
        if (s_Services.currentCommandBuffer != nullptr && s_Services.currentCommandBuffer() != nullptr)
            SHELL_ASSERT_FAILURE("VuruzCurrentMTLCommandBuffer() == nil", "Classes/Vuruz/MetalHelper", __LINE__);
        surface.presentCommandBuffer->enqueue();
        surface.presentCommandBuffer->commit();
        surface.presentCommandBuffer.reset();
    }
    // Releasing the drawable gives it back to the layer, whose pool is small; keeping it could
    // make a later nextDrawable wait.
    surface.currentColorTexture.reset();
    surface.drawable.reset();
}
