/*
 * Answers the movie controller's orientation and status bar questions and handles dismissal from
 * its own controls. Each answer comes from a process-wide replacement function when one is set,
 * otherwise from the default. The replacements live in function-local statics, so they are
 * constructed on first use, whatever the start-up order.
 */
#include "Platform/Media/MediaPlayerViewController.h"

namespace
{
MediaPlayerViewController::OrientationsMethod& Orientations()
{
    static MediaPlayerViewController::OrientationsMethod method;
    return method;
}

MediaPlayerViewController::StatusBarMethod& StatusBar()
{
    static MediaPlayerViewController::StatusBarMethod method;
    return method;
}
} // namespace

void MediaPlayerViewController::DismissFromControls()
{
    // Dismissal may drop the last reference held elsewhere; this one keeps the object valid until
    // the end of the method.
    Retain();
    if (m_TransitioningDelegate != nullptr)
        m_TransitioningDelegate->AnimationControllerForDismissedController(this);
    if (ViewController* presenting = GetPresentingViewController())
        presenting->DismissViewController(true);
    Release();
}

uint64_t MediaPlayerViewController::SupportedInterfaceOrientations() const
{
    const OrientationsMethod& method = Orientations();
    return method ? method(*this) : ViewController::SupportedInterfaceOrientations();
}

bool MediaPlayerViewController::PrefersStatusBarHidden() const
{
    const StatusBarMethod& method = StatusBar();
    // Without a replacement, the bar is hidden exactly when the controls are. Storing an empty
    // function brings this default back.
    return method ? method(*this) : !m_ShowsControls;
}

void MediaPlayerViewController::ReplaceSupportedInterfaceOrientations(OrientationsMethod method)
{
    Orientations() = std::move(method);
}

void MediaPlayerViewController::ReplacePrefersStatusBarHidden(StatusBarMethod method)
{
    StatusBar() = std::move(method);
}
