#pragma once
#include <cstdint>
#include <memory>
#include "Runtime/GfxDevice/VuruzFrameStats.h"

class MTLCommandQueue;
class MTLDevice;
class MTLTexture;
struct RenderSurfaceBase;

// What the Metal device asks of the iOS shell. The shell that owns the display surfaces installs one;
// without one there is no Metal device.
class MetalShell
{
public:
    virtual ~MetalShell() = default;

    // The device the shell selected; null means no Metal.
    virtual std::shared_ptr<MTLDevice> MetalDevice() = 0;
    virtual void ShellMainDisplayInitRendering() {}
    virtual void InstallMetalDescriptorShims() {}
    virtual std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() = 0;
    virtual std::shared_ptr<MTLCommandQueue> ShellMainDisplaySecondCommandQueue() { return ShellMainDisplayCommandQueue(); }
    // Acquires the display's next drawable (at most once a frame); null when none can be had.
    virtual std::shared_ptr<MTLTexture> NextDrawableTexture() = 0;
    // The same for the display a surface is linked to (the main one unless the shell says otherwise).
    virtual std::shared_ptr<MTLTexture> DisplayDrawableTexture(void* display)
    {
        (void)display;
        return NextDrawableTexture();
    }
    // The main display's engine colour and depth surfaces, when the shell made them: each frame they
    // become the back buffer. False leaves the back buffer over NextDrawableTexture and the depth
    // and stencil textures below.
    virtual bool MainDisplayEngineBuffers(RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
    {
        color = depth = nullptr;
        return false;
    }
    // The main display's depth and stencil textures; null when the display has none.
    virtual std::shared_ptr<MTLTexture> MainDisplayDepthTexture() { return nullptr; }
    virtual std::shared_ptr<MTLTexture> MainDisplayStencilTexture() { return nullptr; }
    // Presents the main display's drawable on the current command buffer, then the other displays.
    virtual void NotifyPresent(const VuruzFrameStats* stats) = 0;
    virtual void ShellEndFrameRendering() {}
    virtual void StartFrameRendering() {}
    // Size of the main display's colour surface.
    virtual void GetMainDisplaySize(int32_t& width, int32_t& height) = 0;
    // major * 10000 + minor * 100 + patch.
    virtual int32_t GetOSVersionNumbers() = 0;
    virtual int32_t GetGraphicsMemoryMB() = 0;
    // The project's first active colour gamut is Display P3.
    virtual bool IsActiveColorGamutDisplayP3() { return false; }
};

// The installed shell (null: none); returns the previous one.
MetalShell* SetMetalShell(MetalShell* shell);
MetalShell* GetMetalShell();
