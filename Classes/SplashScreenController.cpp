/*
 * Builds the launch screen's view and decides how it may turn. Create reads the orientations and
 * the launch nib's name from the bundle, stores its decisions in the shared LaunchScreenState, and
 * makes the splash the window's content before turning it. Later rotations read that state again:
 * an autorotating splash updates its content for the new orientation, while a fixed one is turned
 * to its kept orientation during the transition.
 */
#include "Classes/SplashScreenController.h"
#include "Classes/OrientationSupport.h"
#include "Classes/ShellStartUp.h"
#include "Classes/SplashScreen.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TransitionCoordinator.h"
#include "Platform/UIKit/Window.h"

namespace
{
LaunchOrientationMask BundleOrientations()
{
    LaunchOrientationMask mask;
    std::vector<core::string> names;
    InfoPlist::GetMainBundleStringArray("UISupportedInterfaceOrientations", names);
    for (const core::string& name : names)
    {
        // The platform's landscape right is the engine's landscape left.
        mask.portrait = mask.portrait || name == "UIInterfaceOrientationPortrait";
        mask.portraitUpsideDown = mask.portraitUpsideDown || name == "UIInterfaceOrientationPortraitUpsideDown";
        mask.landscapeLeft = mask.landscapeLeft || name == "UIInterfaceOrientationLandscapeRight";
        mask.landscapeRight = mask.landscapeRight || name == "UIInterfaceOrientationLandscapeLeft";
    }
    return mask;
}

bool ScreenIs(double points)
{
    const CGSize size = Screen::GetMain().GetBounds().size;
    // Either side may match, so the answer does not depend on which way the bounds are turned: 736
    // fits both 414 x 736 and 736 x 414.
    return size.width == points || size.height == points;
}
} // namespace

void SplashScreenController::Create(Window* window)
{
    const int64_t idiom = Device::GetCurrent().GetUserInterfaceIdiom();
    m_SupportedOrientations = BundleOrientations();
    // A reference, not a copy: what is cleared below also narrows the answer of
    // SupportedInterfaceOrientations.
    LaunchOrientationMask& mask = m_SupportedOrientations;
    const bool portrait = mask.portrait || mask.portraitUpsideDown;

    LaunchScreenState& state = GetLaunchScreenState();
    state.splashAutorotates = ScreenIs(736) || idiom != 0 || ShellIsOS11OrNewer();
    core::string storyboard;
    InfoPlist::GetMainBundleString("UILaunchStoryboardName", storyboard);
    state.launchNibInUse = storyboard == (idiom == 1 ? "LaunchScreen-iPad" : "LaunchScreen-iPhone");
    // Starting in landscape takes both the launch nib and a bundle that lists no portrait
    // orientation.
    state.splashOrientation = state.launchNibInUse && !portrait ? 3 : 1;

    const Screen& screen = Screen::GetMain();
    SplashScreen* splash = new SplashScreen(screen.GetBounds());
    splash->SetContentScaleFactor(screen.GetScale());
    if (state.splashAutorotates)
    {
        splash->SetAutoresizingMask(18);
        splash->SetAutoresizesSubviews(true);
    }
    else if (portrait)
        mask.landscapeLeft = mask.landscapeRight = false;
    else if (state.launchNibInUse && mask.landscapeRight)
    {
        // With both landscapes listed, right is dropped and the start stays 3; with right alone it
        // becomes 4. Left alone needs no change, as 3 is already set.
        if (mask.landscapeLeft)
            mask.landscapeRight = false;
        else
            state.splashOrientation = 4;
    }

    SetView(splash);
    window->SetRootViewController(this);
    window->AddSubview(splash);
    window->BringSubviewToFront(splash);
    SplashScreen::SetInstance(splash);
    // The window's subview list holds the splash by now, so the creation reference can go.
    splash->Release();

    const int32_t current = EngineOrientationOfController(this);
    splash->UpdateOrientation(current, mask);
    // An autorotating splash keeps the current orientation, except on a phone with a 568 or 667
    // side showing launch images: there a current 3 still gives target 1, portrait.
    int32_t target = state.splashAutorotates ? current : state.splashOrientation;
    if (idiom == 0 && state.splashAutorotates && (ScreenIs(568) || ScreenIs(667)) && !state.launchNibInUse)
        target = 1;
    OrientViewForController(this, splash, target);
}

uint64_t SplashScreenController::SupportedInterfaceOrientations() const
{
    const LaunchOrientationMask& mask = m_SupportedOrientations;
    // One bit (1 << code) per orientation: portrait with landscape left gives 2 | 8 = 10.
    return (mask.portrait ? 2u : 0u) | (mask.portraitUpsideDown ? 4u : 0u) | (mask.landscapeLeft ? 8u : 0u) |
           (mask.landscapeRight ? 16u : 0u);
}

void SplashScreenController::ViewWillTransitionToSize(const CGSize& size, TransitionCoordinator* coordinator)
{
    const int32_t to =
        OrientationAfterTransform(EngineOrientationOfController(this),
                                  coordinator != nullptr ? coordinator->GetTargetTransform() : CGAffineTransformZero);
    const LaunchScreenState& state = GetLaunchScreenState();
    SplashScreen* splash = SplashScreen::Instance();
    if (state.splashAutorotates && splash != nullptr)
        splash->UpdateOrientation(to, m_SupportedOrientations);
    if (coordinator != nullptr)
    {
        coordinator->AnimateAlongsideTransition(
            [this]
            {
                // Looked up again because the launch screen may have been hidden before the
                // animation runs, which leaves Instance() null.
                SplashScreen* shown = SplashScreen::Instance();
                if (!GetLaunchScreenState().splashAutorotates && shown != nullptr)
                    OrientViewForController(this, shown, GetLaunchScreenState().splashOrientation);
            });
    }
    ViewController::ViewWillTransitionToSize(size, coordinator);
}
