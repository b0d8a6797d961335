/*
 * Ties a controller to its view and to a modally presented controller, and re-reads its appearance
 * answers when asked. The view is made on the first GetView; SetView keeps the controller's
 * pointer and the view's back pointer in step. Presenting sets a pair of links and takes one
 * reference, which dismissing gives back.
 */
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"

int32_t ViewController::s_RotationAttempts = 0;

ViewController::~ViewController()
{
    // Dismissing first clears the presented controller's link back to this one, which would
    // otherwise dangle.
    if (m_Presented != nullptr)
        DismissViewController(false);
    SetView(nullptr);
}

void ViewController::PresentViewController(ViewController* controller, bool)
{
    if (controller == nullptr || m_Presented != nullptr || controller->m_Presenting != nullptr)
        return;
    controller->Retain();
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->DidPresent();
}

void ViewController::DismissViewController(bool)
{
    // Called on the presented controller, the presenter dismisses it.
    if (m_Presented == nullptr && m_Presenting != nullptr)
    {
        m_Presenting->DismissViewController(false);
        return;
    }
    ViewController* presented = m_Presented;
    if (presented == nullptr)
        return;
    // Both links are cleared before Release, which may destroy the presented controller.
    m_Presented = nullptr;
    presented->m_Presenting = nullptr;
    presented->Release();
}

View* ViewController::GetView()
{
    if (m_View == nullptr)
    {
        LoadView();
        // A LoadView that set nothing still leaves the controller with a view.
        if (m_View == nullptr)
            ViewController::LoadView();
        // Runs once m_View is set, so an override that calls GetView gets the view instead of
        // loading again.
        ViewDidLoad();
    }
    return m_View;
}

void ViewController::SetView(View* view)
{
    if (view == m_View)
        return;
    if (view != nullptr)
    {
        // Retained before the previous controller lets go of the view, since that may drop its
        // last other reference.
        view->Retain();
        // A view belongs to one controller.
        if (view->m_ViewController != nullptr)
            view->m_ViewController->SetView(nullptr);
        view->m_ViewController = this;
    }
    View* old = m_View;
    m_View = view;
    if (old != nullptr)
    {
        old->m_ViewController = nullptr;
        old->Release();
    }
}

void ViewController::LoadView()
{
    View* view = new View(Screen::GetMain().GetBounds());
    SetView(view);
    // SetView took its own reference, so the one from new is given back.
    view->Release();
}

void ViewController::ViewWillTransitionToSize(const CGSize&, TransitionCoordinator*)
{
    ++m_TransitionCount;
}

void ViewController::SetNeedsStatusBarAppearanceUpdate()
{
    // A controller that isn't the key window's root changes nothing here.
    const Window* key = Window::GetKeyWindow();
    if (key != nullptr && key->GetRootViewController() == this)
        ApplyStatusBarAppearance(this);
}

void ViewController::SetNeedsUpdateOfHomeIndicatorAutoHidden()
{
    m_HomeIndicatorAutoHidden = PrefersHomeIndicatorAutoHidden();
    ++m_HomeIndicatorUpdates;
}

void ViewController::SetNeedsUpdateOfScreenEdgesDeferringSystemGestures()
{
    m_DeferredScreenEdges = PreferredScreenEdgesDeferringSystemGestures();
    ++m_ScreenEdgesUpdates;
}

void ApplyStatusBarAppearance(const ViewController* controller)
{
    Application* application = Application::GetShared();
    if (controller != nullptr && application != nullptr)
        application->SetStatusBarHidden(controller->PrefersStatusBarHidden());
}
