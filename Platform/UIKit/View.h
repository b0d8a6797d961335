#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/GestureRecognizer.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIObject.h"

class Touch;
class ViewController;
class Window;
struct TouchesEvent;

// A rectangle in the view tree. A view retains its subviews. Layout runs when asked (LayoutIfNeeded)
// and, for views in a visible window, on the main run loop's next pass after SetNeedsLayout, as the
// device does at the end of each loop pass. Main thread only.
class View : public UIObject
{
public:
    explicit View(const CGRect& frame = CGRect());

    CGRect GetFrame() const { return m_Frame; }
    // A new size marks the view for layout.
    void SetFrame(const CGRect& frame);
    CGRect GetBounds() const { return CGRect{CGPoint(), m_Frame.size}; }
    // A new bounds size keeps the view's centre and marks it for layout; the origin stays zero.
    void SetBounds(const CGRect& bounds);
    CGPoint GetCenter() const;
    void SetCenter(const CGPoint& center);
    // Kept for whoever draws the view; the stand-in's frame does not follow it.
    CGAffineTransform GetTransform() const { return m_Transform; }
    void SetTransform(const CGAffineTransform& transform) { m_Transform = transform; }
    // The autoresizing mask (flexible width 2, flexible height 16) and the subview flag, as set.
    void SetAutoresizingMask(uint64_t mask) { m_AutoresizingMask = mask; }
    uint64_t GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizesSubviews(bool on) { m_AutoresizesSubviews = on; }
    bool GetAutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetExclusiveTouch(bool on) { m_ExclusiveTouch = on; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    // Raises the subview to the front (the end of the subview list); nothing for another view's.
    void BringSubviewToFront(View* view);

    // Retains the view and moves it from its old superview; re-adding brings it to the front.
    void AddSubview(View* view);
    // Releases the superview's reference, which may delete this view.
    void RemoveFromSuperview();
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }
    // The nearest Window among the ancestors, else null.
    Window* GetWindow() const;
    // The controller whose view this is, else null.
    ViewController* GetViewController() const { return m_ViewController; }

    // Zero unless set; without the feature on this OS the shim answers, else an unrecognized selector.
    virtual UIEdgeInsets GetSafeAreaInsets() const;
    // Stand-in setting: the insets this view reports.
    void SetSafeAreaInsets(const UIEdgeInsets& insets) { m_SafeAreaInsets = insets; }
    static bool InstancesRespondToSafeAreaInsets();
    static void SetRespondsToSafeAreaInsets(bool responds);
    static void AddSafeAreaInsetsShim(std::function<UIEdgeInsets(const View&)> shim);

    // A point in this view's coordinates in those of another view of the same tree (null: the root).
    CGPoint ConvertPoint(const CGPoint& point, const View* to) const;

    // The responder that gets key input. Only views that accept it can become it; the previous one
    // resigns first. Not retained: a destroyed first responder leaves none.
    virtual bool CanBecomeFirstResponder() const { return false; }
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const { return s_FirstResponder == this; }
    static View* GetFirstResponder() { return s_FirstResponder; }

    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }
    double GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(double scale) { m_ContentScaleFactor = scale; }

    virtual void LayoutSubviews();

    // The touch callbacks of the responder chain: the touches that changed, and the event with every
    // touch on the screen. The plain view ignores them.
    virtual void TouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event);
    virtual void TouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event);
    virtual void TouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event);
    virtual void TouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event);
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouchEnabled = enabled; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouchEnabled; }
    void SetNeedsLayout();
    bool NeedsLayout() const { return m_NeedsLayout; }
    // Lays out this view when marked (between its controller's ViewWillLayoutSubviews and
    // ViewDidLayoutSubviews), then its subviews.
    void LayoutIfNeeded();

    void AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& GetGestureRecognizers() const
    {
        return m_GestureRecognizers;
    }

    // Whether view changes animate; on by default.
    static void SetAnimationsEnabled(bool enabled) { s_AnimationsEnabled = enabled; }
    static bool AreAnimationsEnabled() { return s_AnimationsEnabled; }

    // The safe-area feature back to its default, shim removed, no layout pass pending.
    static void ResetForTests();

protected:
    ~View() override;

private:
    friend class ViewController;

    // What a responder does as it gains or loses the input (a text input brings up the keyboard).
    virtual void DidBecomeFirstResponder() {}
    virtual void DidResignFirstResponder() {}

    static View* s_FirstResponder;
    static bool s_AnimationsEnabled;

    bool IsAncestorOrSelf(const View* view) const;
    void DetachFromSuperview();

    CGRect m_Frame;
    CGAffineTransform m_Transform;
    uint64_t m_AutoresizingMask = 0;
    bool m_AutoresizesSubviews = true;
    bool m_ExclusiveTouch = false;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
    ViewController* m_ViewController = nullptr;
    UIEdgeInsets m_SafeAreaInsets;
    std::vector<std::shared_ptr<GestureRecognizer>> m_GestureRecognizers;
    double m_ContentScaleFactor = 1.0;
    bool m_MultipleTouchEnabled = false;
    bool m_Hidden = false;
    bool m_NeedsLayout = true;
};
