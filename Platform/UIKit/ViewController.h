#pragma once
#include <cstdint>
#include "Platform/UIKit/UIObject.h"

class TransitionCoordinator;
class View;
struct CGSize;

// Interface orientation masks: one bit per orientation.
enum : uint64_t
{
    kInterfaceOrientationMaskPortrait = 1u << 1,
    kInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    kInterfaceOrientationMaskLandscapeRight = 1u << 3,
    kInterfaceOrientationMaskLandscapeLeft = 1u << 4,
    kInterfaceOrientationMaskAllButUpsideDown = kInterfaceOrientationMaskPortrait |
                                                kInterfaceOrientationMaskLandscapeRight |
                                                kInterfaceOrientationMaskLandscapeLeft,
};

// Owns one view, loaded on first use. The appearance and layout callbacks come from the window and
// the layout pass. Main thread only.
class ViewController : public UIObject
{
public:
    ViewController() = default;

    // Loads the view on first use: LoadView, then ViewDidLoad.
    View* GetView();
    // Retains the view; null unloads.
    void SetView(View* view);
    bool IsViewLoaded() const { return m_View != nullptr; }

    // The default makes a plain view of the main screen's size.
    virtual void LoadView();
    virtual void ViewDidLoad() {}
    virtual void ViewWillAppear(bool animated) { (void)animated; }
    virtual void ViewDidAppear(bool animated) { (void)animated; }
    virtual void ViewWillDisappear(bool animated) { (void)animated; }
    virtual void ViewDidDisappear(bool animated) { (void)animated; }
    virtual void ViewWillLayoutSubviews() {}
    virtual void ViewDidLayoutSubviews() {}
    virtual uint64_t SupportedInterfaceOrientations() const { return kInterfaceOrientationMaskAllButUpsideDown; }
    virtual bool PrefersStatusBarHidden() const { return false; }
    virtual bool ShouldAutorotate() const { return true; }
    // The platform's own answers: default status-bar style 0, no edges deferred, indicator shown.
    virtual int64_t PreferredStatusBarStyle() const { return 0; }
    virtual uint64_t PreferredScreenEdgesDeferringSystemGestures() const { return 0; }
    virtual bool PrefersHomeIndicatorAutoHidden() const { return false; }
    // Ask the system to read the answers above again. The status bar follows the key window's root
    // controller (the application's state changes); the stand-in keeps the other two answers as read,
    // per controller, and counts the reads.
    void SetNeedsStatusBarAppearanceUpdate();
    void SetNeedsUpdateOfHomeIndicatorAutoHidden();
    void SetNeedsUpdateOfScreenEdgesDeferringSystemGestures();
    bool IsHomeIndicatorAutoHiddenApplied() const { return m_HomeIndicatorAutoHidden; }
    uint64_t GetAppliedScreenEdgesDeferringSystemGestures() const { return m_DeferredScreenEdges; }
    int32_t GetHomeIndicatorUpdateCount() const { return m_HomeIndicatorUpdates; }
    int32_t GetScreenEdgesUpdateCount() const { return m_ScreenEdgesUpdates; }
    // The platform implementation counts the calls; the coordinator may be null.
    virtual void ViewWillTransitionToSize(const CGSize& size, TransitionCoordinator* coordinator);
    int32_t GetTransitionCount() const { return m_TransitionCount; }
    // Asks the system to turn the interface to the device's orientation; the stand-in counts.
    static void AttemptRotationToDeviceOrientation() { ++s_RotationAttempts; }
    static int32_t GetRotationAttempts() { return s_RotationAttempts; }
    static void ResetRotationAttemptsForTests() { s_RotationAttempts = 0; }

    // Modal presentation: retains the presented controller until it is dismissed. Presenting while
    // something is presented does nothing, as on the device (with a warning there).
    virtual void PresentViewController(ViewController* controller, bool animated);
    void DismissViewController(bool animated);
    ViewController* GetPresentedViewController() const { return m_Presented; }
    ViewController* GetPresentingViewController() const { return m_Presenting; }

protected:
    ~ViewController() override;

    // What a presented controller learns when it is shown; the default does nothing.
    virtual void DidPresent() {}

private:
    static int32_t s_RotationAttempts;

    View* m_View = nullptr;
    int32_t m_TransitionCount = 0;
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    bool m_HomeIndicatorAutoHidden = false;
    uint64_t m_DeferredScreenEdges = 0;
    int32_t m_HomeIndicatorUpdates = 0;
    int32_t m_ScreenEdgesUpdates = 0;
};

// The platform's view-controller-based status bar: hidden as the controller prefers. Does nothing
// for a null controller or before the application exists.
void ApplyStatusBarAppearance(const ViewController* controller);
