/*
 * Carries the application from process start to a running game and through its later pauses. A
 * static object registers a factory for the controller, and launching then prepares the engine
 * without graphics, picks an API and puts up a splash screen. The first activation schedules
 * startVuruz, which brings up graphics, loads the application and has showGameUI swap the splash
 * for the game. That step sets engineReady, and from then on the activation callbacks pause and
 * resume instead of starting. The free functions reach the controller through s_AppController and
 * share the flags in s_State with it.
 */
#include "Classes/VuruzAppController.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/WWWConnection.h"
#include "Classes/MetalMainDisplay.h"
#include "Classes/VuruzView.h"
#include <cstdio>
#include <cstdlib>
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/OrientationSupport.h"
#include "Classes/GameControllerInput.h"
#include "Classes/MotionSensorInput.h"
#include "Classes/ShellAssert.h"
#include "Classes/SplashScreen.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/JoystickNameRegistry.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
// Not an owning pointer: the constructor sets it and the destructor clears it, so code that reads
// it has to cope with null before launch and after teardown.
VuruzAppController* s_AppController = nullptr;
ShellState s_State;

void Print(const char* line)
{
    std::printf("%s\n", line);
    // Flushed line by line, because stdout may be fully buffered when it is not a terminal and the
    // last life-cycle messages would be lost if the process were killed.
    std::fflush(stdout);
}

// Negative values do not qualify: the comparison is unsigned.
bool PausesInBackground()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the behavior counts as 0, which pauses. 0 and 1 pause and 2 keeps
    // running; a stored -1 becomes 4294967295 and keeps running too.
    const uint32_t behavior = static_cast<uint32_t>(settings != nullptr ? settings->iosAppInBackgroundBehavior : 0);
    return behavior <= 1;
}

void ShellQuitImpl()
{
    // Set before the handler runs, so code that the handler calls already sees the shell as
    // inactive.
    s_State.inactive = true;
    VuruzAppController* controller = GetAppController();
    if (controller != nullptr && controller->quitHandler())
    {
        // With a handler installed the process lives on and control returns to the engine's
        // caller; std::exit is reached when there is no controller or no handler.
        controller->quitHandler()();
        return;
    }
    std::exit(0);
}

void ShellDestroyDisplayLinkImpl()
{
    if (VuruzAppController* controller = GetAppController())
        controller->destroyDisplayLink();
}

int32_t SelectedAPIImpl()
{
    return s_State.selectedAPI;
}

void NotifyGfxInitedImpl()
{
    // The engine's notifications look the controller up at each call and are dropped when there is
    // none, so the service table does not depend on when the controller is made.
    if (VuruzAppController* controller = GetAppController())
        controller->callbackGfxInited();
}

void NotifyPresentImpl(const VuruzFrameStats& stats)
{
    if (VuruzAppController* controller = GetAppController())
        controller->callbackPresent(stats);
}

void NotifyFramerateChangeImpl(int32_t target)
{
    if (VuruzAppController* controller = GetAppController())
        controller->callbackFramerateChange(target);
}

struct DelegateClassRegistration
{
    // Runs during static initialization, before main, so the class name is known by the time the
    // application object looks for its delegate. What is registered is a factory, not an instance.
    DelegateClassRegistration()
    {
        RegisterApplicationDelegateClass("VuruzAppController", [] { return new VuruzAppController(); });
    }
} s_DelegateClassRegistration;
} // namespace

VuruzAppController* GetAppController()
{
    return s_AppController;
}

ShellState& GetShellState()
{
    return s_State;
}

void ResetShellState()
{
    // The displays go first, while the context and the device they may draw with still exist.
    DetachShellDisplays();
    // The state holds the GL context by raw pointer, so overwriting the state alone would leak it.
    // The Metal device is a shared pointer and is let go by the assignment below.
    delete s_State.eaglContext;
    SetShellMetalMainDisplay(nullptr);
    s_State = ShellState();
}

