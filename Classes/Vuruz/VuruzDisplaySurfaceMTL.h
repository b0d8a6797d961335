#pragma once
#include "Classes/Vuruz/DisplaySurface.h"
#include "Platform/Metal/MetalTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CAMetalLayer;
class MTLCommandBuffer;
class MTLCommandQueue;
class MTLDevice;
class MTLDrawable;
class MTLTexture;

// A display's surface on Metal: the view's layer, two queues, three screen-sized proxies rendered
// into until the frame first needs the drawable, and the rendering-size target, resolve, depth and
// stencil textures. Main thread, except the drawable fetch, which the render thread may make.
struct VuruzDisplaySurfaceMTL : VuruzDisplaySurfaceBase
{
    CAMetalLayer* layer;
    std::shared_ptr<MTLDevice> device;
    std::shared_ptr<MTLCommandQueue> commandQueue;
    // Supplies the command buffers that present displays other than the main one.
    std::shared_ptr<MTLCommandQueue> presentQueue;
    std::shared_ptr<MTLCommandBuffer> presentCommandBuffer;
    std::shared_ptr<MTLDrawable> drawable;
    std::shared_ptr<MTLTexture> proxyColorTextures[3];
    int32_t proxyIndex;
    std::atomic<int32_t> proxiesReset;
    std::atomic<int32_t> proxyStates[3];
    std::shared_ptr<MTLTexture> currentColorTexture;
    std::shared_ptr<MTLTexture> targetColorRT;
    std::shared_ptr<MTLTexture> targetAAColorRT;
    std::shared_ptr<MTLTexture> depthTexture;
    std::shared_ptr<MTLTexture> stencilTexture;
    MTLPixelFormat colorFormat;
    int32_t framebufferOnly;
};

// What the surface needs of the engine: render surfaces over its textures, the back-buffer blit and
// the frame's command buffer. Installed by the engine's side; without it no engine surfaces are made
// and nothing is blitted.
struct DisplaySurfaceMTLServices
{
    // Create, or update the given surface, of the size and samples; displayLink makes the texture the
    // display's drawable on first use.
    RenderSurfaceBase* (*createColorSurface)(RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& texture,
                                             const std::shared_ptr<MTLTexture>& resolveTexture, uint32_t width,
                                             uint32_t height, int32_t samples, VuruzDisplaySurfaceMTL* displayLink) = nullptr;
    RenderSurfaceBase* (*createDepthSurface)(RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& depth,
                                             const std::shared_ptr<MTLTexture>& stencil, uint32_t width,
                                             uint32_t height, int32_t samples) = nullptr;
    void (*destroySurface)(RenderSurfaceBase* surface) = nullptr;
    void (*blitToBackbuffer)(RenderSurfaceBase* source, RenderSurfaceBase* color, RenderSurfaceBase* depth) = nullptr;
    std::shared_ptr<MTLCommandBuffer> (*currentCommandBuffer)() = nullptr;
    // The capabilities report wide colour and the main screen shows the P3 gamut.
    bool (*wideColorSupported)() = nullptr;
    // The render delegate's frame-resolved hook, when it answers it.
    void (*frameResolved)() = nullptr;
};
void SetDisplaySurfaceMTLServices(const DisplaySurfaceMTLServices& services);
const DisplaySurfaceMTLServices& GetDisplaySurfaceMTLServices();

// A zeroed record over the layer and the device, with the display's two queues.
VuruzDisplaySurfaceMTL* NewDisplaySurfaceMTL(CAMetalLayer* layer, std::shared_ptr<MTLDevice> device);
// Releases what the record holds; the engine surfaces must be gone (DestroyVuruzRenderBuffersMTL).
void DeleteDisplaySurfaceMTL(VuruzDisplaySurfaceMTL* surface);

MTLPixelFormat ColorFormatForSurface(const VuruzDisplaySurfaceMTL& surface);
void CreateSystemRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface);
void DestroySystemRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface);
void CreateRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface);
void DestroyRenderingSurfaceMTL(VuruzDisplaySurfaceMTL& surface);
void CreateSharedDepthbufferMTL(VuruzDisplaySurfaceMTL& surface);
void DestroySharedDepthbufferMTL(VuruzDisplaySurfaceMTL& surface);
void CreateVuruzRenderBuffersMTL(VuruzDisplaySurfaceMTL& surface);
void DestroyVuruzRenderBuffersMTL(VuruzDisplaySurfaceMTL& surface);

void StartFrameRenderingMTL(VuruzDisplaySurfaceMTL& surface);
// The drawable's texture, acquired on the first call of a frame; null for a null surface or when the
// layer has no drawable to give (the frame then stays in the proxy and is not presented).
std::shared_ptr<MTLTexture> ShellNextDrawableTexture(VuruzDisplaySurfaceMTL* surface);
void PreparePresentMTL(VuruzDisplaySurfaceMTL& surface);
// Also hands the drawable's pixels to the surface's frame sink once the frame has run on the GPU.
void PresentMTL(VuruzDisplaySurfaceMTL& surface);
void PresentNonMainDisplayMTL(VuruzDisplaySurfaceMTL& surface);
void EndFrameRenderingMTL(VuruzDisplaySurfaceMTL& surface);
