#include <gtest/gtest.h>
#include "Classes/SplashScreen.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzDefaultViewController.h"
#include "Classes/VuruzLandscapeLeftOnlyViewController.h"
#include "Classes/VuruzLandscapeRightOnlyViewController.h"
#include "Classes/VuruzPortraitOnlyViewController.h"
#include "Classes/VuruzPortraitUpsideDownOnlyViewController.h"
#include "Classes/VuruzOrientationLockedViewController.h"
#include "Classes/VuruzView.h"
#include "Classes/VuruzViewControllerBase.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/LayerTransaction.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TransitionCoordinator.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"

// The root controller follows the orientation scripts request, one frame later.
namespace
{
// Tells the test when the view hierarchy starts to change.
class WatchedAppController : public VuruzAppController
{
public:
    // Runs the test's hook before the base class does its part, so the hook sees the state as it
    // is just before the views move.
    void willTransitionToViewController(ViewController* toController, ViewController* fromController) override
    {
        // The hook is empty in tests that don't set it, and calling an empty std::function throws.
        if (willTransition)
            willTransition();
        VuruzAppController::willTransitionToViewController(toController, fromController);
    }

    std::function<void()> willTransition;

protected:
    // Protected, so code outside the class can neither delete the controller nor place it on the
    // stack; its lifetime goes through references.
    ~WatchedAppController() override = default;
};

class ViewHandlingTest : public ::testing::Test
{
protected:
    // The order matters: the globals are reset first, the screen manager exists before the
    // controller is built, and the window and view are handed over before createUI() uses them.
    void SetUp() override
    {
        Screen::ResetForTests();
        View::ResetForTests();
        ViewController::ResetRotationAttemptsForTests();
        LayerTransaction::ResetForTests();
        ResetShellState();
        InitScreenManager(new ScreenManagerIPhone());
        m_Controller = new WatchedAppController();
        m_Application = Application::CreateForTests(m_Controller);
        Window* window = new Window(Screen::GetMain().GetBounds());
        VuruzView* view = VuruzView::CreateFromMainScreen();
        m_Controller->setViewsForTests(window, view);
        // Gives up the fixture's own references. From here the tests reach the window and view
        // through the controller.
        window->Release();
        view->Release();
        // Must come before createUI(), which takes the starting orientation from this request; the
        // launch test expects a root controller locked to 1.
        GetScreenManager().RequestOrientation(1);
        m_Controller->createUI();
    }
    // Drains the run loop while the application and controllers still exist, and only then
    // destroys them and resets the globals they use. The screen manager goes after the
    // application.
    void TearDown() override
    {
        // The windows' queued appearance calls hold their controllers until they run.
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast))
        {
        }
        HideSplashScreen();
        Application::DestroyForTests();
        NotificationCenter::GetDefault().Reset();
        RunLoop::GetMain().Reset();
        ReleaseScreenManager();
        ResetShellState();
        View::ResetForTests();
        Screen::ResetForTests();
        InfoPlist::SetMainBundleForTests(nullptr);
        VuruzViewControllerBase::ResetCachesForTests();
    }

    // Requests the orientation and applies it as the next frame does.
    void Turn(int32_t orientation)
    {
        // The request alone leaves the root controller as it is; the check on the following line
        // applies it.
        GetScreenManager().RequestOrientation(orientation);
        m_Controller->checkOrientationRequest();
    }

    WatchedAppController* m_Controller = nullptr;
    Application* m_Application = nullptr;
};

TEST_F(ViewHandlingTest, ALaunchInPortraitStartsWithThePortraitControllerBehindTheLaunchScreen)
{
    // The cast gives null for a controller of another class, and the ASSERT then ends the test
    // before the pointer is used.
    auto* root = dynamic_cast<VuruzOrientationLockedViewController*>(m_Controller->rootViewController());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1, root->GetOrientation());
    EXPECT_EQ(m_Controller->vuruzView(), root->GetView());
    EXPECT_NE(nullptr, SplashScreen::Instance());
    // Until the game is shown the window's root is the launch screen's, whose bundle lists no
    // orientations; the status bar's coming orientation is added.
    EXPECT_EQ(0u, m_Controller->supportedInterfaceOrientationsForWindow(m_Controller->window()));
    // Orientation 3 adds the bit 1 << 3 = 8 to the launch screen's empty mask. Without a window
    // the answer is 30 = 2 + 4 + 8 + 16, all four orientations.
    m_Controller->willChangeStatusBarOrientation(3);
    EXPECT_EQ(8u, m_Controller->supportedInterfaceOrientationsForWindow(m_Controller->window()));
    EXPECT_EQ(30u, m_Controller->supportedInterfaceOrientationsForWindow(nullptr));
}