void InstallShellServices()
{
    // Zero-initialized, so an entry that is not filled in below is null rather than garbage.
    ShellServiceFunctions functions = {};
    functions.selectedRenderingAPI = &SelectedAPIImpl;
    functions.notifyGfxInited = &NotifyGfxInitedImpl;
    functions.notifyPresent = &NotifyPresentImpl;
    functions.notifyFramerateChange = &NotifyFramerateChangeImpl;
    functions.quit = &ShellQuitImpl;
    functions.destroyDisplayLink = &ShellDestroyDisplayLinkImpl;
    functions.destroyDisplayRenderBuffers = &ShellDestroyDisplayRenderBuffers;
    functions.startMotionSensors = &StartMotionSensors;
    functions.readGyroAndMotion = &ReadGyroAndMotion;
    functions.readAccelerometer = &ReadAccelerometer;
    functions.isGyroAvailable = &IsMotionManagerGyroAvailable;
    SetShellServiceFunctions(functions);
    SetContentOrientationQuery(&ShellContentOrientation);
    SetInputDevicePollFunction(&PollControllers);
    SetJoystickNamesFunction(&GetControllerJoystickNames);
    InstallWWWConnectionServices();
}

ViewController* ShellRootViewController()
{
    return s_AppController != nullptr ? s_AppController->rootViewController() : nullptr;
}

View* ShellVuruzView()
{
    return s_AppController != nullptr ? s_AppController->vuruzView() : nullptr;
}

namespace
{
// The keyboard's edit view goes into the root view until the game view has views of its own.
View* ShellKeyboardGameView()
{
    return s_AppController != nullptr ? s_AppController->rootView() : nullptr;
}
} // namespace

EAGLContext* ShellEAGLContext()
{
    return s_State.eaglContext;
}

bool ShellMetalBundleLoaded()
{
    return s_State.metalBundleLoaded;
}

std::shared_ptr<MTLDevice> ShellMetalDevice()
{
    return s_State.metalDevice;
}

int32_t ShellContentOrientation()
{
    // Gives 0 without a controller, which differs from a new controller's answer: its orientation
    // member starts at 1.
    return s_AppController != nullptr ? static_cast<int32_t>(s_AppController->interfaceOrientation()) : 0;
}

void ShellPostViewControllerNotification(const char* name)
{
    NotificationCenter::GetDefault().Post(name, ShellRootViewController());
}

VuruzAppController::VuruzAppController()
{
    s_AppController = this;
}

VuruzAppController::~VuruzAppController()
{
    // Cleared only by the controller it points to. If a second one has been constructed since, the
    // pointer names that one and must survive the older one's destruction.
    if (s_AppController == this)
        s_AppController = nullptr;
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->Release();
    if (m_SnapshotView != nullptr)
        m_SnapshotView->Release();
    if (m_RootController != nullptr)
        m_RootController->Release();
    for (ViewController*& controller : m_ViewControllerForOrientation)
    {
        if (controller != nullptr)
            controller->Release();
        controller = nullptr;
    }
    if (m_VuruzView != nullptr)
        m_VuruzView->Release();
    if (m_Window != nullptr)
        m_Window->Release();
    if (m_DisplayLink != nullptr)
    {
        // Invalidated before the reference is dropped: releasing gives up this object's hold,
        // while invalidating is what stops the link from firing.
        m_DisplayLink->Invalidate();
        m_DisplayLink->Release();
    }
}

bool VuruzAppController::WillFinishLaunchingWithOptions(Application&, const LaunchOptions& options)
{
    // Observers get a copy of the launch options as a string-keyed map, with the controller as the
    // notification's object.
    std::map<std::string, std::any> userInfo(options.begin(), options.end());
    NotificationCenter::GetDefault().Post("kVuruzWillFinishLaunchingWithOptions", this, userInfo);
    return true;
}

