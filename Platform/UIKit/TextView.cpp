#include "Platform/UIKit/TextView.h"

TextView::~TextView()
{
    if (m_InputAccessoryView != nullptr)
        m_InputAccessoryView->Release();
}

void TextView::SetInputAccessoryView(View* view)
{
    if (view != nullptr)
        view->Retain();
    if (m_InputAccessoryView != nullptr)
        m_InputAccessoryView->Release();
    m_InputAccessoryView = view;
}

bool TextView::CanBecomeFirstResponder() const
{
    return !m_ShouldBeginEditing || m_ShouldBeginEditing();
}
