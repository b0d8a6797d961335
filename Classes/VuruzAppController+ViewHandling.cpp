/*
 * Owns the view controllers of the game view and moves that view between them when the orientation
 * changes. Slot 0 of the controller cache is the autorotating controller, and slots 1 to 4 are
 * fixed to one interface orientation each; they are filled when first needed.
 * checkOrientationRequest turns the engine's requests into a new root, and
 * transitionToViewController does the switch. willStartWithViewController must have set m_RootView
 * before that, since the switch hands this view over. m_CurOrientation is the shared record of
 * where the interface stands.
 */
#include "Classes/OrientationSupport.h"
#include "Classes/ShellAssert.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzDefaultViewController.h"
#include "Classes/VuruzLandscapeLeftOnlyViewController.h"
#include "Classes/VuruzLandscapeRightOnlyViewController.h"
#include "Classes/VuruzPortraitOnlyViewController.h"
#include "Classes/VuruzPortraitUpsideDownOnlyViewController.h"
#include "Classes/VuruzView.h"
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/LayerTransaction.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
VuruzView* GameView(View* view)
{
    return dynamic_cast<VuruzView*>(view);
}

// Keeps the controller in the slot, releasing what was there.
void Store(ViewController*& slot, ViewController* controller)
{
    // Retaining before releasing matters when the slot already holds this controller: the other
    // order could drop its last reference. transitionToViewController can store the present root
    // again.
    if (controller != nullptr)
        controller->Retain();
    if (slot != nullptr)
        slot->Release();
    slot = controller;
}

// The home-indicator and deferred-edge questions came with OS 11.0.
bool SystemAsksForHomeIndicatorAndEdges()
{
    return CompareVersionStrings(Device::GetCurrent().GetSystemVersion(), "11.0") >= 0;
}
} // namespace

ViewController* VuruzAppController::createVuruzViewControllerDefault()
{
    return new VuruzDefaultViewController();
}

ViewController* VuruzAppController::createVuruzViewControllerForOrientation(int32_t orientation)
{
    if (orientation < 1 || orientation > 4)
    {
        SHELL_ASSERT_FAILURE("bad UIInterfaceOrientation provided", "Classes/VuruzAppController+ViewHandling",
                             __LINE__);
    }
    // The numbers are interface orientations, in which 3 is landscape right and 4 is landscape
    // left.
    switch (orientation)
    {
        case 1:
            return new VuruzPortraitOnlyViewController();
        case 2:
            return new VuruzPortraitUpsideDownOnlyViewController();
        case 3:
            return new VuruzLandscapeRightOnlyViewController();
        default:
            return new VuruzLandscapeLeftOnlyViewController();
    }
}

// Index 0 gives the autorotating controller. The result is null for a bad index or a slot not
// filled yet, and the caller gets no reference of its own.
ViewController* VuruzAppController::viewControllerForOrientation(int32_t index) const
{
    return index >= 0 && index <= 4 ? m_ViewControllerForOrientation[index] : nullptr;
}

ViewController* VuruzAppController::createRootViewController()
{
    if (iPhonePlayerAutorotationRequested())
    {
        if (m_ViewControllerForOrientation[0] == nullptr)
        {
            ViewController* controller = createVuruzViewControllerDefault();
            Store(m_ViewControllerForOrientation[0], controller);
            // Store has taken the slot's reference, so the one from creation is given up and the
            // cache is the owner.
            if (controller != nullptr)
                controller->Release();
        }
        if (m_ViewControllerForOrientation[0] != nullptr)
            return m_ViewControllerForOrientation[0];
    }
    // Reached without autorotation, or when no default controller could be made. A pending request
    // takes precedence over the present orientation.
    const int32_t orientation = iPhonePlayerOrientationRequestPending() ? iPhonePlayerRequestedOrientation()
                                                                        : static_cast<int32_t>(m_CurOrientation);
    return createRootViewControllerForOrientation(ConvertToEngineOrientation(orientation));
}

ViewController* VuruzAppController::createRootViewControllerForOrientation(int32_t orientation)
{
    // 0 is refused here although it is a valid slot, because that slot belongs to the autorotating
    // controller.
    if (orientation <= 0 || orientation > 4)
        SHELL_ASSERT_FAILURE("Bad UIInterfaceOrientation provided", "Classes/VuruzAppController+ViewHandling",
                             __LINE__);
    if (m_ViewControllerForOrientation[orientation] == nullptr)
    {
        ViewController* controller = createVuruzViewControllerForOrientation(orientation);
        Store(m_ViewControllerForOrientation[orientation], controller);
        controller->Release();
    }
    return m_ViewControllerForOrientation[orientation];
}