bool VuruzAppController::DidFinishLaunchingWithOptions(Application& application, const LaunchOptions&)
{
    Print("-> applicationDidFinishLaunching()");
    Device& device = Device::GetCurrent();
    if (!device.IsGeneratingDeviceOrientationNotifications())
        device.BeginGeneratingDeviceOrientationNotifications();

    // The order matters from here on: the engine is set up without graphics, then the API is
    // chosen, then the rendering view class is told of it, and only then is a view created.
    // createUI in turn asserts that both the window and the view exist.
    iPhonePlayerInitNoGraphics(ShellBundlePath().c_str());
    selectRenderingAPI();
    VuruzRenderingView::InitializeForAPI(s_State.selectedAPI);

    m_Window = new Window(Screen::GetMain().GetBounds());
    m_VuruzView = createVuruzView();
    AttachShellMainDisplay(m_Window, m_VuruzView);
    createUI();
    preStartVuruz();
    // A recognizer that delays touches holds back the began event until it has failed, so the game
    // would learn late of touches that a window recognizer is still examining.
    for (const std::shared_ptr<GestureRecognizer>& recognizer : m_Window->GetGestureRecognizers())
        recognizer->delaysTouchesBegan = false;
    (void)application;
    return true;
}

View* VuruzAppController::createVuruzView()
{
    return VuruzView::CreateFromMainScreen();
}

View* VuruzAppController::createSnapshotView()
{
    return nullptr;
}

void VuruzAppController::startVuruz()
{
    // showGameUI sets the flag at the end of the first start, so a second call is caught here
    // before graphics is initialized again.
    if (s_State.engineReady)
        SHELL_ASSERT_FAILURE("[VuruzAppController startVuruz:] called after Vuruz has been initialized",
                             "Classes/VuruzAppController", 127);
    iPhonePlayerInitGraphics();
    DisplayManager::Instance()->updateDisplayListCacheInVuruz();
    // The application is loaded between graphics start-up and showGameUI, because the latter draws
    // two frames at once and needs something to draw. The display link comes after those frames,
    // so regular ticks begin with the game already on screen.
    iPhonePlayerLoadApplication();
    showGameUI();
    createDisplayLink();
    iPhonePlayerSetFocus(true);
}

namespace
{
// Installed as a pair. DidBecomeActive tests the first for null and then calls the second, so a
// caller has to supply both.
int (*s_FullScreenMovieIsActive)() = nullptr;
void (*s_FullScreenMovieTryResume)() = nullptr;
} // namespace

void SetFullScreenMovieQueries(int (*isActive)(), void (*tryResume)())
{
    s_FullScreenMovieIsActive = isActive;
    s_FullScreenMovieTryResume = tryResume;
}

void VuruzAppController::DidBecomeActive(Application&)
{
    Print("-> applicationDidBecomeActive()");
    if (m_SnapshotView != nullptr)
    {
        // The reference moves from the member to the queued block, which releases it exactly once.
        // With the member already null, the destructor will not release it again and the next
        // resignation can make a new snapshot.
        View* snapshot = m_SnapshotView;
        m_SnapshotView = nullptr;
        RunLoop::GetMain().EnqueueMainQueue(
            [snapshot]
            {
                snapshot->RemoveFromSuperview();
                snapshot->Release();
            });
    }
    if (s_State.engineReady)
    {
        // Undoes just the pause made by WillResignActive. If the game was running,
        // pausedBeforeResign is false and it resumes here; if it had paused itself beforehand, the
        // flag is true and it stays paused, with at most a full-screen movie being resumed.
        if (iPhonePlayerIsPaused() && !s_State.pausedBeforeResign)
        {
            iPhonePlayerWillResume();
            VuruzPause(0);
        }
        else if (s_State.pausedBeforeResign && s_FullScreenMovieIsActive != nullptr && s_FullScreenMovieIsActive() != 0)
            s_FullScreenMovieTryResume();
        iPhonePlayerSetFocus(true);
    }
    else if (!s_State.startScheduled)
    {
        // Activation can come again before the scheduled start has run and set engineReady; this
        // flag keeps the second one from scheduling another start.
        s_State.startScheduled = true;
        RunLoop::GetMain().PerformAfterDelay(0.0, [this] { startVuruz(); });
    }
    s_State.inactive = false;
}

