/*
 * Checks how an application launches, moves between active, inactive and background, and
 * terminates. A recording delegate and a set of notification observers write into one shared log,
 * so a single comparison proves both which callbacks ran and how delegate calls and posts
 * interleave. Delegate entries carry the state seen during the call, which pins down whether the
 * state changes before or after it. Paths that end the process run in death tests, where the log
 * is lost with the child and stderr lines stand in for it.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
// The delegate and the observers append to this one vector, which is what makes their relative
// order visible. It is static, so it outlives a single test and has to be cleared between tests.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

const char* StateName(Application::State state)
{
    switch (state)
    {
    case Application::kStateActive:
        return "active";
    case Application::kStateInactive:
        return "inactive";
    case Application::kStateBackground:
        return "background";
    }
    // Reached only for a value outside the three enumerators, so an unexpected state shows up in
    // the log as "?" and fails the comparison.
    return "?";
}

// Records each callback with the state the application is in during it.
class RecordingDelegate : public ApplicationDelegate
{
public:
    bool WillFinishLaunchingWithOptions(Application& app, const LaunchOptions&) override
    {
        return Record("WillFinishLaunching", app);
    }
    bool DidFinishLaunchingWithOptions(Application& app, const LaunchOptions&) override
    {
        return Record("DidFinishLaunching", app);
    }
    void DidBecomeActive(Application& app) override
    {
        Record("DidBecomeActive", app);
        // Stopping the loop from inside the callback is what lets ApplicationMain return to the
        // test. Without it the launch test would stay in the running loop.
        if (stopOnActive)
            RunLoop::GetMain().Stop();
    }
    void WillResignActive(Application& app) override { Record("WillResignActive", app); }
    void DidEnterBackground(Application& app) override { Record("DidEnterBackground", app); }
    void WillEnterForeground(Application& app) override { Record("WillEnterForeground", app); }
    void WillTerminate(Application& app) override
    {
        Record("WillTerminate", app);
        // Death tests match the child's stderr, not its memory, so termination has to be reported
        // here as well as in the log.
        std::fprintf(stderr, "delegate WillTerminate\n");
    }
    void DidReceiveMemoryWarning(Application& app) override { Record("DidReceiveMemoryWarning", app); }

    bool stopOnActive = false;

private:
    bool Record(const char* name, Application& app)
    {
        // The shared application must already be set when the first launch callback runs, not only
        // after launching is done.
        EXPECT_EQ(&app, Application::GetShared());
        // The state is read during the callback. "WillResignActive:active" therefore means the
        // state had not changed yet, while "DidBecomeActive:active" means it already had.
        Events().push_back(std::string(name) + ":" + StateName(app.GetApplicationState()));
        return true;
    }
};

class ApplicationTest : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Drops entries left by an earlier test, since the log is shared by the whole process.
        Events().clear();
        const char* const names[] = {
            kUIApplicationDidFinishLaunchingNotification,     kUIApplicationDidBecomeActiveNotification,
            kUIApplicationWillResignActiveNotification,       kUIApplicationDidEnterBackgroundNotification,
            kUIApplicationWillEnterForegroundNotification,    kUIApplicationWillTerminateNotification,
            kUIApplicationDidReceiveMemoryWarningNotification};
        for (const char* name : names)
        {
            // Observers are added before a test creates its application, so the posts made during
            // launch are caught too.
            NotificationCenter::GetDefault().AddObserver(this, name,
                                                         [](const Notification& note)
                                                         {
                                                             EXPECT_EQ(note.object, Application::GetShared());
                                                             Events().push_back(note.name);
                                                             if (note.name == kUIApplicationWillTerminateNotification)
                                                                 std::fprintf(stderr, "posted WillTerminate\n");
                                                         });
        }
    }
};

TEST_F(ApplicationTest, ApplicationMainLaunchesThenBecomesActiveFromTheRunningLoop)
{
    // The factory is registered under a string, and ApplicationMain finds it by that same string.
    // It sets stopOnActive before handing the delegate over, so the very first activation ends the
    // loop.
    RegisterApplicationDelegateClass("StoppingDelegate",
                                     []
                                     {
                                         RecordingDelegate* delegate = new RecordingDelegate();
                                         delegate->stopOnActive = true;
                                         return delegate;
                                     });
    // No application may exist yet: the one checked after the call has to come from
    // ApplicationMain itself.
    EXPECT_EQ(Application::GetShared(), nullptr);
    // A writable array and a null-terminated argv copy the shape of the arguments that main()
    // receives.
    char program[] = "player";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(ApplicationMain(1, argv, nullptr, "StoppingDelegate"), 0);

    // The delegate hears of each step before the matching notification is posted. Both launch
    // callbacks still see the inactive state, and activation comes last.
    const std::vector<std::string> expected = {"WillFinishLaunching:inactive", "DidFinishLaunching:inactive",
                                               kUIApplicationDidFinishLaunchingNotification, "DidBecomeActive:active",
                                               kUIApplicationDidBecomeActiveNotification};
    EXPECT_EQ(Events(), expected);
    // An assertion rather than an expectation, because the next lines dereference the pointer.
    ASSERT_NE(Application::GetShared(), nullptr);
    EXPECT_EQ(Application::GetShared()->GetApplicationState(), Application::kStateActive);
    EXPECT_NE(dynamic_cast<RecordingDelegate*>(Application::GetShared()->GetDelegate()), nullptr);
}

TEST_F(ApplicationTest, ApplicationMainWithAnUnknownDelegateClassAborts)
{
    // In this style googletest starts the test binary again for the child instead of only forking,
    // which suits code that may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char program[] = "player";
    char* argv[] = {program, nullptr};
    // A name with no registered factory must end the process with a message naming it, rather than
    // launch without a delegate.
    EXPECT_DEATH(ApplicationMain(1, argv, nullptr, "NoSuchDelegate"),
                 "no application delegate class named \"NoSuchDelegate\"");
}

// One step of the state walk: the call to make, the state expected afterwards and the exact log it
// leaves. An empty event list means the call must be ignored silently.
struct Transition
{
    const char* call;
    std::function<void(Application&)> apply;
    Application::State after;
    std::vector<std::string> events;
};

TEST_F(ApplicationTest, TransitionsCallTheDelegateAndPostOnlyWhenTheyFitTheState)
{
    RecordingDelegate* delegate = new RecordingDelegate();
    Application* app = Application::CreateForTests(delegate);
    // The test gives up its own reference here but goes on expecting delegate callbacks, so the
    // application must hold a reference of its own.
    delegate->Release();
    EXPECT_EQ(app->GetApplicationState(), Application::kStateInactive);

    const auto resign = [](Application& a) { a.ResignActive(); };
    const auto background = [](Application& a) { a.EnterBackground(); };
    const auto foreground = [](Application& a) { a.EnterForeground(); };
    const auto active = [](Application& a) { a.BecomeActive(); };
    // The rows run in order on one application, so each starts in the state the previous row left;
    // moving or removing one changes what the later ones test. For example, "background while
    // active" leaves the state active with no events, and only after "resign" does the same call
    // reach the background. Coming back likewise passes through inactive: activating straight from
    // the background is ignored.
    const std::vector<Transition> transitions = {
        {"resign while inactive", resign, Application::kStateInactive, {}},
        {"foreground while inactive", foreground, Application::kStateInactive, {}},
        {"become active",
         active,
         Application::kStateActive,
         {"DidBecomeActive:active", kUIApplicationDidBecomeActiveNotification}},
        {"become active again", active, Application::kStateActive, {}},
        {"background while active", background, Application::kStateActive, {}},
        {"resign",
         resign,
         Application::kStateInactive,
         {"WillResignActive:active", kUIApplicationWillResignActiveNotification}},
        {"background",
         background,
         Application::kStateBackground,
         {"DidEnterBackground:background", kUIApplicationDidEnterBackgroundNotification}},
        {"active while in background", active, Application::kStateBackground, {}},
        {"memory warning",
         [](Application& a) { a.ReceiveMemoryWarning(); },
         Application::kStateBackground,
         {"DidReceiveMemoryWarning:background", kUIApplicationDidReceiveMemoryWarningNotification}},
        {"foreground",
         foreground,
         Application::kStateInactive,
         {"WillEnterForeground:background", kUIApplicationWillEnterForegroundNotification}},
        {"active",
         active,
         Application::kStateActive,
         {"DidBecomeActive:active", kUIApplicationDidBecomeActiveNotification}},
    };
    for (const Transition& transition : transitions)
    {
        // Clearing per row makes the comparison cover this call alone, so an ignored call must
        // leave the log empty.
        Events().clear();
        transition.apply(*app);
        EXPECT_EQ(app->GetApplicationState(), transition.after) << transition.call;
        EXPECT_EQ(Events(), transition.events) << transition.call;
    }
}

TEST_F(ApplicationTest, TerminateTellsTheDelegateAndObserversThenExitsWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, which must exit with code 0 by itself. The pattern
    // spans two stderr lines, so it also proves that the delegate is told before the observers.
    EXPECT_EXIT(
        {
            RecordingDelegate* delegate = new RecordingDelegate();
            Application::CreateForTests(delegate)->Terminate();
        },
        ::testing::ExitedWithCode(0), "delegate WillTerminate\nposted WillTerminate");
}
} // namespace
