#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include "Classes/SharedShellFlag.h"
#include "Platform/UIKit/ApplicationDelegate.h"

class DisplayLink;
class RenderPluginDelegate;
class EAGLContext;
class FrameSink;
class MTLDevice;
class View;
class ViewController;
class Window;
struct VuruzFrameStats;

// The application delegate: it owns the window, the game view, the root view controller and the
// display link, starts the engine in two stages (without graphics while launching, with graphics when
// the application first becomes active), turns the life-cycle callbacks into the engine's pause,
// focus, low-memory and shutdown calls, and chooses the graphics API. One instance, made by the
// application object; main thread only.
class VuruzAppController : public ApplicationDelegate
{
public:
    // Shell API codes.
    enum RenderingAPI : int32_t
    {
        kAPINone = 0,
        kAPIOpenGLES2 = 2,
        kAPIOpenGLES3 = 3,
        kAPIMetal = 4,
    };

    VuruzAppController();

    Window* GetWindow() const override { return m_Window; }
    bool WillFinishLaunchingWithOptions(Application& application, const LaunchOptions& options) override;
    bool DidFinishLaunchingWithOptions(Application& application, const LaunchOptions& options) override;
    void DidBecomeActive(Application& application) override;
    void WillResignActive(Application& application) override;
    void DidEnterBackground(Application& application) override;
    void WillEnterForeground(Application& application) override;
    void WillTerminate(Application& application) override;
    void DidReceiveMemoryWarning(Application& application) override;
    void DidReceiveLocalNotification(Application& application, const std::any& notification) override;
    bool OpenURL(Application& application, const std::string& url,
                 const std::map<std::string, std::any>& options) override;
    void HandleEventsForBackgroundURLSession(Application& application, const std::string& identifier,
                                             std::function<void()> completionHandler) override;

    // The second stage; scheduled by the first become-active, never called directly.
    void startVuruz();
    void selectRenderingAPI();
    int32_t renderingAPI() const;
    bool paused() const;
    void setPaused(bool paused);

    // Frames (VuruzAppController+Rendering.cpp).
    void createDisplayLink();
    void destroyDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void processTouchEvents();
    void callbackGfxInited();
    void callbackPresent(const VuruzFrameStats& stats);
    void callbackFramerateChange(int32_t targetFrameRate);

    // The game UI: the window's content and the first frames.
    void createUI();
    void showGameUI();
    // The game view, made while launching; a subclass may supply its own (retained).
    virtual View* createVuruzView();
    // Shown over the game while inactive: none here, a subclass may supply one (retained).
    virtual View* createSnapshotView();

    // View handling (VuruzAppController+ViewHandling.cpp): the root controller for the orientation
    // scripts request, applied at the start of a frame. Index 0 is the auto-rotating controller,
    // 1 to 4 one per fixed orientation, each made on first use.
    virtual ViewController* createVuruzViewControllerDefault();
    virtual ViewController* createVuruzViewControllerForOrientation(int32_t orientation);
    ViewController* createRootViewController();
    ViewController* createRootViewControllerForOrientation(int32_t orientation);
    void willStartWithViewController(ViewController* controller);
    virtual void willTransitionToViewController(ViewController* toController, ViewController* fromController);
    void didTransitionToViewController(ViewController* toController, ViewController* fromController);
    void transitionToViewController(ViewController* controller);
    ViewController* topMostController() const;
    void updateAppOrientation(int32_t orientation);
    void interfaceWillChangeOrientationTo(int32_t orientation);
    void interfaceDidChangeOrientationFrom(int32_t orientation);
    // Waits for the device once the engine is ready, then turns the views in one layer transaction.
    void orientInterface(int32_t orientation);
    void orientVuruz(int32_t orientation);
    void checkOrientationRequest();
    void executeForEveryViewController(const std::function<void(ViewController*)>& block) const;
    // The player's home-button or deferred-edge setting changed: every controller made so far has the
    // system read its answer again (from OS 11.0, which has the questions).
    void notifyHideHomeButtonChange();
    void notifyDeferSystemGesturesChange();
    ViewController* viewControllerForOrientation(int32_t index) const;
    // The platform's questions: what the window may show, and the status bar's coming orientation.
    uint64_t supportedInterfaceOrientationsForWindow(const Window* window) const;
    void willChangeStatusBarOrientation(int32_t orientation);

