#pragma once
#include "Platform/UIKit/ApplicationDelegate.h"

// The device's entry: makes the shared application and the delegate of the named class, then
// (1) WillFinishLaunching, (2) DidFinishLaunching and its notification, (3) queues becoming active
// on the main queue and (4) runs the main run loop. Returns 0 once the loop is stopped (the device
// never returns). An unknown delegate class name prints one line and aborts.
int ApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

// The running application: its state and what the OS does to it. Each transition calls the delegate
// and posts the matching notification (object = the application); "Will" callbacks see the old state,
// "Did" callbacks the new one. A transition that does not fit the current state does nothing.
// Main thread only.
class Application
{
public:
    enum State
    {
        kStateActive = 0,
        kStateInactive = 1,
        kStateBackground = 2
    };

    // Null before ApplicationMain.
    static Application* GetShared();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    ApplicationDelegate* GetDelegate() const { return m_Delegate; }
    State GetApplicationState() const { return m_State; }
    // Nested: events flow again when every begin has its end.
    bool IsIgnoringInteractionEvents() const { return m_IgnoringInteraction > 0; }
    void BeginIgnoringInteractionEvents() { ++m_IgnoringInteraction; }
    void EndIgnoringInteractionEvents();
    // Shown until told otherwise; the key window's root controller decides (Window).
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    // The interface orientation the status bar is drawn for (1 to 4).
    int64_t GetStatusBarOrientation() const { return m_StatusBarOrientation; }
    void SetStatusBarOrientation(int64_t orientation) { m_StatusBarOrientation = orientation; }

    void ResignActive();    // active -> inactive: WillResignActive
    void EnterBackground(); // inactive -> background: DidEnterBackground
    void EnterForeground(); // background -> inactive: WillEnterForeground
    void BecomeActive();    // inactive -> active: DidBecomeActive
    void ReceiveMemoryWarning();
    // WillTerminate and its notification, then std::exit(0).
    [[noreturn]] void Terminate();

    // Tests: the shared application over this delegate (retained; null allowed), inactive as during
    // launch, without running the loop; and forgetting it again.
    static Application* CreateForTests(ApplicationDelegate* delegate);
    static void DestroyForTests();

private:
    friend int ApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

    explicit Application(ApplicationDelegate* delegate);
    static Application* Install(ApplicationDelegate* delegate);
    ~Application();
    void Post(const char* name);

    ApplicationDelegate* m_Delegate;
    State m_State = kStateInactive;
    int m_IgnoringInteraction = 0;
    bool m_StatusBarHidden = false;
    int64_t m_StatusBarOrientation = 1;
};