void VuruzAppController::WillResignActive(Application&)
{
    Print("-> applicationWillResignActive()");
    if (s_State.engineReady)
    {
        iPhonePlayerSetFocus(false);
        // Must be read before the pause below. Read afterwards, it would record the shell's own
        // pause as the game's, and DidBecomeActive would leave the player paused.
        s_State.pausedBeforeResign = iPhonePlayerIsPaused();
        // When the game is already paused or is set to run in the background, nothing is paused
        // and no snapshot is queued; losing focus is all the engine is told.
        if (!s_State.pausedBeforeResign && PausesInBackground())
        {
            iPhonePlayerWillPause();
            // A last frame in which the scripts receive the pause message.
            repaint();
            // Comes after the repaint, since the frame that delivers the pause message has to run
            // while the player is still unpaused.
            VuruzPause(1);
            RunLoop::GetMain().EnqueueMainQueue(
                [this]
                {
                    // The state may have changed by the time this block runs. If the application
                    // is active again, a snapshot would cover the running game with nothing due to
                    // remove it until the next activation; an existing snapshot must not be
                    // overwritten, as its reference would be lost.
                    if (!s_State.inactive || m_SnapshotView != nullptr || m_RootView == nullptr)
                        return;
                    // The default implementation returns null, and then nothing is shown. A
                    // subclass's view arrives retained, and the member takes over that reference.
                    m_SnapshotView = createSnapshotView();
                    if (m_SnapshotView != nullptr)
                        m_RootView->AddSubview(m_SnapshotView);
                });
        }
    }
    // Set in every case, whether or not the engine is ready. The block queued above relies on it
    // to tell that the application is still inactive.
    s_State.inactive = true;
}

void VuruzAppController::DidEnterBackground(Application&)
{
    Print("-> applicationDidEnterBackground()");
}

void VuruzAppController::WillEnterForeground(Application&)
{
    Print("-> applicationWillEnterForeground()");
    // The rendering view would recreate its surface here; the display surfaces are not in this build.
}

void VuruzAppController::WillTerminate(Application&)
{
    Print("-> applicationWillTerminate()");
    // First: the engine's clean-up ends the memory manager, after which the sensors' manager is not freed.
    StopMotionSensors();
    iPhonePlayerCleanup();
}

void VuruzAppController::DidReceiveMemoryWarning(Application&)
{
    Print("WARNING -> applicationDidReceiveMemoryWarning()");
    iPhonePlayerLowMemory();
}

void VuruzAppController::DidReceiveLocalNotification(Application&, const std::any& notification)
{
    NotificationCenter::GetDefault().Post("kVuruzDidReceiveLocalNotification", this, {{"notification", notification}});
}

bool VuruzAppController::OpenURL(Application&, const std::string& url, const std::map<std::string, std::any>& options)
{
    std::map<std::string, std::any> userInfo;
    userInfo["url"] = url;
    // Keys missing from the options are left out instead of being stored empty. A URL opened with
    // just a sourceApplication yields two entries, url and sourceApplication, so observers have to
    // check before reading.
    for (const char* key : {"sourceApplication", "annotation"})
    {
        const auto found = options.find(key);
        if (found != options.end())
            userInfo[key] = found->second;
    }
    NotificationCenter::GetDefault().Post("kVuruzOnOpenURL", this, userInfo);
    return true;
}

void VuruzAppController::HandleEventsForBackgroundURLSession(Application&, const std::string& identifier,
                                                             std::function<void()> completionHandler)
{
    // The session identifier itself is the key and the completion handler its value. Nothing here
    // calls the handler, so an observer has to take it out and run it when the session's events
    // are done.
    NotificationCenter::GetDefault().Post("kVuruzHandleEventsForBackgroundURLSession", this,
                                          {{identifier, std::any(std::move(completionHandler))}});
}

void VuruzAppController::setRenderDelegate(RenderPluginDelegate* delegate)
{
    // Retained before the old one is released: when the same delegate is set again, releasing
    // first could destroy it while it is still needed.
    if (delegate != nullptr)
        delegate->Retain();
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->Release();
    m_RenderDelegate = delegate;
}

