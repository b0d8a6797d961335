#pragma once
#include <vector>
#include "Platform/UIKit/View.h"

class ViewController;

// The root of a view tree on screen. Hidden until made visible; its root view controller's view is
// its content and follows its bounds. Main thread only.
class Window : public View
{
public:
    explicit Window(const CGRect& frame);

    // Retains the controller and makes its view the window's only content view. On a visible window
    // the old controller disappears and the new one appears; the key window's root decides the
    // status bar.
    void SetRootViewController(ViewController* controller);
    ViewController* GetRootViewController() const { return m_RootViewController; }

    // Shows the window and makes it key: the root controller's view loads and appears (ViewWillAppear
    // now, ViewDidAppear on the main queue after the layout pass) and decides the status bar.
    void MakeKeyAndVisible();
    bool IsKeyWindow() const { return s_KeyWindow == this; }
    static Window* GetKeyWindow() { return s_KeyWindow; }
    // The windows that are not hidden, oldest first.
    static std::vector<Window*> GetWindows();

    void LayoutSubviews() override;

protected:
    ~Window() override;

private:
    void BeginAppearance(ViewController* controller);

    ViewController* m_RootViewController = nullptr;
    static Window* s_KeyWindow;
};
