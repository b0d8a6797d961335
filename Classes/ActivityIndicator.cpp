/*
 * Keeps at most one spinner alive through s_Indicator. ShowActivityIndicator creates it, matches
 * its scale to the main screen and attaches it to the parent; layout passes then recentre it, and
 * HideActivityIndicator takes it down and clears the pointer so that another can be shown.
 */
#include "Classes/ActivityIndicator.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/Screen.h"

namespace
{
// Retained while shown.
ActivityIndicator* s_Indicator = nullptr;
} // namespace

ActivityIndicator* ActivityIndicator::Instance()
{
    return s_Indicator;
}

void ActivityIndicator::Show(View* parent)
{
    m_Parent = parent;
    parent->AddSubview(this);
    m_Animating = true;
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent != nullptr)
    {
        // Read again on each layout pass, so the spinner follows a parent that changes size: 320
        // by 480 gives the centre (160, 240).
        const CGSize size = m_Parent->GetBounds().size;
        SetCenter(CGPoint{size.width / 2, size.height / 2});
    }
    View::LayoutSubviews();
}

void ShowActivityIndicator(View* parent, int32_t style)
{
    if (style < 0 || parent == nullptr || s_Indicator != nullptr)
        return;
    s_Indicator = new ActivityIndicator(style);
    s_Indicator->SetContentScaleFactor(Screen::GetMain().GetScale());
    s_Indicator->Show(parent);
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    s_Indicator->RemoveFromSuperview();
    // Gives up the reference that new returned. The pointer has to be cleared with it, since a
    // later show returns early while it is set.
    s_Indicator->Release();
    s_Indicator = nullptr;
}

int32_t LoadingActivityIndicatorStyle()
{
    int64_t style = -1;
    InfoPlist::GetMainBundleInteger("Vuruz_LoadingActivityIndicatorStyle", style);
    return static_cast<int32_t>(style);
}
