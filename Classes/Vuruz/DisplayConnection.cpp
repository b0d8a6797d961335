/*
 * Ties a screen to its window, view and rendering surface, and rebuilds the surface when size or
 * settings change. The view comes from createWithWindow or createView; recreateSurface then
 * creates the surface if needed, compares the wanted settings with the stored ones and has the
 * backend rebuild just the affected parts. present shows a frame and afterwards carries out a
 * resolution change noted by requestRenderingResolution. The graphics work itself is done by a
 * DisplaySurfaceBackend, picked by the API number recorded in the surface.
 */
#include "Classes/Vuruz/DisplayConnection.h"
#include <cmath>
#include "Classes/ShellAssert.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
// Rounds the size in points before scaling: a width of 320.4 at scale 2 gives 320 * 2 = 640.
CGSize PixelSize(const View& view)
{
    const CGRect bounds = view.GetBounds();
    const double scale = view.GetContentScaleFactor();
    return CGSize{std::round(bounds.size.width) * scale, std::round(bounds.size.height) * scale};
}
} // namespace

// A screen that reports no usable native scale, NaN or 0, counts as scale 1, so sizes never
// collapse to nothing.
float ScreenScaleFactor(const Screen& screen)
{
    const double native = screen.GetNativeScale();
    if (std::isnan(native) || native == 0.0)
        return 1.0f;
    return float(native);
}

// The requested size of -1 means that nobody asked for one; recreateSurface takes values of 0 or
// less as the view's own size. Until a view exists the screen size comes from the screen: 375 x
// 667 points at scale 2 give 750 x 1334.
DisplayConnection::DisplayConnection(Screen* screen)
    : m_RequestedRenderingSize{-1, -1}, m_Screen(screen), m_ScreenSize{0, 0}
{
    const CGRect bounds = screen->GetBounds();
    m_ScreenSize = CGSize{bounds.size.width * screen->GetScale(), bounds.size.height * screen->GetScale()};
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface != nullptr)
    {
        // The parts are destroyed before FreeSurface, as each call still needs the surface. View
        // and window are released last.
        if (DisplaySurfaceBackend* api = backend())
        {
            api->DestroySystemSurface(m_Surface);
            api->DestroyRenderingSurface(m_Surface);
            api->DestroySharedDepthbuffer(m_Surface);
            api->DestroyVuruzRenderBuffers(m_Surface);
            api->FreeSurface(m_Surface);
        }
        m_Surface = nullptr;
    }
    if (m_View != nullptr)
        m_View->Release();
    if (m_Window != nullptr)
        m_Window->Release();
}

// Goes by the API the surface was made with, not the one selected now. Null as long as there is no
// surface, which callers use as their test.
DisplaySurfaceBackend* DisplayConnection::backend() const
{
    return m_Surface != nullptr ? GetDisplaySurfaceBackend(m_Surface->api) : nullptr;
}

// Remembered here as well, so a sink set before the surface exists is handed over by
// initRendering.
void DisplayConnection::setFrameSink(FrameSink* sink)
{
    m_FrameSink = sink;
    if (m_Surface != nullptr)
        m_Surface->frameSink = sink;
}

void DisplayConnection::createWithWindow(Window* window, View* view)
{
    // The new objects are retained before the old ones are released; otherwise passing the same
    // window or view again could destroy it in between.
    if (window != nullptr)
        window->Retain();
    if (view != nullptr)
        view->Retain();
    if (m_Window != nullptr)
        m_Window->Release();
    if (m_View != nullptr)
        m_View->Release();
    m_Window = window;
    m_View = view;
    if (view != nullptr)
        m_ScreenSize = PixelSize(*view);
}

// For screens other than the main one. A second call leaves the existing view and window alone,
// whatever showRightAway says.
void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == &Screen::GetMain())
        SHELL_ASSERT_FAILURE("DisplayConnection for mainScreen should be created with createWithWindow:andView:",
                             "Classes/Vuruz/DisplayManager.mm", __LINE__);
    (void)useForRendering;
    if (m_View != nullptr)
        return;
    const CGRect bounds = m_Screen->GetBounds();
    Window* window = new Window(bounds);
    View* view = new View(bounds);
    view->SetContentScaleFactor(ScreenScaleFactor(*m_Screen));
    createWithWindow(window, view);
    if (showRightAway)
    {
        window->AddSubview(view);
        shouldShowWindow(true);
    }
    // createWithWindow took its own references, so the ones from `new` are given up here and the
    // connection is left as the owner.
    view->Release();
    window->Release();
}

void DisplayConnection::shouldShowWindow(bool show)
{
    if (m_Window != nullptr)
        m_Window->SetHidden(!show);
}

