/*
 * Exercises the debug alert and the web view against a test application with one window, with the
 * main run loop on a virtual clock so that waits can be checked as exact numbers. The alert tests
 * enter a blocking wait and answer it through the callback given to it or through the headless
 * responder. The web view tests start a load, read the views back, and pump the run loop until
 * loading ends. The run loop, the responder and the player frame services are process-wide, so
 * what a test changes there has to be undone before the next one.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/DebugAlert.h"
#include "PlatformDependent/iPhonePlayer/WebViewController.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Tests/PlatformDependent/iPhonePlayer/WindowedTestDelegate.h"

namespace
{
class ShellDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunLoop::GetMain().SetClock(&m_Clock);
        m_Delegate = new WindowedTestDelegate();
        m_Application = Application::CreateForTests(m_Delegate);
        // Drops the creator's reference once the application has the delegate. From here
        // m_Delegate is a borrowed pointer, usable until DestroyForTests.
        m_Delegate->Release();
    }
    void TearDown() override
    {
        // The responder is static state, so one left in place would answer the alerts of later
        // tests.
        AlertController::SetHeadlessResponder(nullptr);
        Application::DestroyForTests();
        RunLoop::GetMain().Reset();
    }

    VirtualRunLoopClock m_Clock;
    WindowedTestDelegate* m_Delegate = nullptr;
    Application* m_Application = nullptr;
};
} // namespace

// The wait ends only when "Ok" is pressed, within one 0.1-second slice, and the run loop keeps
// running meanwhile.
TEST_F(ShellDialogTest, DebugAlertWaitsForOkInTenthOfASecondSlices)
{
    // Returning -1 presses no button, so the alert stays up until the callback below presses it.
    // Without this the alert would be answered by itself, as in the headless test.
    AlertController::SetHeadlessResponder([](const AlertController&) { return -1; });
    int ticks = 0;
    int timerFired = 0;
    // Fires once after 0.05 seconds, half a slice, so it comes due in the middle of the wait.
    RunLoop::GetMain().AddTimer(0.05, 0.0, false, RunLoop::kDefaultMode, [&timerFired] { ++timerFired; });
    const double start = m_Clock.Now();
    std::string title, message, button;
    ShowDebugAlertAndWait("You can attach a native debugger now if you want", [&] {
        // The first two calls leave the alert alone; the press comes on the third, so ticks ends
        // at 3.
        if (++ticks < 3)
            return;
        AlertController* alert = static_cast<AlertController*>(m_Delegate->Root()->GetPresentedViewController());
        ASSERT_NE(nullptr, alert);
        // The texts are copied out before the press, as the alert is not touched again after it.
        title = alert->GetTitle();
        message = alert->GetMessage();
        button = alert->GetActions().at(0).title;
        alert->PressAction(0);
    });
    EXPECT_EQ(3, ticks);
    EXPECT_EQ("Debug", title);
    EXPECT_EQ("You can attach a native debugger now if you want", message);
    EXPECT_EQ("Ok", button);
    EXPECT_EQ(1, timerFired);
    // Pass 1 runs the alert's queued work at once, pass 2 wakes for the timer at 0.05, pass 3 (after
    // the press) waits out one whole slice.
    EXPECT_NEAR(0.15, m_Clock.Now() - start, 1e-9);
    EXPECT_EQ(nullptr, m_Delegate->Root()->GetPresentedViewController());
}

TEST_F(ShellDialogTest, HeadlessDebugAlertIsAnsweredByItsFirstButton)
{
    // With no responder set, the alert prints its title and message as one line and takes its
    // first button, so the call returns although no callback presses anything.
    testing::internal::CaptureStdout();
    ShowDebugAlertAndWait("You can attach a managed debugger now if you want");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ("[alert] Debug: You can attach a managed debugger now if you want\n", printed);
}

// Uses no fixture, so there is no application and no root controller. Coming back from the call is
// the whole check.
TEST(ShellDialogWithoutApplication, DebugAlertReturnsAtOnceWithNothingToShowItOn)
{
    ShowDebugAlertAndWait("nobody sees this");
    SUCCEED();
}

TEST_F(ShellDialogTest, WebViewShowsItsPageAndClosingResumesThePlayer)
{
    PlayerFrameServices& services = GetPlayerFrameServices();
    // services is a reference to the process-wide table, so this copy is needed to restore it at
    // the end.
    const PlayerFrameServices saved = services;
    services.hasBuildSettings = [] { return true; };
    // Starts from paused, so the running state seen after the close can only come from the close.
    SetPlayerPauseRaw(kPlayerPaused);

    WebViewController* controller = new WebViewController();
    controller->load("https://example.com/help");
    EXPECT_EQ(m_Delegate->GetWindow(), controller->webView()->GetSuperview());
    EXPECT_EQ(m_Delegate->GetWindow(), controller->closeButton()->GetSuperview());
    EXPECT_FALSE(m_Application->IsStatusBarHidden());
    EXPECT_EQ("https://example.com/help", controller->webView()->GetRequestURL());
    EXPECT_EQ("Close", controller->closeButton()->GetTitle(Button::kControlStateNormal));

    // Goes through the button's own action, as a tap does, so the link from the button to closing
    // is covered too.
    controller->closeButton()->SendActions(Button::kControlEventTouchUpInside);
    EXPECT_EQ(nullptr, controller->webView()->GetSuperview());
    EXPECT_EQ(nullptr, controller->closeButton()->GetSuperview());
    EXPECT_TRUE(m_Application->IsStatusBarHidden());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // The load holds the web view until it finishes; the fixture's reset would drop it unfinished.
    RunLoop& loop = RunLoop::GetMain();
    while (controller->webView()->IsLoading())
        loop.RunOnce(RunLoop::kDefaultMode, loop.Now() + 0.1);
    controller->Release();
    services = saved;
}

TEST_F(ShellDialogTest, AFailedLoadShowsTheErrorPage)
{
    WebViewController* controller = new WebViewController();
    // This text cannot be made into a request, hence the empty request URL. The error page is read
    // only after the loop below has seen loading end.
    controller->load("not a url");
    EXPECT_EQ("", controller->webView()->GetRequestURL());
    RunLoop& loop = RunLoop::GetMain();
    while (controller->webView()->IsLoading())
        loop.RunOnce(RunLoop::kDefaultMode, loop.Now() + 0.1);
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>unsupported URL</font></center></html>",
              controller->webView()->GetHTML());
    controller->Release();
}
