#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"

ViewController::~ViewController()
{
    SetView(nullptr);
}

View* ViewController::GetView()
{
    if (m_View == nullptr)
    {
        LoadView();
        // A LoadView that set nothing still leaves the controller with a view.
        if (m_View == nullptr)
            ViewController::LoadView();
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
    view->Release();
}
