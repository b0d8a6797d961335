/*
 * Keeps one connection per known screen and passes frame work on to those that have a surface. The
 * singleton's constructor subscribes to screen notifications and registers the screens already
 * present; later notifications add or remove entries and then send the engine a new screen list.
 * Frame start, frame end and present run through enumerateDisplays, which skips displays without a
 * surface. The free functions at the end are the engine's way in, and the size queries among them
 * first make a missing surface through ShellEnsureDisplaySurface.
 */
#include "Classes/Vuruz/DisplayManager.h"
#include <algorithm>
#include "Classes/ShellAssert.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
DisplayManager* s_Instance = nullptr;

// DisplayManager's constructor is protected, so this subclass with a public one is what lets the
// static functions create it. The destructor is protected too, so s_Instance is let go through
// Release, not delete.
class DisplayManagerFactory : public DisplayManager
{
public:
    DisplayManagerFactory() = default;
};
} // namespace

// Must run before the first call to Instance, which makes the singleton itself when there is none
// and so would trip the assertion here.
void DisplayManager::Initialize()
{
    if (s_Instance != nullptr)
        SHELL_ASSERT_FAILURE("[DisplayManager Initialize] called after creating handler", "Classes/Vuruz/DisplayManager.mm",
                             __LINE__);
    s_Instance = new DisplayManagerFactory();
}

DisplayManager* DisplayManager::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new DisplayManagerFactory();
    return s_Instance;
}

// The next Instance call afterwards builds a new registry from the screens present at that time.
void DisplayManager::DestroyForTests()
{
    if (s_Instance != nullptr)
        s_Instance->Release();
    s_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    NotificationCenter& center = NotificationCenter::GetDefault();
    center.AddObserver(this, kScreenDidConnectNotification, [this](const Notification& n) { screenDidConnect(n); });
    center.AddObserver(this, kScreenDidDisconnectNotification,
                       [this](const Notification& n) { screenDidDisconnect(n); });
    // The observers cover later screens; those present now are registered here. The main display
    // is looked up among them, so this loop has to come first or m_MainDisplay would stay null.
    for (Screen* screen : Screen::GetScreens())
        registerScreen(screen);
    m_MainDisplay = display(&Screen::GetMain());
}

DisplayManager::~DisplayManager()
{
    // The observers capture this, so they must be gone before the object is.
    NotificationCenter::GetDefault().RemoveObserver(this);
    // Others first: the main display's context outlives theirs.
    for (auto it = m_Displays.rbegin(); it != m_Displays.rend(); ++it)
        it->connection->Release();
    m_Displays.clear();
}

void DisplayManager::registerScreen(Screen* screen)
{
    // The duplicate test keeps one connection per screen: a repeated connect notification leaves
    // the existing connection and its surface alone.
    if (screen == nullptr || display(screen) != nullptr)
        return;
    m_Displays.push_back(Entry{screen, new DisplayConnection(screen)});
}

DisplayConnection* DisplayManager::display(Screen* screen) const
{
    for (const Entry& entry : m_Displays)
        if (entry.screen == screen)
            return entry.connection;
    return nullptr;
}

void DisplayManager::enumerateDisplays(const std::function<void(DisplayConnection*)>& block) const
{
    // The block may not change the registry; a copy keeps the walk safe anyway.
    const std::vector<Entry> displays = m_Displays;
    for (const Entry& entry : displays)
        if (entry.connection->surface() != nullptr)
            block(entry.connection);
}

void DisplayManager::enumerateNonMainDisplays(const std::function<void(DisplayConnection*)>& block) const
{
    enumerateDisplays([&](DisplayConnection* connection) {
        if (connection != m_MainDisplay)
            block(connection);
    });
}

void DisplayManager::startFrameRendering()
{
    // backend() is used without a null test: the walk only reaches displays with a surface, and
    // surfaces come from a backend.
    enumerateDisplays([](DisplayConnection* connection) {
        connection->backend()->StartFrameRendering(connection->surface());
    });
}

void DisplayManager::endFrameRendering()
{
    enumerateDisplays([](DisplayConnection* connection) {
        connection->backend()->EndFrameRendering(connection->surface());
    });
}

void DisplayManager::present()
{
    enumerateDisplays([](DisplayConnection* connection) { connection->present(); });
}