// Does nothing when a surface exists, so recreateSurface can call it each time. If there is no
// backend or it fails, m_Surface stays null and a later call tries again.
void DisplayConnection::initRendering()
{
    if (m_Surface != nullptr)
        return;
    const int32_t api = VuruzSelectedRenderingAPI();
    DisplaySurfaceBackend* surfaces = GetDisplaySurfaceBackend(api);
    if (surfaces == nullptr)
        return;
    m_Surface = surfaces->InitRendering(*this);
    if (m_Surface == nullptr)
        return;
    // backend() looks this number up, so it must be set before anything else is done with the
    // surface.
    m_Surface->api = api;
    m_Surface->frameSink = m_FrameSink;
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    DisplaySurfaceBackend* api = backend();
    if (api == nullptr || m_View == nullptr)
        return;
    VuruzDisplaySurfaceBase& surface = *m_Surface;

    const CGRect bounds = m_View->GetBounds();
    const float scale = float(m_View->GetContentScaleFactor());
    // The product is cut to whole pixels, not rounded: 100.3 points at scale 3 are 300 pixels.
    const uint32_t systemWidth = uint32_t(float(bounds.size.width) * scale);
    const uint32_t systemHeight = uint32_t(float(bounds.size.height) * scale);
    m_ScreenSize = CGSize{double(systemWidth), double(systemHeight)};

    const bool multisampling = api->MultisamplingSupported();
    // All comparisons come before the fields are overwritten below; after that the old values are
    // lost.
    const bool systemSizeChanged = systemWidth != surface.systemWidth || systemHeight != surface.systemHeight;
    // A size above 0 is compared with the present target. A size of 0 or less asks for the view's
    // size, so it is a change if the target differs from the old system size: a target of 960 on a
    // system width of 1920 with renderWidth 0 is rebuilt at 1920.
    const bool targetSizeChanged =
        (params.renderWidth > 0 && uint32_t(params.renderWidth) != surface.targetWidth) ||
        (params.renderHeight > 0 && uint32_t(params.renderHeight) != surface.targetHeight) ||
        (params.renderWidth <= 0 && surface.targetWidth != surface.systemWidth) ||
        (params.renderHeight <= 0 && surface.targetHeight != surface.systemHeight);
    // Without multisampling the stored count is 0 and a requested count is ignored, so it cannot
    // force a rebuild each time.
    const bool samplesChanged = multisampling && params.sampleCount != surface.sampleCount;
    const bool cacheChanged = params.useCVTextureCache != surface.useCVTextureCache;
    const bool depthFlagChanged = params.noDepthStencil != surface.noDepthStencil;
    const bool memorylessChanged = params.memorylessDepth != surface.memorylessDepth;

    surface.noDepthStencil = params.noDepthStencil;
    surface.systemWidth = systemWidth;
    surface.systemHeight = systemHeight;
    surface.targetWidth = params.renderWidth > 0 ? uint32_t(params.renderWidth) : systemWidth;
    surface.targetHeight = params.renderHeight > 0 ? uint32_t(params.renderHeight) : systemHeight;
    surface.sampleCount = multisampling ? params.sampleCount : 0;
    surface.srgb = params.srgb;
    surface.wideColor = params.wideColor;
    surface.useCVTextureCache = params.useCVTextureCache;
    surface.memorylessDepth = params.memorylessDepth;

    api->StoreFramebufferOnly(m_Surface, params.framebufferOnly);
    // The second test covers a surface that has no system part yet although its size did not
    // change.
    const bool systemRebuilt = systemSizeChanged || !api->HasSystemSurface(m_Surface);
    if (systemRebuilt)
        api->CreateSystemSurface(m_Surface);
    const bool renderingRebuilt = systemSizeChanged || targetSizeChanged || samplesChanged || cacheChanged;
    if (renderingRebuilt)
        api->CreateRenderingSurface(m_Surface);
    // A switch of the texture cache alone rebuilds the colour surface but not the depth buffer.
    const bool depthRebuilt =
        depthFlagChanged || memorylessChanged || samplesChanged || systemSizeChanged || targetSizeChanged;
    if (depthRebuilt)
        api->CreateSharedDepthbuffer(m_Surface);
    // The engine's render buffers refer to the parts above, so they are made last, after any one
    // of them was replaced. The main display's backend hears of it once they exist.
    if (depthRebuilt || systemRebuilt || renderingRebuilt)
    {
        api->CreateVuruzRenderBuffers(m_Surface);
        if (m_Screen == &Screen::GetMain())
            api->MainDisplayBuffersRebuilt(m_Surface);
    }
    // Sent even when nothing was rebuilt, because m_ScreenSize was set anew in any case.
    iPhonePlayerDisplayInfoStale(m_Screen);
}

void DisplayConnection::present()
{
    DisplaySurfaceBackend* api = backend();
    if (api == nullptr)
        return;
    // The frame already drawn at the old size is shown first; only then may the surface be
    // replaced.
    api->PreparePresent(m_Surface);
    api->Present(m_Surface);
    if (!m_NeedRecreateSurface)
        return;
    // Starts from zeros and copies the present settings, so that the resolution is what changes.
    RenderingSurfaceParams params = {};
    params.sampleCount = m_Surface->sampleCount;
    params.renderWidth = int32_t(m_RequestedRenderingSize.width);
    params.renderHeight = int32_t(m_RequestedRenderingSize.height);
    params.srgb = m_Surface->srgb;
    params.wideColor = m_Surface->wideColor;
    params.noDepthStencil = m_Surface->noDepthStencil;
    params.useCVTextureCache = m_Surface->cvTextureCache != nullptr ? 1 : 0;
    recreateSurface(params);
    m_NeedRecreateSurface = false;
    // The request is replaced by the size really in use: -1 x -1 on a view of 750 x 1334 pixels
    // becomes 750 x 1334.
    m_RequestedRenderingSize = CGSize{double(m_Surface->targetWidth), double(m_Surface->targetHeight)};
}

// Only notes the wish, and the next present carries it out. Of several requests between two frames
// the last one counts.
void DisplayConnection::requestRenderingResolution(CGSize size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}
