/*
 * Connects engine notifications to the performance service and records when each start-up
 * milestone was reached. RegisterCallbacks binds the static handlers with this object as their
 * user pointer and fills a player loop slot, through which the service is ticked. Milestone
 * handlers write times into m_StartupTimes, and the first finished scene awake closes that
 * timeline and queues it as one event. Session notifications start and stop the service, and scene
 * notifications are passed on to it.
 */
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReporting.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// The loop slot calls a function without a user pointer, so the object to tick is kept here. It is
// set and cleared together with the slot.
PerformanceReporting* s_TickReporting = nullptr;

// Seconds since start-up in whole microseconds.
uint64_t NowMicroseconds()
{
    // A time of 1.5 seconds gives 1500000. Zero or a negative time gives 0, since converting a
    // negative double to an unsigned integer is undefined.
    const double seconds = GetTimeSinceStartup();
    return seconds > 0.0 ? static_cast<uint64_t>(seconds * 1000000.0) : 0;
}

// Nothing in the engine raises these two; the lists are the ones kept free for them.
CallbackArray<>& DomainReadyList()
{
    return GetGlobalCallbacks().unused26;
}
CallbackArray<>& AssembliesLoadedList()
{
    return GetGlobalCallbacks().unused27;
}
} // namespace

PerformanceReporting::PerformanceReporting(PerformanceReportingService::ClientAccessor client)
    : m_CallbacksRegistered(false), m_StartupEventSent(false), m_Service(client), m_StartupTimes()
{
}

PerformanceReporting::~PerformanceReporting()
{
    UnregisterCallbacks();
}

// The milestone is a template argument because the notification passes nothing but the user
// pointer. Each milestone thus gets its own function, which also keeps the entries distinct when
// they are unregistered.
template <int milestone> void PerformanceReporting::RecordMilestone(void* reporting)
{
    static_cast<PerformanceReporting*>(reporting)->Mark(static_cast<StartupTimeEvent::Milestone>(milestone));
}

void PerformanceReporting::Mark(StartupTimeEvent::Milestone milestone)
{
    // A repeated notification overwrites the earlier time, so the array holds the latest
    // occurrence of each milestone. What was queued by CompleteStartup is a copy and does not
    // change.
    m_StartupTimes[milestone] = NowMicroseconds();
}

void PerformanceReporting::RegisterCallbacks()
{
    // A second call would enter every handler twice, and each notification would then be handled
    // twice.
    if (m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = true;
    BindCallbacks(true);
    s_TickReporting = this;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_PerformanceAnalyticsUpdate] = &RunTick;
}

void PerformanceReporting::UnregisterCallbacks()
{
    if (!m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = false;
    BindCallbacks(false);
    // Another object may have registered later and taken the slot over; in that case its tick is
    // left running.
    if (s_TickReporting == this)
    {
        GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_PerformanceAnalyticsUpdate] = nullptr;
        s_TickReporting = nullptr;
    }
    // Stopping comes after the handlers are gone, so no session notification can start the service
    // again through this object.
    m_Service.Stop();
}

void PerformanceReporting::BindCallbacks(bool on)
{
    // One list of what is listened to, so that unregistering takes exactly what registering gave.
    const auto bind = [this, on](auto& list, auto function) {
        if (on)
            list.Register(function, this);
        else
            list.Unregister(function, this);
    };
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    bind(callbacks.beforeGraphicsDeviceCreated, &RecordMilestone<StartupTimeEvent::kGfxBeforeInit>);
    bind(callbacks.afterInitializeEngineGraphics, &RecordMilestone<StartupTimeEvent::kGfxInitialized>);
    bind(callbacks.afterPlayerInitEngineGraphics, &RecordMilestone<StartupTimeEvent::kGfxDone>);
    bind(DomainReadyList(), &RecordMilestone<StartupTimeEvent::kDomainDone>);
    bind(AssembliesLoadedList(), &RecordMilestone<StartupTimeEvent::kAssembliesDone>);
    bind(callbacks.beforeFirstSceneLoad, &RecordMilestone<StartupTimeEvent::kFirstScene>);
    bind(callbacks.beforeSceneAwake, &OnBeforeSceneAwake);
    bind(callbacks.afterSceneAwake, &OnAfterSceneAwake);
    bind(callbacks.splashScreenStateChanged, &OnSplashScreenState);

    // This list and afterSceneAwake each receive a second handler for the same object, told apart
    // by the function. Both handlers must be named here or one would outlive the object.
    bind(callbacks.beforeGraphicsDeviceCreated, &OnBeforeGraphicsDevice);
    bind(callbacks.analyticsSessionEvent, &OnSessionState);
    bind(callbacks.sceneUnloaded, &OnSceneUnloaded);
    bind(callbacks.activeSceneChanged, &OnActiveSceneChanged);
    bind(callbacks.scenesMerged, &OnScenesMerged);
    bind(callbacks.afterSceneAwake, &OnSceneLoaded);
}

