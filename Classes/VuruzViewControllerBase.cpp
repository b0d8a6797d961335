/*
 * Answers the platform's questions about bars and gestures, and passes rotations and view events
 * on to the rest of the shell. The status bar answers are cached for the process, while the
 * gesture edges and home indicator are asked for at each call. For a supported rotation the
 * keyboard and application controller are told before the inherited transition runs, and again
 * from the coordinator's callback. The appearance and layout methods run the inherited step first
 * and then post their notification, so observers are told after the platform's part.
 */
#include "Classes/VuruzViewControllerBase.h"
#include <cstring>
#include "Classes/OrientationSupport.h"
#include "Classes/VuruzAppController.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/TransitionCoordinator.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
// -1: not read yet.
int32_t s_StatusBarHidden = -1;
int32_t s_StatusBarStyle = -1;
} // namespace

bool VuruzViewControllerBase::PrefersStatusBarHidden() const
{
    if (s_StatusBarHidden < 0)
    {
        bool hidden = true;
        InfoPlist::GetMainBundleBool("UIStatusBarHidden", hidden);
        s_StatusBarHidden = hidden ? 1 : 0;
    }
    return s_StatusBarHidden != 0;
}

int64_t VuruzViewControllerBase::PreferredStatusBarStyle() const
{
    if (s_StatusBarStyle < 0)
    {
        core::string style;
        // A missing entry is cached as 0 as well, so the bundle is not asked again.
        s_StatusBarStyle =
            InfoPlist::GetMainBundleString("UIStatusBarStyle", style) && style == "UIStatusBarStyleLightContent" ? 1
                                                                                                                 : 0;
    }
    return s_StatusBarStyle;
}

uint64_t VuruzViewControllerBase::PreferredScreenEdgesDeferringSystemGestures() const
{
    // Edges combine as bits: top and bottom together give 1 | 4 = 5.
    return (iPhonePlayerDeferSystemGesturesTop() ? 1u : 0u) | (iPhonePlayerDeferSystemGesturesLeft() ? 2u : 0u) |
           (iPhonePlayerDeferSystemGesturesBottom() ? 4u : 0u) | (iPhonePlayerDeferSystemGesturesRight() ? 8u : 0u);
}

bool VuruzViewControllerBase::PrefersHomeIndicatorAutoHidden() const
{
    return iPhonePlayerHideHomeButton();
}

void VuruzViewControllerBase::ViewWillTransitionToSize(const CGSize& size, TransitionCoordinator* coordinator)
{
    const int32_t from = EngineOrientationOfController(this);
    const int32_t to = OrientationAfterTransform(from, coordinator != nullptr ? coordinator->GetTargetTransform()
                                                                              : CGAffineTransformZero);
    VuruzAppController* app = GetAppController();
    // The target is an engine orientation but the mask uses platform ones, so it is converted
    // before the shift: platform orientation 3 tests bit value 8. An unsupported target or a
    // missing application controller skips the notices and leaves only the inherited call.
    if ((SupportedInterfaceOrientations() & (1u << ConvertToPlatformOrientation(to))) != 0 && app != nullptr)
    {
        // Animations stay on only when the system's own autorotation is in use; the transition
        // callback turns them on again.
        View::SetAnimationsEnabled(iPhonePlayerUseOSAutorotation());
        KeyboardDelegate::StartReorientation();
        app->interfaceWillChangeOrientationTo(to);
        if (coordinator != nullptr)
        {
            // The callback holds plain pointers to this controller and the application controller,
            // so both must still exist when it runs. The starting orientation is captured by
            // value, because the current one may have changed by then.
            coordinator->AnimateAlongsideTransition(
                [this, app, from]
                {
                    // Checked first because in UIKit reading a controller's view loads it.
                    if (IsViewLoaded())
                        GetView()->SetNeedsLayout();
                    app->interfaceDidChangeOrientationFrom(from);
                    KeyboardDelegate::FinishReorientation();
                    View::SetAnimationsEnabled(true);
                });
        }
    }
    ViewController::ViewWillTransitionToSize(size, coordinator);
}

void VuruzViewControllerBase::ViewWillLayoutSubviews()
{
    ViewController::ViewWillLayoutSubviews();
    ShellPostViewControllerNotification("kVuruzViewWillLayoutSubviews");
}

void VuruzViewControllerBase::ViewDidLayoutSubviews()
{
    ViewController::ViewDidLayoutSubviews();
    ShellPostViewControllerNotification("kVuruzViewDidLayoutSubviews");
}

void VuruzViewControllerBase::ViewWillAppear(bool animated)
{
    ViewController::ViewWillAppear(animated);
    ShellPostViewControllerNotification("kVuruzViewWillAppear");
}

void VuruzViewControllerBase::ViewDidAppear(bool animated)
{
    ViewController::ViewDidAppear(animated);
    ShellPostViewControllerNotification("kVuruzViewDidAppear");
}

void VuruzViewControllerBase::ViewWillDisappear(bool animated)
{
    ViewController::ViewWillDisappear(animated);
    ShellPostViewControllerNotification("kVuruzViewWillDisappear");
}

void VuruzViewControllerBase::ViewDidDisappear(bool animated)
{
    ViewController::ViewDidDisappear(animated);
    ShellPostViewControllerNotification("kVuruzViewDidDisappear");
}

void VuruzViewControllerBase::ResetCachesForTests()
{
    s_StatusBarHidden = -1;
    s_StatusBarStyle = -1;
}
