/*
 * Tracks the live windows and the key window, and moves root controllers in and out with their
 * appearance callbacks. Swapping the root and showing the window both go through BeginAppearance,
 * which calls ViewWillAppear at once and queues ViewDidAppear. The status bar is applied when a
 * window becomes key or the key window gets a new root controller.
 */
#include "Platform/UIKit/Window.h"
#include <algorithm>
#include <memory>
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/UIObjectReference.h"
#include "Platform/UIKit/ViewController.h"

Window* Window::s_KeyWindow = nullptr;

namespace
{
std::vector<Window*>& LiveWindows()
{
    static std::vector<Window*> windows;
    return windows;
}
} // namespace

Window::Window(const CGRect& frame) : View(frame)
{
    SetHidden(true);
    // The list holds plain pointers without a reference; the destructor takes the window out
    // again.
    LiveWindows().push_back(this);
}

Window::~Window()
{
    std::vector<Window*>& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
    if (m_RootViewController != nullptr)
        m_RootViewController->Release();
}

std::vector<Window*> Window::GetWindows()
{
    std::vector<Window*> visible;
    for (Window* window : LiveWindows())
    {
        if (!window->IsHidden())
            visible.push_back(window);
    }
    return visible;
}

void Window::BeginAppearance(ViewController* controller)
{
    controller->ViewWillAppear(false);
    SetNeedsLayout();
    // Queued after the layout pass, as the device reports it once the first frame is laid out. Skipped
    // when the controller stopped being the root in between. The task's references go with it, also
    // when the run loop is reset before it runs.
    std::shared_ptr<UIObjectReference> window = std::make_shared<UIObjectReference>(this);
    std::shared_ptr<UIObjectReference> root = std::make_shared<UIObjectReference>(controller);
    RunLoop::GetMain().EnqueueMainQueue(
        [this, controller, window, root]()
        {
            if (m_RootViewController == controller && !IsHidden())
                controller->ViewDidAppear(false);
        });
}

void Window::SetRootViewController(ViewController* controller)
{
    if (controller == m_RootViewController)
        return;
    // The new root is retained, and the old one released only at the end, because the callbacks
    // and view changes in between still use both.
    if (controller != nullptr)
        controller->Retain();
    ViewController* old = m_RootViewController;
    m_RootViewController = controller;
    // Read once, so the old root's disappearance and the new root's appearance are decided by the
    // same answer.
    const bool visible = !IsHidden();
    if (old != nullptr)
    {
        if (visible && old->IsViewLoaded())
            old->ViewWillDisappear(false);
        if (old->IsViewLoaded())
            old->GetView()->RemoveFromSuperview();
        if (visible)
            old->ViewDidDisappear(false);
    }
    // The root's view is the only content.
    while (!GetSubviews().empty())
        GetSubviews().back()->RemoveFromSuperview();
    if (controller != nullptr)
    {
        View* content = controller->GetView();
        content->SetFrame(GetBounds());
        AddSubview(content);
        // The interface turns to an orientation the new root supports, as the system's does.
        const uint64_t supported = controller->SupportedInterfaceOrientations();
        Screen& screen = Screen::GetMain();
        // An empty mask leaves the orientation alone. With mask 26 (bits 1, 3 and 4) and current
        // orientation 2, 26 & 4 is 0, so the loop picks 1, the lowest supported value.
        if (supported != 0 && (supported & (1u << screen.GetInterfaceOrientation())) == 0)
        {
            for (int64_t orientation = 1; orientation <= 4; ++orientation)
            {
                if ((supported & (1u << orientation)) != 0)
                {
                    screen.SetInterfaceOrientation(orientation);
                    break;
                }
            }
        }
        if (visible)
            BeginAppearance(controller);
        if (IsKeyWindow())
            ApplyStatusBarAppearance(controller);
    }
    if (old != nullptr)
        old->Release();
}

void Window::MakeKeyAndVisible()
{
    s_KeyWindow = this;
    ApplyStatusBarAppearance(m_RootViewController);
    // A window that is already visible only becomes key; its root gets no second round of
    // appearance callbacks.
    if (!IsHidden())
        return;
    SetHidden(false);
    SetNeedsLayout();
    if (m_RootViewController != nullptr)
        BeginAppearance(m_RootViewController);
}

void Window::LayoutSubviews()
{
    // The IsViewLoaded test keeps a layout pass from loading the view through GetView.
    if (m_RootViewController != nullptr && m_RootViewController->IsViewLoaded())
        m_RootViewController->GetView()->SetFrame(GetBounds());
}
