#include "Classes/MetalMainDisplay.h"

#include "Classes/RenderPluginDelegate.h"
#include "Classes/VuruzAppController.h"
#include "Classes/Vuruz/MetalSurfaceBackend.h"
#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
std::unique_ptr<MetalMainDisplay> s_MainDisplay;

void NotifyFrameResolved()
{
    VuruzAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->renderDelegate() : nullptr;
    if (delegate != nullptr && (delegate->GetAnsweredHooks() & RenderPluginDelegate::kHookFrameResolved) != 0)
        delegate->onFrameResolved();
}
} // namespace

MetalMainDisplay::MetalMainDisplay(std::shared_ptr<MTLDevice> device)
    : m_Device(std::move(device)), m_Backend(new MetalSurfaceBackend(m_Device))
{
    // No engine surfaces over the display's textures yet: the device renders into them as its back buffer.
    DisplaySurfaceMTLServices services;
    services.currentCommandBuffer = &VuruzCurrentMTLCommandBuffer;
    services.frameResolved = &NotifyFrameResolved;
    SetDisplaySurfaceMTLServices(services);
}

MetalMainDisplay::~MetalMainDisplay()
{
    if (m_Surface != nullptr)
    {
        m_Backend->DestroyVuruzRenderBuffers(m_Surface);
        m_Backend->FreeSurface(m_Surface);
    }
    SetDisplaySurfaceMTLServices(DisplaySurfaceMTLServices());
}

void MetalMainDisplay::ShellMainDisplayInitRendering()
{
    if (m_Surface != nullptr)
        return;
    m_Surface = static_cast<VuruzDisplaySurfaceMTL*>(m_Backend->NewSurface());
    const Screen& screen = Screen::GetMain();
    m_Surface->systemWidth = m_Surface->targetWidth = uint32_t(screen.GetBounds().size.width * screen.GetScale());
    m_Surface->systemHeight = m_Surface->targetHeight = uint32_t(screen.GetBounds().size.height * screen.GetScale());
    // One sample: the device's back buffer has no resolve texture to take a multisampled target's.
    m_Surface->sampleCount = 1;
    m_Backend->CreateSystemSurface(m_Surface);
    m_Backend->CreateRenderingSurface(m_Surface);
    m_Backend->CreateSharedDepthbuffer(m_Surface);
    m_Backend->CreateVuruzRenderBuffers(m_Surface);
    m_Backend->StartFrameRendering(m_Surface);
}

std::shared_ptr<MTLCommandQueue> MetalMainDisplay::ShellMainDisplayCommandQueue()
{
    ShellMainDisplayInitRendering();
    return m_Surface->commandQueue;
}

std::shared_ptr<MTLTexture> MetalMainDisplay::NextDrawableTexture()
{
    if (m_Surface == nullptr)
        return nullptr;
    if (m_Surface->targetColorRT)
        return m_Surface->targetColorRT;
    if (std::shared_ptr<MTLTexture> texture = ShellNextDrawableTexture(m_Surface))
        return texture;
    return m_Surface->currentColorTexture;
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

void MetalMainDisplay::Present()
{
    if (m_Surface == nullptr)
        return;
    m_Backend->PreparePresent(m_Surface);
    m_Backend->Present(m_Surface);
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
    SetMetalShell(display.get());
    s_MainDisplay = std::move(display);
}