    // Tests: the window and game view that launching would make (both retained).
    void setViewsForTests(Window* window, View* gameView);

    // Hooks for subclasses.
    virtual void preStartVuruz() {}
    virtual void shouldAttachRenderDelegate() {}

    // Told that the main display exists once graphics is up; retained.
    void setRenderDelegate(RenderPluginDelegate* delegate);
    RenderPluginDelegate* renderDelegate() const { return m_RenderDelegate; }

    // Called instead of exiting when the engine quits.
    void setQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    const std::function<void()>& quitHandler() const { return m_QuitHandler; }

    Window* window() const { return m_Window; }
    View* vuruzView() const { return m_VuruzView; }
    DisplayLink* vuruzDisplayLink() const { return m_DisplayLink; }
    View* rootView() const { return m_RootView; }
    ViewController* rootViewController() const { return m_RootController; }
    int64_t interfaceOrientation() const { return m_CurOrientation; }
    // The input-drain rule chosen by the last frame-rate change.
    bool drainsInput() const;

protected:
    ~VuruzAppController() override;

private:
    View* m_VuruzView = nullptr;
    DisplayLink* m_DisplayLink = nullptr;
    Window* m_Window = nullptr;
    View* m_RootView = nullptr;
    ViewController* m_RootController = nullptr;
    View* m_SnapshotView = nullptr;
    int64_t m_CurOrientation = 1;
    ViewController* m_ViewControllerForOrientation[5] = {};
    uint64_t m_StatusBarOrientationBit = 0;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    std::function<void()> m_QuitHandler;
};

// The application controller the shell's entry points read; null before it exists.
VuruzAppController* GetAppController();

// The shell-wide state of the life cycle (all main thread).
struct ShellState
{
    bool engineReady = false;
    bool renderingInitialised = false;
    // Read by the present callback on the presenting thread.
    SharedShellFlag skipPresent = false;
    SharedShellFlag inactive = false;
    bool pausedBeforeResign = false;
    bool startScheduled = false;
    int32_t selectedAPI = VuruzAppController::kAPINone;
    bool drainInput = false;
    // What selectRenderingAPI kept: the GL context or the Metal device.
    EAGLContext* eaglContext = nullptr;
    std::shared_ptr<MTLDevice> metalDevice;
    bool metalBundleLoaded = false;
    // Where the main display's presented frames go (none: dropped); read when the main display is attached.
    FrameSink* mainDisplaySink = nullptr;
    // Runs after each frame step; false stops the frames for good (the last frame of a bounded run).
    std::function<bool()> afterFrameStep;
    bool framesStopped = false;
};
ShellState& GetShellState();
// Tests: the state of a fresh process.
void ResetShellState();

// The full-screen movie's queries, set by the movie player when it starts a movie (it lies above the
// shell); until then no movie is active.
void SetFullScreenMovieQueries(int (*isActive)(), void (*tryResume)());

// The main display over the main window and the game view, with the seams the view and the display
// surfaces call; the detach tears every display down (tests, between runs).
void AttachShellMainDisplay(Window* window, View* gameView);
void DetachShellDisplays();

// The engine's stop requests and services for the shell: registered with the engine at launch.
void InstallShellServices();

// Shell services for plug-ins and the platform-facing Parts of the engine; null before launch.
ViewController* ShellRootViewController();
View* ShellVuruzView();
EAGLContext* ShellEAGLContext();
// The Metal framework is loaded when Metal was selected; the device is the one it made.
bool ShellMetalBundleLoaded();
std::shared_ptr<MTLDevice> ShellMetalDevice();
// The game view's content orientation: the controller's interface orientation here.
int32_t ShellContentOrientation();
// Posts the name with the root view controller as object.
void ShellPostViewControllerNotification(const char* name);
