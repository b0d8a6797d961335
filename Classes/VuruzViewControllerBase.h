#pragma once
#include "Platform/UIKit/ViewController.h"

// The base of the shell's view controllers: the status bar and home indicator from the bundle and
// the player settings, the game view's turn when the interface rotates, and the view life-cycle
// notifications for plug-ins. Main thread only.
class VuruzViewControllerBase : public ViewController
{
public:
    // Read once for the process from the main bundle's Info.plist: hidden unless "UIStatusBarHidden"
    // says otherwise; light content (1) only for "UIStatusBarStyleLightContent".
    bool PrefersStatusBarHidden() const override;
    int64_t PreferredStatusBarStyle() const override;
    // Top 1, left 2, bottom 4, right 8, as the player settings defer them.
    uint64_t PreferredScreenEdgesDeferringSystemGestures() const override;
    bool PrefersHomeIndicatorAutoHidden() const override;

    // Tells the application controller of a rotation this controller supports, and the game view
    // once it ends; the platform implementation runs last in every case.
    void ViewWillTransitionToSize(const CGSize& size, TransitionCoordinator* coordinator) override;

    void ViewWillLayoutSubviews() override;
    void ViewDidLayoutSubviews() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // Forgets the Info.plist answers, so the next call reads the bundle again.
    static void ResetCachesForTests();

protected:
    ~VuruzViewControllerBase() override = default;
};