// Makes the game view the root view and gives it to the first controller. The root view holds its
// own reference, separate from the one behind m_VuruzView, and nothing is retained again when both
// are already the same view.
void VuruzAppController::willStartWithViewController(ViewController* controller)
{
    m_VuruzView->SetContentScaleFactor(Screen::GetMain().GetScale());
    m_VuruzView->SetAutoresizingMask(18);
    if (m_RootView != m_VuruzView)
    {
        m_VuruzView->Retain();
        if (m_RootView != nullptr)
            m_RootView->Release();
        m_RootView = m_VuruzView;
    }
    controller->SetView(m_RootView);
}

void VuruzAppController::willTransitionToViewController(ViewController*, ViewController*) {}

// Runs last in a transition, when the window has been laid out. The view is told to rotate from
// its own content orientation rather than from m_CurOrientation, which callers such as
// orientInterface have already overwritten.
void VuruzAppController::didTransitionToViewController(ViewController* toController, ViewController*)
{
    const int32_t orientation = InterfaceOrientationOfController(toController);
    if (VuruzView* view = GameView(m_VuruzView))
    {
        view->WillRotateToOrientation(orientation, ConvertToEngineOrientation(view->GetContentOrientation()));
        view->DidRotate();
    }
    m_CurOrientation = orientation;
}

void VuruzAppController::transitionToViewController(ViewController* controller)
{
    ViewController* from = m_RootController;
    willTransitionToViewController(controller, from);
    m_Window->SetHidden(true);
    m_Window->SetHidden(false);
    // The old controller lets go of the view before the new one takes it. When the controller
    // stays the same there is nothing to hand over.
    if (from != nullptr && from != controller)
        from->SetView(nullptr);
    m_Window->SetRootViewController(nullptr);
    // The game view is the new root's before the window shows it.
    controller->SetView(m_RootView);
    m_Window->SetRootViewController(controller);
    Store(m_RootController, controller);
    // The window takes the screen's bounds first, because the root view's bounds and centre are
    // copied from it.
    m_Window->SetFrame(Screen::GetMain().GetBounds());
    m_RootView->SetBounds(m_Window->GetBounds());
    m_RootView->SetCenter(m_Window->GetCenter());
    m_Window->MakeKeyAndVisible();
    m_Window->LayoutSubviews();
    didTransitionToViewController(controller, from);
}

// Follows the chain of presented controllers from the window's root to its end. The result is null
// without a window or a root.
ViewController* VuruzAppController::topMostController() const
{
    ViewController* controller = m_Window != nullptr ? m_Window->GetRootViewController() : nullptr;
    while (controller != nullptr && controller->GetPresentedViewController() != nullptr)
        controller = controller->GetPresentedViewController();
    return controller;
}

// Records an orientation and turns the game view, but leaves the root controller as it is.
// orientInterface is the path that changes both.
void VuruzAppController::updateAppOrientation(int32_t orientation)
{
    m_CurOrientation = orientation;
    if (VuruzView* view = GameView(m_VuruzView))
    {
        view->WillRotateToOrientation(orientation, 0);
        view->DidRotate();
    }
}

void VuruzAppController::interfaceWillChangeOrientationTo(int32_t orientation)
{
    // The old value is read before it is overwritten, as the view needs both ends of the rotation.
    const int32_t old = static_cast<int32_t>(m_CurOrientation);
    m_CurOrientation = orientation;
    if (VuruzView* view = GameView(m_VuruzView))
        view->WillRotateToOrientation(orientation, old);
}

void VuruzAppController::interfaceDidChangeOrientationFrom(int32_t)
{
    if (VuruzView* view = GameView(m_VuruzView))
        view->DidRotate();
}

// Switches to the controller fixed to this orientation, creating it on first use. The keyboard
// calls enclose the layer transaction, which groups the layer changes until its commit, so an
// early return added in between would leave both open.
void VuruzAppController::orientInterface(int32_t orientation)
{
    // Frames already given to the device still draw into the surface the new view hierarchy replaces.
    if (GetShellState().engineReady)
        iPhonePlayerFinishRendering();
    KeyboardDelegate::StartReorientation();
    LayerTransaction::Begin();
    // Saved here because interfaceWillChangeOrientationTo replaces m_CurOrientation on the next
    // line.
    const int32_t old = static_cast<int32_t>(m_CurOrientation);
    interfaceWillChangeOrientationTo(orientation);
    transitionToViewController(createRootViewControllerForOrientation(orientation));
    interfaceDidChangeOrientationFrom(old);
    if (Application* application = Application::GetShared())
        application->SetStatusBarOrientation(orientation);
    LayerTransaction::Commit();
    KeyboardDelegate::FinishReorientation();
}