TEST_F(ViewHandlingTest, AnAcceptedRequestChangesTheRootControllerAtTheNextCheck)
{
    // Runs a check before the new request, so that nothing left over from the launch is mixed up
    // with the change to 3.
    m_Controller->checkOrientationRequest();
    GetScreenManager().RequestOrientation(3);
    // Read between the request and the check. If the request itself swapped the root, this would
    // already be the new controller and the EXPECT_NE below would fail.
    ViewController* before = m_Controller->rootViewController();
    m_Controller->checkOrientationRequest();
    auto* root = dynamic_cast<VuruzOrientationLockedViewController*>(m_Controller->rootViewController());
    ASSERT_NE(nullptr, root);
    EXPECT_NE(before, root);
    EXPECT_EQ(3, root->GetOrientation());
    EXPECT_EQ(root, m_Controller->window()->GetRootViewController());
    EXPECT_EQ(m_Controller->vuruzView(), root->GetView());
    EXPECT_EQ(3, m_Application->GetStatusBarOrientation());
    EXPECT_EQ(3, m_Controller->interfaceOrientation());
    EXPECT_EQ(8u, m_Controller->supportedInterfaceOrientationsForWindow(m_Controller->window()));
    EXPECT_FALSE(iPhonePlayerOrientationRequestPending());
    // Nothing pending: the next check leaves everything.
    m_Controller->checkOrientationRequest();
    EXPECT_EQ(root, m_Controller->rootViewController());
    // Looking up the controller for 3 gives the same object that is now the root, not a fresh one.
    EXPECT_EQ(root, m_Controller->viewControllerForOrientation(3));
}

TEST_F(ViewHandlingTest, AutoRotationWithinTheAllowedOrientationsOnlyAsksTheSystemAgain)
{
    // Screen flags are a different numbering from orientations: flags 1 and 4 here become the mask
    // 2 | 8, that is orientations 1 and 3.
    GetScreenManager().SetScreenFlags(1 | 4, true);
    // Requesting 5 selects auto-rotation. The matching controller is then looked up under 0, as
    // the check below shows.
    GetScreenManager().RequestOrientation(5);
    m_Controller->checkOrientationRequest();
    ViewController* autorotating = m_Controller->rootViewController();
    ASSERT_NE(nullptr, dynamic_cast<VuruzDefaultViewController*>(autorotating));
    EXPECT_EQ(autorotating, m_Controller->viewControllerForOrientation(0));
    EXPECT_EQ(2u | 8u, autorotating->SupportedInterfaceOrientations());
    EXPECT_EQ(1, ViewController::GetRotationAttempts());
    EXPECT_FALSE(iPhonePlayerAllowedOrientationsChanged());

    // Portrait is still allowed: the same controller, another look at the device, and the check
    // stays pending for the next frame.
    GetScreenManager().SetScreenFlags(8, true);
    // The attempt counter goes from 1 to 2 while the root stays the same object, so a widened set
    // of orientations costs one more rotation attempt and no swap.
    m_Controller->checkOrientationRequest();
    EXPECT_EQ(autorotating, m_Controller->rootViewController());
    EXPECT_EQ(2, ViewController::GetRotationAttempts());
    EXPECT_TRUE(iPhonePlayerAllowedOrientationsChanged());

    // Portrait no longer allowed: a new auto-rotating controller takes over.
    GetScreenManager().SetScreenFlags(1, false);
    m_Controller->checkOrientationRequest();
    EXPECT_NE(autorotating, m_Controller->rootViewController());
    EXPECT_NE(nullptr, dynamic_cast<VuruzDefaultViewController*>(m_Controller->rootViewController()));
    EXPECT_FALSE(iPhonePlayerAllowedOrientationsChanged());
}

