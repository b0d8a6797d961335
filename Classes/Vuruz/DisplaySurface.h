#pragma once
#include <cstdint>

class FrameSink;
struct RenderSurfaceBase;

// Shell graphics API codes.
enum : int32_t
{
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// What a display's rendering surface should look like.
struct RenderingSurfaceParams
{
    int32_t sampleCount;
    // 0 or less: the system size.
    int32_t renderWidth;
    int32_t renderHeight;
    int32_t srgb;
    int32_t wideColor;
    int32_t framebufferOnly;
    int32_t memorylessDepth;
    int32_t noDepthStencil;
    int32_t useCVTextureCache;
};

// The common head of every display surface; each API's surface extends it. Made zero-filled.
struct VuruzDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer;
    RenderSurfaceBase* engineDepthBuffer;
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvPixelBuffer;
    uint32_t targetWidth;
    uint32_t targetHeight;
    uint32_t systemWidth;
    uint32_t systemHeight;
    // 0 when multisampling is not supported.
    int32_t sampleCount;
    int32_t useCVTextureCache;
    int32_t srgb;
    int32_t wideColor;
    int32_t noDepthStencil;
    // Screenshots are only taken on surfaces with this set.
    int32_t allowScreenshot;
    int32_t memorylessDepth;
    int32_t api;
    // Without a screen, where the presented frames go; none drops them.
    FrameSink* frameSink;
};

class DisplayConnection;

// One graphics API's surface steps, as a display calls them. Main thread, except where an API
// presents on its render thread.
class DisplaySurfaceBackend
{
public:
    virtual ~DisplaySurfaceBackend() = default;

    // A new zero-filled record of the API's surface type, api set; the record is the backend's to free.
    virtual VuruzDisplaySurfaceBase* InitRendering(DisplayConnection& display) = 0;
    virtual void FreeSurface(VuruzDisplaySurfaceBase* surface) = 0;
    virtual bool MultisamplingSupported() const = 0;
    // Metal: the layer is set; OpenGL ES: the system framebuffer exists.
    virtual bool HasSystemSurface(const VuruzDisplaySurfaceBase* surface) const = 0;
    // Metal keeps the layer's framebuffer-only flag; the others ignore it.
    virtual void StoreFramebufferOnly(VuruzDisplaySurfaceBase*, int32_t) {}

    virtual void CreateSystemSurface(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void DestroySystemSurface(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void CreateRenderingSurface(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void DestroyRenderingSurface(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void CreateSharedDepthbuffer(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void DestroySharedDepthbuffer(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) = 0;

    virtual void StartFrameRendering(VuruzDisplaySurfaceBase*) {}
    virtual void EndFrameRendering(VuruzDisplaySurfaceBase*) {}
    virtual void PreparePresent(VuruzDisplaySurfaceBase* surface) = 0;
    virtual void Present(VuruzDisplaySurfaceBase* surface) = 0;
    // After a surface is rebuilt outside the engine's frame: make the main context current again and
    // start the frame anew on the main display.
    virtual void AfterEnsureSurface(VuruzDisplaySurfaceBase*) {}
    // The main display's engine buffers were made anew: the engine's frames go into them from now on.
    virtual void MainDisplayBuffersRebuilt(VuruzDisplaySurfaceBase*) {}
};

// Each API registers its steps once; none leaves displays of that API without surfaces.
void RegisterDisplaySurfaceBackend(int32_t api, DisplaySurfaceBackend* backend);
DisplaySurfaceBackend* GetDisplaySurfaceBackend(int32_t api);

// Called by a surface once its frame is resolved, before it goes to the screen; the shell installs the
// render delegate's hook here (the delegate lives above the displays).
void SetDisplayFrameResolvedHook(void (*hook)());
void NotifyDisplayFrameResolved();
