/*
 * Picks the graphics API and drives frames from a display link. selectRenderingAPI settles the
 * API, and callbackGfxInited later finishes the set-up that this API needs. A tick of the link
 * runs repaintDisplayLink, which renders through repaint and then lets waiting touch input in. The
 * steps influence one another through ShellState, which holds the chosen API and the flags that
 * stop frames, hold back presenting or enable the input pass.
 */
#include <algorithm>
#include "Classes/MetalMainDisplay.h"
#include "Classes/Vuruz/MetalSurfaceBackend.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzView.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/Device/DeviceFrameworks.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/AutoreleasePool.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
// The time a run-loop pass for input may wait: none.
const double kDistantPast = -1e300;

// The context of an earlier attempt is deleted first, so trying ES3 and then ES2 leaves at most
// one, and a failed attempt leaves null. The surface backend is registered only after a context
// exists.
bool TryOpenGLES(int32_t api)
{
    ShellState& state = GetShellState();
    delete state.eaglContext;
    state.eaglContext = nullptr;
    if (!GetDeviceFrameworks().openGLES)
        return false;
    state.eaglContext = EAGLContext::Create(static_cast<EAGLContext::RenderingAPI>(api));
    if (state.eaglContext == nullptr)
        return false;
    RegisterDisplaySurfaceBackendGLES();
    return true;
}

// "/System/Library/Frameworks/Metal.framework" loaded by path, then MTLCreateSystemDefaultDevice.
bool TryMetal()
{
    ShellState& state = GetShellState();
    if (!GetDeviceFrameworks().metal)
        return false;
    state.metalBundleLoaded = true;
    state.metalDevice = std::make_shared<MTLDevice>();
    if (state.metalDevice == nullptr)
        state.metalBundleLoaded = false;
    else
        SetShellMetalMainDisplay(std::unique_ptr<MetalMainDisplay>(new MetalMainDisplay(state.metalDevice)));
    return state.metalDevice != nullptr;
}
} // namespace

// A run in which no API works leaves kAPINone, so a later call does not trip the assertion below.
void VuruzAppController::selectRenderingAPI()
{
    ShellState& state = GetShellState();
    if (state.selectedAPI != kAPINone)
        SHELL_ASSERT_FAILURE("[VuruzAppController selectRenderingApi] called twice",
                             "Classes/VuruzAppController+Rendering", 141);
    // The player's list is tried in order and the first API that works wins. With Metal, then ES3,
    // on a device without the Metal framework, TryMetal fails and ES3 is tried next. The count
    // indexes this array directly, so it must not exceed 3.
    int32_t apis[3] = {};
    const int32_t count = iPhonePlayerRenderingAPIs(3, apis);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t api = apis[i];
        // A value that is none of the three known APIs counts as not working and is passed over.
        const bool works =
            api == kAPIMetal ? TryMetal() : (api == kAPIOpenGLES2 || api == kAPIOpenGLES3) && TryOpenGLES(api);
        if (works)
        {
            state.selectedAPI = api;
            return;
        }
    }
    state.selectedAPI = kAPINone;
}

// kAPINone also means that selection ran and found nothing, so the assertion fires in that case
// too, whatever its text says.
int32_t VuruzAppController::renderingAPI() const
{
    const int32_t api = GetShellState().selectedAPI;
    if (api == kAPINone)
        SHELL_ASSERT_FAILURE("[VuruzAppController renderingAPI] called before [VuruzAppController selectRenderingApi]",
                             "Classes/VuruzAppController+Rendering", 147);
    return api;
}

void VuruzAppController::createDisplayLink()
{
    m_DisplayLink = DisplayLink::Create([this](DisplayLink&) { repaintDisplayLink(); });
    // A rate of -1 selects the player's default. The call follows the assignment of m_DisplayLink
    // because callbackFramerateChange skips a null link.
    callbackFramerateChange(-1);
    m_DisplayLink->AddToRunLoop(RunLoop::GetMain(), RunLoop::kCommonModes);
}