void DisplayManager::updateDisplayListCacheInVuruz()
{
    std::vector<void*> screens;
    // The main screen goes first whatever its place in m_Displays, matching the index 0 that
    // ShellMainDisplayIndex reports. With entries A, main, B the engine gets main, A, B. Screens
    // past kMaxDisplaySlots are left out of the list but stay registered.
    screens.push_back(&Screen::GetMain());
    for (const Entry& entry : m_Displays)
    {
        if (screens.size() >= size_t(kMaxDisplaySlots))
            break;
        if (entry.screen != &Screen::GetMain())
            screens.push_back(entry.screen);
    }
    iPhonePlayerUpdateDisplayListCache(screens.data(), int32_t(screens.size()));
}

void DisplayManager::screenDidConnect(const Notification& notification)
{
    registerScreen(static_cast<Screen*>(const_cast<void*>(notification.object)));
    updateDisplayListCacheInVuruz();
}

void DisplayManager::screenDidDisconnect(const Notification& notification)
{
    const Screen* screen = static_cast<const Screen*>(notification.object);
    auto found = std::find_if(m_Displays.begin(), m_Displays.end(),
                              [screen](const Entry& entry) { return entry.screen == screen; });
    if (found == m_Displays.end())
        return;
    DisplayConnection* connection = found->connection;
    // The cameras must let go of the surface's buffers while the connection still holds them, so
    // this comes before Release. The entry is erased before the list is sent, or the engine would
    // still be told of the lost screen.
    if (VuruzDisplaySurfaceBase* surface = connection->surface())
        iPhonePlayerDetachCamerasFromDisplay(surface->engineColorBuffer, surface->engineDepthBuffer);
    m_Displays.erase(found);
    connection->Release();
    updateDisplayListCacheInVuruz();
}

int32_t ShellDisplayCount()
{
    return int32_t(DisplayManager::Instance()->displayCount());
}

void ShellEnsureDisplaySurface(DisplayConnection* display)
{
    if (display == nullptr)
        return;
    if (display->view() == nullptr)
        display->createView(true);
    // A surface record can exist without its system buffers, so both are checked before the call
    // ends early.
    VuruzDisplaySurfaceBase* surface = display->surface();
    if (surface != nullptr && display->backend()->HasSystemSurface(surface))
        return;
    RenderingSurfaceParams params = {};
    params.sampleCount = iPhonePlayerDesiredMSAASampleCount(1);
    // Minus 1 falls under the "0 or less" rule, so the surface renders at the system size.
    params.renderWidth = params.renderHeight = -1;
    params.srgb = iPhonePlayerSRGBRequested();
    params.wideColor = 0;
    params.framebufferOnly = iPhonePlayerMetalFramebufferOnly();
    params.memorylessDepth = iPhonePlayerMetalMemorylessDepth();
    params.noDepthStencil = iPhonePlayerDisableDepthAndStencil();
    params.useCVTextureCache = 0;
    display->recreateSurface(params);
    // The surface is fetched again because the pointer read above may have been null before
    // recreateSurface.
    if (DisplaySurfaceBackend* backend = display->backend())
        backend->AfterEnsureSurface(display->surface());
}

namespace
{
VuruzDisplaySurfaceBase* EnsuredSurface(Screen* screen)
{
    if (screen == nullptr)
        return nullptr;
    DisplayConnection* connection = DisplayManager::Instance()->display(screen);
    ShellEnsureDisplaySurface(connection);
    return connection != nullptr ? connection->surface() : nullptr;
}
} // namespace

void ShellDisplaySystemSize(Screen* screen, int32_t* width, int32_t* height)
{
    // For a null or unknown screen the caller's width and height are left as they were.
    if (VuruzDisplaySurfaceBase* surface = EnsuredSurface(screen))
    {
        *width = int32_t(surface->systemWidth);
        *height = int32_t(surface->systemHeight);
    }
}

void ShellDisplayRenderingSize(Screen* screen, int32_t* width, int32_t* height)
{
    if (VuruzDisplaySurfaceBase* surface = EnsuredSurface(screen))
    {
        *width = int32_t(surface->targetWidth);
        *height = int32_t(surface->targetHeight);
    }
}

int32_t ShellMainDisplayIndex()
{
    return 0;
}

void ShellStartFrameRendering()
{
    DisplayManager::Instance()->startFrameRendering();
}

void ShellDestroyDisplayRenderBuffers()
{
    // Only the engine-side buffers go; the surface records stay with their connections, so later
    // walks still reach these displays.
    DisplayManager::Instance()->enumerateDisplays([](DisplayConnection* connection) {
        connection->backend()->DestroyVuruzRenderBuffers(connection->surface());
    });
}

void ShellDeferredRequestNoOp()
{
}
