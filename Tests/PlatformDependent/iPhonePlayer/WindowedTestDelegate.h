#pragma once
#include "Platform/UIKit/ApplicationDelegate.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

// An application delegate with a visible window and a plain root view controller, which presents
// what the shell shows over the game.
class WindowedTestDelegate : public ApplicationDelegate
{
public:
    WindowedTestDelegate() : m_Window(new Window(CGRectMake(0, 0, 375, 812))), m_Root(new ViewController())
    {
        m_Window->SetRootViewController(m_Root);
        m_Window->MakeKeyAndVisible();
    }
    Window* GetWindow() const override { return m_Window; }
    ViewController* Root() const { return m_Root; }

protected:
    ~WindowedTestDelegate() override
    {
        m_Root->Release();
        m_Window->Release();
    }

private:
    Window* m_Window;
    ViewController* m_Root;
};