void VuruzAppController::orientVuruz(int32_t orientation)
{
    orientInterface(orientation);
}

// Called by repaint for a frame before it is drawn. It does nothing unless an orientation was
// requested or the allowed set changed.
void VuruzAppController::checkOrientationRequest()
{
    const bool pending = iPhonePlayerOrientationRequestPending();
    const bool allowedChanged = iPhonePlayerAllowedOrientationsChanged();
    if (!pending && !allowedChanged)
        return;
    const bool autorotation = iPhonePlayerAutorotationRequested();
    if (allowedChanged)
    {
        // Still auto-rotating within what is allowed: the system only looks at the device again,
        // and the next frame checks once more.
        if (autorotation && m_RootController != nullptr && m_RootController == m_ViewControllerForOrientation[0] &&
            (OrientationMaskFromEngine() &
             (1u << InterfaceOrientationOfController(m_Window->GetRootViewController()))) != 0)
        {
            ViewController::AttemptRotationToDeviceOrientation();
            return;
        }
        // The allowed set has changed, so the autorotating controller is replaced. If the old one
        // is the present root, m_RootController still keeps it alive, the comparison below sees
        // two different controllers, and the transition takes place.
        ViewController* controller = createVuruzViewControllerDefault();
        Store(m_ViewControllerForOrientation[0], controller);
        controller->Release();
    }
    if (autorotation)
    {
        ViewController* controller = createRootViewController();
        if (controller != m_RootController)
            transitionToViewController(controller);
        ViewController::AttemptRotationToDeviceOrientation();
    }
    else
    {
        // Without a pending request the allowed set alone has changed, and the present orientation
        // is applied again.
        const int32_t orientation =
            pending ? iPhonePlayerRequestedOrientation() : static_cast<int32_t>(m_CurOrientation);
        orientInterface(ConvertToEngineOrientation(orientation));
    }
    // Cleared after the new orientation is in place. The early return above skips this, which is
    // why the next frame looks again.
    iPhonePlayerClearOrientationRequest();
}

// Visits the cached controllers in slot order, the autorotating one first. Slots not filled yet
// are skipped.
void VuruzAppController::executeForEveryViewController(const std::function<void(ViewController*)>& block) const
{
    for (ViewController* controller : m_ViewControllerForOrientation)
        if (controller != nullptr)
            block(controller);
}

void VuruzAppController::notifyHideHomeButtonChange()
{
    if (!SystemAsksForHomeIndicatorAndEdges())
        return;
    // Cached controllers that are not the root are told as well, not just the one on screen.
    executeForEveryViewController([](ViewController* controller)
                                  { controller->SetNeedsUpdateOfHomeIndicatorAutoHidden(); });
}

void VuruzAppController::notifyDeferSystemGesturesChange()
{
    if (!SystemAsksForHomeIndicatorAndEdges())
        return;
    executeForEveryViewController([](ViewController* controller)
                                  { controller->SetNeedsUpdateOfScreenEdgesDeferringSystemGestures(); });
}

uint64_t VuruzAppController::supportedInterfaceOrientationsForWindow(const Window* window) const
{
    const ViewController* root = window != nullptr ? window->GetRootViewController() : nullptr;
    if (root == nullptr)
        return 30;
    // The orientation last announced for the status bar is added even if the root controller does
    // not list it.
    return root->SupportedInterfaceOrientations() | m_StatusBarOrientationBit;
}

void VuruzAppController::willChangeStatusBarOrientation(int32_t orientation)
{
    // The mask has one bit per orientation, so 3 gives 8. The new bit replaces the previous one
    // instead of adding to it.
    m_StatusBarOrientationBit = 1u << orientation;
}

void VuruzAppController::setViewsForTests(Window* window, View* gameView)
{
    // Both arguments must be non-null. They are retained before the old ones are released, so
    // passing the present window or view again keeps it alive.
    window->Retain();
    gameView->Retain();
    if (m_Window != nullptr)
        m_Window->Release();
    if (m_VuruzView != nullptr)
        m_VuruzView->Release();
    m_Window = window;
    m_VuruzView = gameView;
}