void PerformanceReporting::CompleteStartup()
{
    if (m_StartupEventSent)
        return;
    // Set before anything else, so later scene loads neither move the final milestone nor queue a
    // second event.
    m_StartupEventSent = true;
    Mark(StartupTimeEvent::kSceneDone);
    // Not active now means the start-up times are never sent in this run.
    if (!m_Service.IsActive())
        return;
    StartupTimeEvent event;
    // The array starts zeroed, so a milestone that was never reached is sent as 0.
    for (int i = 0; i < StartupTimeEvent::kMilestoneCount; ++i)
        event.times[i] = m_StartupTimes[i];
    m_Service.QueuePerfEvent(event, 1);
}

void PerformanceReporting::OnSplashScreenState(void* reporting, int32_t state)
{
    PerformanceReporting* self = static_cast<PerformanceReporting*>(reporting);
    // Splash states other than these three leave the timeline untouched.
    if (state == 1)
        self->Mark(StartupTimeEvent::kSplashBegin);
    else if (state == 2)
        self->Mark(StartupTimeEvent::kSplashFadingOut);
    else if (state == 3)
        self->Mark(StartupTimeEvent::kSplashDone);
}

void PerformanceReporting::OnBeforeSceneAwake(void* reporting, int32_t, AwakeFromLoadQueue*, int32_t)
{
    static_cast<PerformanceReporting*>(reporting)->Mark(StartupTimeEvent::kSceneInit);
}

void PerformanceReporting::OnAfterSceneAwake(void* reporting, int32_t, AwakeFromLoadQueue*, int32_t)
{
    static_cast<PerformanceReporting*>(reporting)->CompleteStartup();
}

void PerformanceReporting::OnBeforeGraphicsDevice(void* reporting)
{
    static_cast<PerformanceReporting*>(reporting)->m_Service.UpdateServiceRegistration();
}

void PerformanceReporting::OnSessionState(void* reporting, int32_t state, uint64_t, uint64_t, uint64_t, int32_t)
{
    PerformanceReportingService& service = static_cast<PerformanceReporting*>(reporting)->m_Service;
    // Other session states are ignored. Start and Stop tolerate repeated calls, and a session that
    // starts after a stop brings the service back.
    if (state == kAnalyticsSessionStarted)
        service.Start();
    else if (state == kAnalyticsSessionStopped)
        service.Stop();
}

void PerformanceReporting::OnSceneUnloaded(void* reporting, int32_t scene)
{
    static_cast<PerformanceReporting*>(reporting)->m_Service.SendSceneUnloaded(scene);
}

void PerformanceReporting::OnActiveSceneChanged(void* reporting, RuntimeScene* previous, RuntimeScene* next)
{
    static_cast<PerformanceReporting*>(reporting)->m_Service.SendActiveSceneChanged(previous, next);
}

void PerformanceReporting::OnScenesMerged(void* reporting, RuntimeScene* first, RuntimeScene* second)
{
    static_cast<PerformanceReporting*>(reporting)->m_Service.SendScenesMerged(first, second);
}

void PerformanceReporting::OnSceneLoaded(void* reporting, int32_t scene, AwakeFromLoadQueue*, int32_t loadMode)
{
    static_cast<PerformanceReporting*>(reporting)->m_Service.SendSceneLoaded(scene, loadMode);
}

void PerformanceReporting::RunTick()
{
    if (s_TickReporting != nullptr)
        s_TickReporting->m_Service.Tick();
}
} // namespace Analytics
} // namespace VuruzEngine
