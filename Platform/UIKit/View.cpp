#include "Platform/UIKit/View.h"
#include <algorithm>
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/UnrecognizedSelector.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace
{
bool s_RespondsToSafeAreaInsets = true;

std::function<UIEdgeInsets(const View&)>& SafeAreaInsetsShim()
{
    static std::function<UIEdgeInsets(const View&)> shim;
    return shim;
}

// Alive while a layout pass is queued. A run loop reset drops the task and with it the token, so a
// later SetNeedsLayout queues a new pass.
std::weak_ptr<int>& PendingLayout()
{
    static std::weak_ptr<int> pending;
    return pending;
}

void LayOutVisibleWindows()
{
    for (Window* window : Window::GetWindows())
    {
        window->Retain();
        window->LayoutIfNeeded();
        window->Release();
    }
}

void ScheduleLayoutPass()
{
    if (!PendingLayout().expired())
        return;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    PendingLayout() = token;
    RunLoop::GetMain().EnqueueMainQueue(
        [token]()
        {
            // Marks made while laying out queue the next pass.
            PendingLayout().reset();
            LayOutVisibleWindows();
        });
}
} // namespace

View* View::s_FirstResponder = nullptr;
bool View::s_AnimationsEnabled = true;

View::View(const CGRect& frame) : m_Frame(frame) {}

View::~View()
{
    if (s_FirstResponder == this)
        s_FirstResponder = nullptr;
    for (View* subview : m_Subviews)
    {
        subview->m_Superview = nullptr;
        subview->Release();
    }
}

void View::SetBounds(const CGRect& bounds)
{
    const CGPoint center = GetCenter();
    SetFrame(CGRectMake(center.x - bounds.size.width / 2, center.y - bounds.size.height / 2, bounds.size.width,
                        bounds.size.height));
}

CGPoint View::GetCenter() const
{
    return CGPoint{m_Frame.origin.x + m_Frame.size.width / 2, m_Frame.origin.y + m_Frame.size.height / 2};
}

void View::SetCenter(const CGPoint& center)
{
    m_Frame.origin.x = center.x - m_Frame.size.width / 2;
    m_Frame.origin.y = center.y - m_Frame.size.height / 2;
}

void View::BringSubviewToFront(View* view)
{
    for (auto it = m_Subviews.begin(); it != m_Subviews.end(); ++it)
    {
        if (*it == view)
        {
            m_Subviews.erase(it);
            m_Subviews.push_back(view);
            return;
        }
    }
}

void View::SetFrame(const CGRect& frame)
{
    const bool resized = frame.size != m_Frame.size;
    m_Frame = frame;
    if (resized)
        SetNeedsLayout();
}

bool View::IsAncestorOrSelf(const View* view) const
{
    for (const View* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_Superview)
    {
        if (ancestor == view)
            return true;
    }
    return false;
}

void View::AddSubview(View* view)
{
    // A view cannot contain itself or an ancestor.
    if (view == nullptr || IsAncestorOrSelf(view))
        return;
    view->Retain();
    if (view->m_Superview != nullptr)
        view->DetachFromSuperview();
    m_Subviews.push_back(view);
    view->m_Superview = this;
    SetNeedsLayout();
}

void View::DetachFromSuperview()
{
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview->SetNeedsLayout();
    m_Superview = nullptr;
    Release();
}

void View::RemoveFromSuperview()
{
    if (m_Superview != nullptr)
        DetachFromSuperview();
}

Window* View::GetWindow() const
{
    for (View* ancestor = m_Superview; ancestor != nullptr; ancestor = ancestor->m_Superview)
    {
        if (Window* window = dynamic_cast<Window*>(ancestor))
            return window;
    }
    return nullptr;
}

UIEdgeInsets View::GetSafeAreaInsets() const
{
    if (s_RespondsToSafeAreaInsets)
        return m_SafeAreaInsets;
    if (SafeAreaInsetsShim())
        return SafeAreaInsetsShim()(*this);
    AbortOnUnrecognizedSelector("-[UIView safeAreaInsets]", this);
}

bool View::InstancesRespondToSafeAreaInsets()
{
    return s_RespondsToSafeAreaInsets || static_cast<bool>(SafeAreaInsetsShim());
}

void View::SetRespondsToSafeAreaInsets(bool responds)
{
    s_RespondsToSafeAreaInsets = responds;
}

void View::AddSafeAreaInsetsShim(std::function<UIEdgeInsets(const View&)> shim)
{
    SafeAreaInsetsShim() = std::move(shim);
}

void View::LayoutSubviews() {}

void View::SetNeedsLayout()
{
    m_NeedsLayout = true;
    const View* root = this;
    while (root->m_Superview != nullptr)
        root = root->m_Superview;
    const Window* window = dynamic_cast<const Window*>(root);
    if (window != nullptr && !window->IsHidden())
        ScheduleLayoutPass();
}

void View::LayoutIfNeeded()
{
    // A controller's callback may drop the last other reference to this view.
    Retain();
    if (m_NeedsLayout)
    {
        m_NeedsLayout = false;
        ViewController* controller = m_ViewController;
        if (controller != nullptr)
            controller->ViewWillLayoutSubviews();
        LayoutSubviews();
        if (controller != nullptr)
            controller->ViewDidLayoutSubviews();
    }
    // A copy: layout may add or remove subviews.
    const std::vector<View*> subviews = m_Subviews;
    for (View* subview : subviews)
        subview->Retain();
    for (View* subview : subviews)
    {
        subview->LayoutIfNeeded();
        subview->Release();
    }
    Release();
}

void View::AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (recognizer == nullptr)
        return;
    if (std::find(m_GestureRecognizers.begin(), m_GestureRecognizers.end(), recognizer) != m_GestureRecognizers.end())
        return;
    m_GestureRecognizers.push_back(std::move(recognizer));
}

CGPoint View::ConvertPoint(const CGPoint& point, const View* to) const
{
    CGPoint result = point;
    for (const View* view = this; view != nullptr; view = view->m_Superview)
    {
        if (view == to)
            return result;
        if (view->m_Superview == nullptr)
            break;
        result.x += view->m_Frame.origin.x;
        result.y += view->m_Frame.origin.y;
    }
    if (to == nullptr)
        return result;
    // Down from the root into the target.
    for (const View* view = to; view->m_Superview != nullptr; view = view->m_Superview)
    {
        result.x -= view->m_Frame.origin.x;
        result.y -= view->m_Frame.origin.y;
    }
    return result;
}

bool View::BecomeFirstResponder()
{
    if (s_FirstResponder == this)
        return true;
    if (!CanBecomeFirstResponder())
        return false;
    if (s_FirstResponder != nullptr)
        s_FirstResponder->ResignFirstResponder();
    s_FirstResponder = this;
    DidBecomeFirstResponder();
    return true;
}

bool View::ResignFirstResponder()
{
    if (s_FirstResponder != this)
        return false;
    s_FirstResponder = nullptr;
    DidResignFirstResponder();
    return true;
}

void View::ResetForTests()
{
    s_FirstResponder = nullptr;
    s_AnimationsEnabled = true;
    s_RespondsToSafeAreaInsets = true;
    SafeAreaInsetsShim() = nullptr;
    PendingLayout().reset();
}

void View::TouchesBegan(const std::vector<Touch*>&, const TouchesEvent&) {}
void View::TouchesMoved(const std::vector<Touch*>&, const TouchesEvent&) {}
void View::TouchesEnded(const std::vector<Touch*>&, const TouchesEvent&) {}
void View::TouchesCancelled(const std::vector<Touch*>&, const TouchesEvent&) {}
