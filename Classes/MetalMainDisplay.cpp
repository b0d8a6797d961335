/*
 * Connects the engine's Metal device to the main display's surface. Construction registers the
 * surface backend and a table of engine functions that the surfaces call back through. The surface
 * itself is found lazily, when the device first asks for rendering or for the command queue, and
 * its engine buffers follow in GfxDeviceReady. The surface pointer is borrowed from the display,
 * and until it is set the queries answer null, zero or false.
 */
#include "Classes/MetalMainDisplay.h"

#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/MetalSurfaceBackend.h"
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/Metal/MetalResources.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
std::unique_ptr<MetalMainDisplay> s_MainDisplay;

// Colour and depth surfaces share this description, so their size and sample count agree when the
// callers pass the same values.
ShellRenderBufferDesc Desc(uint32_t width, uint32_t height, int32_t samples)
{
    return ShellRenderBufferDesc{width, height, 1, samples, 1};
}

RenderSurfaceBase* CreateColorSurface(RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& texture,
                                      const std::shared_ptr<MTLTexture>& resolveTexture, uint32_t width,
                                      uint32_t height, int32_t samples, VuruzDisplaySurfaceMTL* displayLink)
{
    return iPhonePlayerCreateExternalColorSurfaceMTL(surface, texture, resolveTexture, Desc(width, height, samples),
                                                     displayLink);
}

RenderSurfaceBase* CreateDepthSurface(RenderSurfaceBase* surface, const std::shared_ptr<MTLTexture>& depth,
                                      const std::shared_ptr<MTLTexture>& stencil, uint32_t width, uint32_t height,
                                      int32_t samples)
{
    return iPhonePlayerCreateExternalDepthSurfaceMTL(surface, depth, stencil, Desc(width, height, samples));
}

} // namespace

DisplaySurfaceMTLServices EngineDisplaySurfaceServicesMTL()
{
    // Plain function pointers: the two create entries go through the local wrappers, which pack
    // size and samples into a description, and the others point straight at engine functions.
    DisplaySurfaceMTLServices services;
    services.createColorSurface = &CreateColorSurface;
    services.createDepthSurface = &CreateDepthSurface;
    services.destroySurface = &iPhonePlayerDestroyRenderSurface;
    services.blitToBackbuffer = &iPhonePlayerBlitToBackbuffer;
    services.currentCommandBuffer = &VuruzCurrentMTLCommandBuffer;
    services.wideColorSupported = &iPhonePlayerWideColorSupported;
    services.frameResolved = &NotifyDisplayFrameResolved;
    return services;
}

// The backend is built from m_Device, not from the moved-from parameter; this relies on m_Device
// being declared before m_Backend.
MetalMainDisplay::MetalMainDisplay(std::shared_ptr<MTLDevice> device)
    : m_Device(std::move(device)), m_Backend(new MetalSurfaceBackend(m_Device))
{
    SetDisplaySurfaceMTLServices(EngineDisplaySurfaceServicesMTL());
    RegisterDisplaySurfaceBackend(apiMetal, m_Backend.get());
}

// The surface is the main display's; it goes with the displays, before this.
MetalMainDisplay::~MetalMainDisplay()
{
    // Unregisters only its own backend, so one registered since by another object stays in place.
    if (GetDisplaySurfaceBackend(apiMetal) == m_Backend.get())
        RegisterDisplaySurfaceBackend(apiMetal, nullptr);
    SetDisplaySurfaceMTLServices(DisplaySurfaceMTLServices());
}

// The device asks for the main display's surface when it is made: the display builds it from the
// player's settings and starts its first frame.
void MetalMainDisplay::ShellMainDisplayInitRendering()
{
    // The pointer is cached on first success. While there is no display, view or Metal surface it
    // stays null, and the next call tries again.
    if (m_Surface != nullptr)
        return;
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    if (main == nullptr || main->view() == nullptr)
        return;
    ShellEnsureDisplaySurface(main);
    // The api check has to come before the cast, which does not test the type itself.
    if (main->surface() != nullptr && main->surface()->api == apiMetal)
        m_Surface = static_cast<VuruzDisplaySurfaceMTL*>(main->surface());
}