bool VuruzAppController::paused() const
{
    return iPhonePlayerIsPaused();
}

void VuruzAppController::setPaused(bool paused)
{
    VuruzPause(paused ? 1 : 0);
}

void VuruzAppController::createUI()
{
    if (m_VuruzView == nullptr)
        SHELL_ASSERT_FAILURE("_vuruzView should be inited at this point", "Classes/VuruzAppController", __LINE__);
    if (m_Window == nullptr)
        SHELL_ASSERT_FAILURE("_window should be inited at this point", "Classes/VuruzAppController", __LINE__);
    ViewController* root = createRootViewController();
    // The new controller is retained before the old one is released, so getting the same
    // controller back from createRootViewController does no harm.
    if (root != nullptr)
        root->Retain();
    if (m_RootController != nullptr)
        m_RootController->Release();
    m_RootController = root;
    // The root view has to be in place once this returns; the check that follows depends on it,
    // and showGameUI later adds that view to the window.
    if (m_RootController != nullptr)
        willStartWithViewController(m_RootController);
    if (m_RootView == nullptr)
        SHELL_ASSERT_FAILURE("_rootView  should be inited at this point", "Classes/VuruzAppController", __LINE__);
    if (m_RootController == nullptr)
        SHELL_ASSERT_FAILURE("_rootController should be inited at this point", "Classes/VuruzAppController", __LINE__);
    m_Window->MakeKeyAndVisible();
    // Stays off until the end of showGameUI, so the splash, the orientation changes and the swap
    // to the game view happen without visible transitions.
    View::SetAnimationsEnabled(false);
    ShowSplashScreen(m_Window);
    // Takes the orientation from the controller the window has at this point; showGameUI repeats
    // the update with the game's own root controller once that is installed.
    updateAppOrientation(EngineOrientationOfController(m_Window->GetRootViewController()));
    // The indicator is placed on the splash screen, so it has to follow ShowSplashScreen.
    ShowActivityIndicator(SplashScreen::Instance(), LoadingActivityIndicatorStyle());
    bool controllerBasedStatusBar = true;
    // Warns when the lookup succeeds and yields false. The initial true keeps the message away
    // otherwise.
    if (InfoPlist::GetMainBundleBool("UIViewControllerBasedStatusBarAppearance", controllerBasedStatusBar) &&
        !controllerBasedStatusBar)
        std::printf("\nSetting UIViewControllerBasedStatusBarAppearance to NO is no longer supported.\nApple actively "
                    "discourages that, and all application-wide methods of changing status bar appearance are "
                    "deprecated\n");
    SetTouchVuruzViewQuery(&ShellVuruzView);
    InstallKeyboardShellServices(&ShellKeyboardGameView);
    // Keeps an existing keyboard delegate, so building the UI again does not initialize a second
    // one.
    if (KeyboardDelegate::Existing() == nullptr)
        KeyboardDelegate::Initialize();
}

void VuruzAppController::showGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    // Applied before the surface is recreated and the view enters the window, so a pending
    // orientation request is dealt with before the first frame.
    checkOrientationRequest();
    // createVuruzView may be overridden to return another kind of view; the cast then gives null
    // and the surface step is skipped.
    VuruzView* gameView = dynamic_cast<VuruzView*>(m_VuruzView);
    if (gameView != nullptr)
        gameView->RecreateRenderingSurface();
    m_Window->AddSubview(m_RootView);
    m_Window->SetRootViewController(m_RootController);
    m_Window->BringSubviewToFront(m_RootView);
    updateAppOrientation(EngineOrientationOfController(m_RootController));

    // Switches the activation callbacks from starting the engine to pausing and resuming it, and
    // is set before the first repaint.
    s_State.engineReady = true;
    // The first frame is drawn but not shown, so the launch screen stays until a whole frame exists.
    s_State.skipPresent = true;
    repaint();
    s_State.skipPresent = false;
    // With skipPresent lowered again, this second frame is the first one allowed to reach the
    // screen.
    repaint();
    View::SetAnimationsEnabled(true);
}