TEST_F(ViewHandlingTest, AFixedControllerReportsItsOrientationBeforeItAppears)
{
    // No orientation has the value -1, so the test fails if the notification never arrives.
    int32_t seen = -1;
    NotificationCenter::GetDefault().AddObserver(
        this, "kVuruzViewWillAppear",
        [&](const Notification&) { seen = static_cast<int32_t>(m_Controller->interfaceOrientation()); });
    ViewController* landscape = m_Controller->createRootViewControllerForOrientation(4);
    // Called directly, without making this controller the window's root. The observer reads the
    // orientation during the call, so 4 must be in place by the time the notification is posted.
    landscape->ViewWillAppear(false);
    EXPECT_EQ(4, seen);
    EXPECT_EQ(16u, landscape->SupportedInterfaceOrientations());
    EXPECT_EQ(4, dynamic_cast<VuruzView*>(m_Controller->vuruzView())->GetContentOrientation());
}

TEST_F(ViewHandlingTest, OnlyARotationTheControllerSupportsTurnsTheGameView)
{
    m_Controller->checkOrientationRequest();
    ViewController* portrait = m_Controller->rootViewController();
    auto* view = dynamic_cast<VuruzView*>(m_Controller->vuruzView());
    const int32_t before = view->GetContentOrientation();
    // The angle is pi / 2, a quarter turn, and the size passed below is the portrait screen's with
    // its sides swapped.
    TransitionCoordinator quarter(CGAffineTransformMakeRotation(1.5707963267948966));
    portrait->ViewWillTransitionToSize(CGSize{812, 375}, &quarter);
    quarter.Complete();
    EXPECT_EQ(before, view->GetContentOrientation());
    EXPECT_EQ(1, m_Controller->interfaceOrientation());
    // The refused turn still counts as a transition; only the game view and the reported
    // orientation stay at 1.
    EXPECT_EQ(1, portrait->GetTransitionCount());

    // An auto-rotating controller that allows the turn takes the game view along.
    GetScreenManager().SetScreenFlags(1 | 4, true);
    GetScreenManager().RequestOrientation(5);
    m_Controller->checkOrientationRequest();
    ViewController* autorotating = m_Controller->rootViewController();
    // The same quarter turn as before, now from portrait to orientation 3, whose bit 8 is in this
    // controller's mask.
    TransitionCoordinator turn(CGAffineTransformMakeRotation(1.5707963267948966));
    autorotating->ViewWillTransitionToSize(CGSize{812, 375}, &turn);
    // Both orientations have changed before Complete() is called; only the rotating state lasts
    // until the transition ends.
    EXPECT_EQ(3, m_Controller->interfaceOrientation());
    EXPECT_EQ(3, view->GetContentOrientation());
    EXPECT_TRUE(view->IsRotating());
    turn.Complete();
    EXPECT_FALSE(view->IsRotating());
    EXPECT_TRUE(View::AreAnimationsEnabled());
    EXPECT_EQ(1, autorotating->GetTransitionCount());
}
TEST_F(ViewHandlingTest, AReorientationWaitsForTheDeviceThenTurnsTheViewsInOneTransaction)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    int32_t depthAtChange = -1;
    // Writes into the device's own call list, so one list shows whether rendering was finished
    // before or after the views changed.
    m_Controller->willTransition = [&]
    {
        device.RecordCall("views change", "");
        depthAtChange = LayerTransaction::GetDepth();
    };
    // Before the engine is ready nothing was given to the device.
    Turn(3);
    EXPECT_EQ(std::vector<std::string>{"views change"}, device.GetCallNames());
    EXPECT_EQ(1, depthAtChange);

    GetShellState().engineReady = true;
    // Empties the list, so the second comparison covers the turn to 4 alone.
    device.ClearCalls();
    Turn(4);
    EXPECT_EQ((std::vector<std::string>{"FinishRendering", "views change"}), device.GetCallNames());
    EXPECT_EQ(1, depthAtChange);
    // Every transaction opened was closed again, and the two turns made one commit each.
    EXPECT_EQ(0, LayerTransaction::GetDepth());
    EXPECT_EQ(2, LayerTransaction::GetCommitCount());
    // The device is a local object, so the global pointer to it has to be cleared before the test
    // returns.
    SetGfxDevice(nullptr);
}