std::shared_ptr<MTLCommandQueue> MetalMainDisplay::ShellMainDisplayCommandQueue()
{
    // Asking for the queue can itself build the surface, so the device need not call the
    // initialisation first. Null means there is still no Metal surface.
    ShellMainDisplayInitRendering();
    return m_Surface != nullptr ? m_Surface->commandQueue : nullptr;
}

std::shared_ptr<MTLTexture> MetalMainDisplay::NextDrawableTexture()
{
    if (m_Surface == nullptr)
        return nullptr;
    // With a target texture set, this returns before asking for a drawable.
    if (m_Surface->targetColorRT)
        return m_Surface->targetColorRT;
    if (std::shared_ptr<MTLTexture> texture = ShellNextDrawableTexture(m_Surface))
        return texture;
    return m_Surface->currentColorTexture;
}

std::shared_ptr<MTLTexture> MetalMainDisplay::DisplayDrawableTexture(void* display)
{
    // The caller must pass a VuruzDisplaySurfaceMTL pointer; the cast from void* cannot check it.
    return ShellNextDrawableTexture(static_cast<VuruzDisplaySurfaceMTL*>(display));
}

bool MetalMainDisplay::MainDisplayEngineBuffers(RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    // Both outputs are written even when the answer is false, so one may be set while the other is
    // null. Before GfxDeviceReady has made the engine buffers, expect false.
    color = m_Surface != nullptr ? m_Surface->engineColorBuffer : nullptr;
    depth = m_Surface != nullptr ? m_Surface->engineDepthBuffer : nullptr;
    return color != nullptr && depth != nullptr;
}

// The surface was built while the device was being made, before there were engine surfaces to put
// over its textures.
void MetalMainDisplay::GfxDeviceReady()
{
    m_Backend->InitRenderingMTL();
    // An existing colour buffer means the work is done, so a second call neither recreates the
    // buffers nor starts another frame here. The buffers are made before the frame starts.
    if (m_Surface == nullptr || m_Surface->engineColorBuffer != nullptr)
        return;
    CreateVuruzRenderBuffersMTL(*m_Surface);
    StartFrameRenderingMTL(*m_Surface);
}

std::shared_ptr<MTLTexture> MetalMainDisplay::MainDisplayDepthTexture()
{
    return m_Surface != nullptr ? m_Surface->depthTexture : nullptr;
}

std::shared_ptr<MTLTexture> MetalMainDisplay::MainDisplayStencilTexture()
{
    return m_Surface != nullptr ? m_Surface->stencilTexture : nullptr;
}

void MetalMainDisplay::NotifyPresent(const VuruzFrameStats* stats)
{
    if (stats != nullptr)
        ShellNotifyPresent(*stats);
}

void MetalMainDisplay::ShellEndFrameRendering()
{
    if (m_Surface != nullptr)
        m_Backend->EndFrameRendering(m_Surface);
}

void MetalMainDisplay::StartFrameRendering()
{
    if (m_Surface != nullptr)
        m_Backend->StartFrameRendering(m_Surface);
}

void MetalMainDisplay::GetMainDisplaySize(int32_t& width, int32_t& height)
{
    width = m_Surface != nullptr ? int32_t(m_Surface->targetWidth) : 0;
    height = m_Surface != nullptr ? int32_t(m_Surface->targetHeight) : 0;
}

int32_t MetalMainDisplay::GetOSVersionNumbers()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    // The same holds for GetGraphicsMemoryMB.
    return ::GetOSVersionNumbers();
}

int32_t MetalMainDisplay::GetGraphicsMemoryMB()
{
    return ::GetGraphicsMemoryMB();
}

MetalMainDisplay* ShellMetalMainDisplay()
{
    return s_MainDisplay.get();
}

void SetShellMetalMainDisplay(std::unique_ptr<MetalMainDisplay> display)
{
    // The engine gets the new pointer before the assignment destroys the old display, so it is not
    // left holding a deleted one. Passing null clears both.
    SetMetalShell(display.get());
    s_MainDisplay = std::move(display);
}
