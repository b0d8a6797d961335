/*
 * Connects the shell's display manager and the render plug-in delegate to the engine through
 * function pointers. AttachShellMainDisplay builds the main display and then installs them: one
 * reads the settings the player wants, one reports the present surface, and one rebuilds that
 * surface with the plug-in's hooks around it. Size queries take a screen's address as the display
 * handle. DetachShellDisplays clears the pointers before it destroys the manager, because the
 * surface callbacks reach the display through it.
 */
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzView.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Misc/PlayerShellServices.h"

namespace
{
// Gives null when there is no controller, no delegate, or the delegate's answered hooks lack the
// asked bit, so a caller needs a single null test before it calls the hook.
RenderPluginDelegate* DelegateAnswering(uint32_t hook)
{
    VuruzAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->renderDelegate() : nullptr;
    return delegate != nullptr && (delegate->GetAnsweredHooks() & hook) != 0 ? delegate : nullptr;
}

void FrameResolved()
{
    if (RenderPluginDelegate* delegate = DelegateAnswering(RenderPluginDelegate::kHookFrameResolved))
        delegate->onFrameResolved();
}

// Leaves renderWidth and renderHeight as the caller set them; the size does not come from these
// player settings.
void QuerySettings(MainDisplaySurfaceSettings& wanted)
{
    wanted.msaaSampleCount = iPhonePlayerDesiredMSAASampleCount(1);
    wanted.srgb = iPhonePlayerSRGBRequested() != 0;
    wanted.wideColor = iPhonePlayerWideColorRequested() != 0;
    wanted.metalFramebufferOnly = iPhonePlayerMetalFramebufferOnly() != 0;
    wanted.metalMemorylessDepth = iPhonePlayerMetalMemorylessDepth() != 0;
    wanted.disableDepthAndStencil = iPhonePlayerDisableDepthAndStencil() != 0;
}

// Neither output has been written when this returns false. On true, metalFramebufferOnly still
// holds the caller's value, as it is not read back from the surface.
bool CurrentSurface(MainDisplaySurfaceSettings& current, bool& multisamplingSupported)
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    const VuruzDisplaySurfaceBase* surface = main != nullptr ? main->surface() : nullptr;
    if (surface == nullptr)
        return false;
    current.renderWidth = int32_t(surface->targetWidth);
    current.renderHeight = int32_t(surface->targetHeight);
    current.msaaSampleCount = surface->sampleCount;
    current.srgb = surface->srgb != 0;
    current.wideColor = surface->wideColor != 0;
    current.metalMemorylessDepth = surface->memorylessDepth != 0;
    current.disableDepthAndStencil = surface->noDepthStencil != 0;
    // A display without a backend reports that multisampling is not supported.
    DisplaySurfaceBackend* backend = main->backend();
    multisamplingSupported = backend != nullptr && backend->MultisamplingSupported();
    return true;
}

void RecreateSurface(const MainDisplaySurfaceSettings& wanted)
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    if (main == nullptr)
        return;
    // Zero-initialised, so a field that is not assigned below reaches the hook and the display as
    // zero.
    RenderingSurfaceParams params = {};
    params.sampleCount = wanted.msaaSampleCount;
    params.renderWidth = wanted.renderWidth;
    params.renderHeight = wanted.renderHeight;
    params.srgb = wanted.srgb;
    params.wideColor = wanted.wideColor;
    params.framebufferOnly = wanted.metalFramebufferOnly;
    params.memorylessDepth = wanted.metalMemorylessDepth;
    params.noDepthStencil = wanted.disableDepthAndStencil;
    // The hook gets the params by pointer before they are used, so a plug-in's changes go into the
    // new surface.
    if (RenderPluginDelegate* delegate = DelegateAnswering(RenderPluginDelegate::kHookBeforeMainDisplaySurfaceRecreate))
        delegate->onBeforeMainDisplaySurfaceRecreate(&params);
    main->recreateSurface(params);
    // The surface is asked for after the rebuild, so the flag lands on the current one. It stays 0
    // until callbackGfxInited has set renderingInitialised.
    if (VuruzDisplaySurfaceBase* surface = main->surface())
        surface->allowScreenshot = GetShellState().renderingInitialised ? 1 : 0;
    if (RenderPluginDelegate* delegate = DelegateAnswering(RenderPluginDelegate::kHookAfterMainDisplaySurfaceRecreate))
        delegate->onAfterMainDisplaySurfaceRecreate();
}

// Scripts and the engine's display cache name a display by its screen.
Screen* ScreenOf(intptr_t display)
{
    return reinterpret_cast<Screen*>(display);
}

void ScriptDisplaySystemSize(intptr_t display, int32_t* width, int32_t* height)
{
    ShellDisplaySystemSize(ScreenOf(display), width, height);
}

void ScriptDisplayRenderingSize(intptr_t display, int32_t* width, int32_t* height)
{
    ShellDisplayRenderingSize(ScreenOf(display), width, height);
}

void CachedDisplaySystemSize(void* display, int32_t& width, int32_t& height)
{
    ShellDisplaySystemSize(static_cast<Screen*>(display), &width, &height);
}

// Sets or clears the three size callbacks together. A callback added here is therefore also
// removed on detach.
void InstallDisplaySizeServices(bool installed)
{
    PlayerShellServices& services = GetPlayerShellServices();
    services.getDisplaySystemSize = installed ? &ScriptDisplaySystemSize : nullptr;
    services.getDisplayRenderingSize = installed ? &ScriptDisplayRenderingSize : nullptr;
    SetDisplaySystemSizeFunction(installed ? &CachedDisplaySystemSize : nullptr);
}
} // namespace

// The manager must already have a main display, and mainDisplaySink must be in the shell state by
// now, because it is read once here.
void AttachShellMainDisplay(Window* window, View* gameView)
{
    DisplayManager* displays = DisplayManager::Instance();
    DisplayConnection* main = displays->mainDisplay();
    main->createWithWindow(window, gameView);
    main->setFrameSink(GetShellState().mainDisplaySink);
    MainDisplaySurfaceSeam seam;
    seam.querySettings = &QuerySettings;
    seam.currentSurface = &CurrentSurface;
    seam.recreateSurface = &RecreateSurface;
    SetMainDisplaySurfaceSeam(seam);
    SetDisplayFrameResolvedHook(&FrameResolved);
    InstallDisplaySizeServices(true);
}

void DetachShellDisplays()
{
    SetMainDisplaySurfaceSeam(MainDisplaySurfaceSeam());
    SetDisplayFrameResolvedHook(nullptr);
    InstallDisplaySizeServices(false);
    DisplayManager::DestroyForTests();
}