void VuruzAppController::destroyDisplayLink()
{
    if (m_DisplayLink == nullptr)
        return;
    m_DisplayLink->Invalidate();
    m_DisplayLink->Release();
    m_DisplayLink = nullptr;
}

void VuruzAppController::repaintDisplayLink()
{
    DisplayLink* link = m_DisplayLink;
    // The frame may call destroyDisplayLink, which releases the link and clears the member. This
    // extra reference keeps the local pointer usable until the end.
    link->Retain();
    // processTouchEvents runs the run loop from inside this callback. Pausing keeps the link from
    // starting a second frame within the first.
    link->SetPaused(true);
    if (!GetShellState().inactive)
    {
        repaint();
        processTouchEvents();
    }
    // The frame may have stopped the link (a quit request); it stays stopped then.
    if (link->IsValid())
        link->SetPaused(false);
    link->Release();
}

void VuruzAppController::repaint()
{
    ShellState& state = GetShellState();
    if (state.framesStopped)
        return;
    checkOrientationRequest();
    if (VuruzView* view = dynamic_cast<VuruzView*>(m_VuruzView))
        view->RecreateRenderingSurfaceIfNeeded();
    // Orientation, surface and UI events are handled before the pause test, so they still go on
    // while the player is paused.
    iPhonePlayerDeliverUIEvents();
    if (iPhonePlayerIsPaused())
        return;
    AutoreleasePool pool;
    // The main display's GL context would be made current for the frame here (the display surfaces).
    iPhonePlayerProcessInput();
    iPhonePlayerFrameStep(false);
    // A false answer ends rendering from the next call on; the current frame has already been
    // stepped.
    if (state.afterFrameStep && !state.afterFrameStep())
        state.framesStopped = true;
}

void VuruzAppController::processTouchEvents()
{
    Application* application = Application::GetShared();
    if (!GetShellState().drainInput || (application != nullptr && application->IsIgnoringInteractionEvents()))
        return;
    RunLoop::GetCurrent().AcceptInput(RunLoop::kDefaultMode, kDistantPast);
}

void VuruzAppController::callbackGfxInited()
{
    ShellState& state = GetShellState();
    // Set before the surface work below, because RecreateSurface reads this flag to decide whether
    // a new surface allows screenshots.
    state.renderingInitialised = true;
    if (state.selectedAPI == kAPIOpenGLES2 || state.selectedAPI == kAPIOpenGLES3)
        InitRenderingGLES(state.selectedAPI);
    else if (MetalMainDisplay* metal = ShellMetalMainDisplay())
        metal->GfxDeviceReady();
    shouldAttachRenderDelegate();
    // The device is up: the main display's surface gets its engine buffers, which become the back buffer.
    if (VuruzView* view = dynamic_cast<VuruzView*>(m_VuruzView))
        view->RecreateRenderingSurface();
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    VuruzDisplaySurfaceBase* surface = main != nullptr ? main->surface() : nullptr;
    if (surface != nullptr)
        surface->allowScreenshot = 1;
    // The delegate is told even when there is no surface, and then receives null.
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->mainDisplayInited(surface);
}

void VuruzAppController::callbackPresent(const VuruzFrameStats&)
{
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.inactive)
        return;
    DisplayManager::Instance()->present();
}

void VuruzAppController::callbackFramerateChange(int32_t targetFrameRate)
{
    const int64_t maximum = Screen::GetMain().GetMaximumFramesPerSecond();
    int64_t target = targetFrameRate;
    if (target <= 0)
        target = iPhonePlayerDefaultFrameRate();
    // The input pass runs when frames are wanted at least as fast as the screen can show them and
    // there is more than one CPU. On a 60 Hz screen with two CPUs, a target of 60 turns it on and
    // 30 turns it off. A target of 120 also turns it on, while the link is held to 60.
    GetShellState().drainInput = target >= maximum && ShellCPUCount() > 1;
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPreferredFramesPerSecond(std::min(target, maximum));
}

bool VuruzAppController::drainsInput() const
{
    return GetShellState().drainInput;
}
