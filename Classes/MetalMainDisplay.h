#pragma once
#include <memory>
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"

class MetalSurfaceBackend;
class MTLDevice;

// What the Metal device asks of the shell, answered by the main display's Metal surface: built by the
// display manager when the device is made, its drawable taken when the device starts a frame,
// presented with the other displays through the application controller's present callback. Once the
// device is up the engine renders into the surface's engine colour and depth surfaces, its back buffer.
class MetalMainDisplay : public MetalShell
{
public:
    explicit MetalMainDisplay(std::shared_ptr<MTLDevice> device);
    ~MetalMainDisplay() override;

    std::shared_ptr<MTLDevice> MetalDevice() override { return m_Device; }
    void ShellMainDisplayInitRendering() override;
    std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() override;
    // The target when there is one, else the drawable, else (none to be had) the proxy of the frame.
    std::shared_ptr<MTLTexture> NextDrawableTexture() override;
    std::shared_ptr<MTLTexture> DisplayDrawableTexture(void* display) override;
    bool MainDisplayEngineBuffers(RenderSurfaceBase*& color, RenderSurfaceBase*& depth) override;
    // Once the device is up: multisampling becomes available and the surface gets its engine surfaces.
    void GfxDeviceReady();
    std::shared_ptr<MTLTexture> MainDisplayDepthTexture() override;
    std::shared_ptr<MTLTexture> MainDisplayStencilTexture() override;
    void NotifyPresent(const VuruzFrameStats* stats) override;
    void ShellEndFrameRendering() override;
    void StartFrameRendering() override;
    void GetMainDisplaySize(int32_t& width, int32_t& height) override;
    int32_t GetOSVersionNumbers() override;
    int32_t GetGraphicsMemoryMB() override;

    VuruzDisplaySurfaceMTL* surface() const { return m_Surface; }
    MetalSurfaceBackend& backend() { return *m_Backend; }

private:
    std::shared_ptr<MTLDevice> m_Device;
    std::unique_ptr<MetalSurfaceBackend> m_Backend;
    VuruzDisplaySurfaceMTL* m_Surface = nullptr;
};

// What the Metal surfaces need of the engine, answered by the engine's side of the surfaces: engine
// surfaces over their textures, the copy onto the drawable, the frame's command buffer.
DisplaySurfaceMTLServices EngineDisplaySurfaceServicesMTL();

// The shell's main display on Metal, made when Metal is selected; null otherwise.
MetalMainDisplay* ShellMetalMainDisplay();
void SetShellMetalMainDisplay(std::unique_ptr<MetalMainDisplay> display);