TEST_F(ViewHandlingTest, AReorientationWaitsForTheRenderThreadToFinish)
{
    ThreadedClientOverDevice threaded;
    auto* real = VZ_NEW(RecordingGfxDevice, kMemGfxDevice)();
    SetGfxDevice(threaded.Start(real, kGfxThreadingModeThreaded, 0x10000));
    GetShellState().engineReady = true;
    size_t finishedAtChange = 0;
    // Counts on the real device behind the client, at the moment of the change. A call still
    // waiting in the client's queue would not be counted, so 1 means the render thread has already
    // carried it out.
    m_Controller->willTransition = [&] { finishedAtChange = real->CountCalls("FinishRendering"); };
    Turn(3);
    EXPECT_EQ(1u, finishedAtChange);
    SetGfxDevice(nullptr);
}

TEST_F(ViewHandlingTest, TheRootControllerDecidesTheApplicationsStatusBar)
{
    // The launch screen's controller already hid it: the bundle has no "UIStatusBarHidden".
    EXPECT_TRUE(m_Application->IsStatusBarHidden());
    // Without the bundle key the bar is hidden; with it, the key's value decides. The orientations
    // 3, 1, 4 each differ from the one before, starting at 1, so every Turn() brings in another
    // root controller.
    const struct
    {
        bool set, hidden, expected;
        int32_t orientation;
    } cases[] = {{false, false, true, 3}, {true, true, true, 1}, {true, false, false, 4}};
    for (const auto& c : cases)
    {
        InfoPlist values;
        if (c.set)
            values.SetNumber("UIStatusBarHidden", c.hidden ? 1 : 0, true);
        InfoPlist::SetMainBundleForTests(&values);
        VuruzViewControllerBase::ResetCachesForTests();
        // Starts from the opposite of the expected value, so a turn that leaves the bar alone
        // fails the case.
        m_Application->SetStatusBarHidden(!c.expected);
        Turn(c.orientation);
        EXPECT_EQ(c.expected, m_Application->IsStatusBarHidden()) << c.set << c.hidden;
    }
    // Asking again reads the key window's root only.
    m_Application->SetStatusBarHidden(true);
    // The last case left orientation 4 at the root and a bundle value of not hidden. The
    // controller for 1 is not the root, so its request changes nothing, while the root's own
    // request shows the bar.
    m_Controller->viewControllerForOrientation(1)->SetNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(m_Application->IsStatusBarHidden());
    m_Controller->rootViewController()->SetNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(m_Application->IsStatusBarHidden());
}
} // namespace

TEST_F(ViewHandlingTest, EachFixedOrientationHasItsOwnControllerClass)
{
    // Interface orientation 3 is the landscape-right controller, 4 the landscape-left one.
    const struct
    {
        int32_t orientation;
        uint64_t mask;
        bool (*isClass)(ViewController*);
    } cases[] = {
        {1, 2, [](ViewController* c) { return dynamic_cast<VuruzPortraitOnlyViewController*>(c) != nullptr; }},
        {2, 4,
         [](ViewController* c) { return dynamic_cast<VuruzPortraitUpsideDownOnlyViewController*>(c) != nullptr; }},
        {3, 8, [](ViewController* c) { return dynamic_cast<VuruzLandscapeRightOnlyViewController*>(c) != nullptr; }},
        {4, 16, [](ViewController* c) { return dynamic_cast<VuruzLandscapeLeftOnlyViewController*>(c) != nullptr; }},
    };
    // These controllers are created outside the window and released in each pass. The masks follow
    // 1 << orientation, from 2 for orientation 1 up to 16 for orientation 4.
    for (const auto& c : cases)
    {
        auto* controller = static_cast<VuruzOrientationLockedViewController*>(
            m_Controller->createVuruzViewControllerForOrientation(c.orientation));
        EXPECT_TRUE(c.isClass(controller)) << c.orientation;
        EXPECT_EQ(c.orientation, controller->GetOrientation());
        EXPECT_EQ(c.mask, controller->SupportedInterfaceOrientations());
        controller->Release();
    }
}
