/*
 * Connects rendering plug-ins to the application's life cycle and to the main display. One table
 * pairs event bits with notification names, and registration walks it to add an observer for each
 * bit a listener answers. A delegate registers itself when first told of the main display and
 * unregisters when destroyed. The array delegate holds references to its delegates and tests each
 * one's mask before passing a hook on. Set its delegates before mainDisplayInited, the call that
 * hands them the surface and registers them.
 */
#include "Classes/RenderPluginDelegate.h"
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace
{
struct EventName
{
    LifeCycleEvent event;
    const char* name;
};
const EventName kEventNames[] = {
    {kLifeCycleDidFinishLaunching, kUIApplicationDidFinishLaunchingNotification},
    {kLifeCycleDidBecomeActive, kUIApplicationDidBecomeActiveNotification},
    {kLifeCycleWillResignActive, kUIApplicationWillResignActiveNotification},
    {kLifeCycleDidEnterBackground, kUIApplicationDidEnterBackgroundNotification},
    {kLifeCycleWillEnterForeground, kUIApplicationWillEnterForegroundNotification},
    {kLifeCycleWillTerminate, kUIApplicationWillTerminateNotification},
};
} // namespace

void LifeCycleListener::OnLifeCycleEvent(LifeCycleEvent, const Notification&)
{
}

void ShellRegisterLifeCycleListener(LifeCycleListener* listener)
{
    // The mask is read once, here: a listener whose answer changes later keeps the observers it
    // got at registration.
    const uint32_t answered = listener->GetAnsweredLifeCycleEvents();
    for (const EventName& entry : kEventNames)
    {
        if ((answered & entry.event) == 0)
            continue;
        const LifeCycleEvent event = entry.event;
        NotificationCenter::GetDefault().AddObserver(
            listener, entry.name, [listener, event](const Notification& n) { listener->OnLifeCycleEvent(event, n); });
    }
}

// Walks the whole table without asking the listener for its mask: in the base destructor a derived
// override can no longer be called.
void ShellUnregisterLifeCycleListener(LifeCycleListener* listener)
{
    for (const EventName& entry : kEventNames)
        NotificationCenter::GetDefault().RemoveObserver(listener, entry.name);
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    // The observers hold a bare pointer to this object, so they have to go before it does.
    if (m_Registered)
        ShellUnregisterLifeCycleListener(this);
}

void RenderPluginDelegate::mainDisplayInited(VuruzDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    // A repeated call replaces the surface but adds no second set of observers, which would
    // deliver each notification twice.
    if (!m_Registered)
        ShellRegisterLifeCycleListener(this);
    m_Registered = true;
}

RenderPluginArrayDelegate::~RenderPluginArrayDelegate()
{
    for (RenderPluginDelegate* delegate : m_Delegates)
        delegate->Release();
}

void RenderPluginArrayDelegate::setDelegateArray(const std::vector<RenderPluginDelegate*>& delegates)
{
    // New delegates are retained before old ones are released, so one in both lists survives:
    // going from {A} to {A, B}, A's count rises by one, then falls by one.
    for (RenderPluginDelegate* delegate : delegates)
        delegate->Retain();
    for (RenderPluginDelegate* delegate : m_Delegates)
        delegate->Release();
    m_Delegates = delegates;
}

void RenderPluginArrayDelegate::mainDisplayInited(VuruzDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::mainDisplayInited(surface);
    for (RenderPluginDelegate* delegate : m_Delegates)
        delegate->mainDisplayInited(surface);
}

uint32_t RenderPluginArrayDelegate::GetAnsweredHooks() const
{
    // Delegates answering 1 and 4 make the array answer 5. The forwarding methods therefore test
    // each delegate's mask again, or the first would get onFrameResolved as well.
    uint32_t hooks = 0;
    for (const RenderPluginDelegate* delegate : m_Delegates)
        hooks |= delegate->GetAnsweredHooks();
    return hooks;
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params)
{
    for (RenderPluginDelegate* delegate : m_Delegates)
        if ((delegate->GetAnsweredHooks() & kHookBeforeMainDisplaySurfaceRecreate) != 0)
            delegate->onBeforeMainDisplaySurfaceRecreate(params);
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    for (RenderPluginDelegate* delegate : m_Delegates)
        if ((delegate->GetAnsweredHooks() & kHookAfterMainDisplaySurfaceRecreate) != 0)
            delegate->onAfterMainDisplaySurfaceRecreate();
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    for (RenderPluginDelegate* delegate : m_Delegates)
        if ((delegate->GetAnsweredHooks() & kHookFrameResolved) != 0)
            delegate->onFrameResolved();
}

uint32_t RenderPluginArrayDelegate::GetAnsweredLifeCycleEvents() const
{
    // Each delegate registered itself when it was told of the main display; answering for them as
    // well would give every one of them each notification twice.
    return 0;
}

void RenderPluginArrayDelegate::OnLifeCycleEvent(LifeCycleEvent event, const Notification& notification)
{
    for (RenderPluginDelegate* delegate : m_Delegates)
        if ((delegate->GetAnsweredLifeCycleEvents() & event) != 0)
            delegate->OnLifeCycleEvent(event, notification);
}
