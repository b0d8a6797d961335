/*
 * Drives the application through launch, activation, background and exit. Each transition checks
 * the current state, then tells the delegate before it posts the notification, so observers run
 * after the delegate has reacted. Background and active are never adjacent: both directions pass
 * through inactive, and a call out of order returns early. The single shared instance owns one
 * delegate reference, which its destructor releases.
 */
#include "Platform/UIKit/Application.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Platform/UIKit/AutoreleasePool.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"

namespace
{
std::atomic<Application*> s_Shared{nullptr};
} // namespace

Application::Application(ApplicationDelegate* delegate) : m_Delegate(delegate) {}

Application::~Application()
{
    if (m_Delegate != nullptr)
        m_Delegate->Release();
}

Application* Application::GetShared()
{
    return s_Shared.load(std::memory_order_acquire);
}

void Application::Post(const char* name)
{
    NotificationCenter::GetDefault().Post(name, this);
}

void Application::EndIgnoringInteractionEvents()
{
    // Stopping at zero keeps a surplus end from cancelling a later begin: end, then begin, leaves
    // 1 and events are ignored.
    if (m_IgnoringInteraction > 0)
        --m_IgnoringInteraction;
}

void Application::ResignActive()
{
    if (m_State != kStateActive)
        return;
    if (m_Delegate != nullptr)
        m_Delegate->WillResignActive(*this);
    Post(kUIApplicationWillResignActiveNotification);
    m_State = kStateInactive;
}

void Application::EnterBackground()
{
    if (m_State != kStateInactive)
        return;
    m_State = kStateBackground;
    if (m_Delegate != nullptr)
        m_Delegate->DidEnterBackground(*this);
    Post(kUIApplicationDidEnterBackgroundNotification);
}

void Application::EnterForeground()
{
    if (m_State != kStateBackground)
        return;
    if (m_Delegate != nullptr)
        m_Delegate->WillEnterForeground(*this);
    Post(kUIApplicationWillEnterForegroundNotification);
    m_State = kStateInactive;
}

void Application::BecomeActive()
{
    // A background application must go through EnterForeground first, which leaves it inactive;
    // called directly from background this returns without a callback.
    if (m_State != kStateInactive)
        return;
    m_State = kStateActive;
    if (m_Delegate != nullptr)
        m_Delegate->DidBecomeActive(*this);
    Post(kUIApplicationDidBecomeActiveNotification);
}

void Application::ReceiveMemoryWarning()
{
    if (m_Delegate != nullptr)
        m_Delegate->DidReceiveMemoryWarning(*this);
    Post(kUIApplicationDidReceiveMemoryWarningNotification);
}

void Application::Terminate()
{
    if (m_Delegate != nullptr)
        m_Delegate->WillTerminate(*this);
    Post(kUIApplicationWillTerminateNotification);
    std::fflush(nullptr);
    std::exit(0);
}

Application* Application::Install(ApplicationDelegate* delegate)
{
    Application* application = new Application(delegate);
    // The new pointer is published before the old application is deleted, so GetShared does not
    // hand out the one being destroyed. On the first install the exchange yields null and the
    // delete does nothing.
    delete s_Shared.exchange(application, std::memory_order_acq_rel);
    return application;
}

Application* Application::CreateForTests(ApplicationDelegate* delegate)
{
    // The destructor releases one delegate reference, so one is taken here and the caller keeps
    // its own.
    if (delegate != nullptr)
        delegate->Retain();
    return Install(delegate);
}

void Application::DestroyForTests()
{
    delete s_Shared.exchange(nullptr, std::memory_order_acq_rel);
}

int ApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName)
{
    // The arguments reach the engine through the process; only the stand-in's own class can be principal.
    (void)argc;
    (void)argv;
    (void)principalClassName;
    if (Application::GetShared() != nullptr)
    {
        std::fprintf(stderr, "ApplicationMain: there can only be one application\n");
        std::abort();
    }
    // A std::string must not be built from a null pointer, so a null name is looked up as an empty
    // one.
    const std::string name = delegateClassName != nullptr ? delegateClassName : "";
    ApplicationDelegate* delegate = CreateApplicationDelegate(name);
    if (delegate == nullptr)
    {
        std::fprintf(stderr, "ApplicationMain: no application delegate class named \"%s\"\n", name.c_str());
        std::abort();
    }
    // The application takes the creator's reference.
    Application* application = Application::Install(delegate);
    {
        // Launch runs inside the device's first loop pass, so it has a pool to drain.
        AutoreleasePool pool;
        const LaunchOptions options;
        delegate->WillFinishLaunchingWithOptions(*application, options);
        delegate->DidFinishLaunchingWithOptions(*application, options);
        NotificationCenter::GetDefault().Post(kUIApplicationDidFinishLaunchingNotification, application);
    }
    RunLoop& main = RunLoop::GetMain();
    // Queued rather than called, so activation comes once the loop runs, after both launch
    // callbacks and the launch notification. The shared application is looked up again then, since
    // it may be gone by that time.
    main.EnqueueMainQueue(
        []()
        {
            if (Application* shared = Application::GetShared())
                shared->BecomeActive();
        });
    main.Run();
    return 0;
}
