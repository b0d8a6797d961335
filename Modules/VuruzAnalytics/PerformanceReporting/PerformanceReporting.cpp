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
PerformanceReporting* s_TickReporting = nullptr;

// Seconds since start-up in whole microseconds.
uint64_t NowMicroseconds()
{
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

template <int milestone> void PerformanceReporting::RecordMilestone(void* reporting)
{
    static_cast<PerformanceReporting*>(reporting)->Mark(static_cast<StartupTimeEvent::Milestone>(milestone));
}

void PerformanceReporting::Mark(StartupTimeEvent::Milestone milestone)
{
    m_StartupTimes[milestone] = NowMicroseconds();
}

void PerformanceReporting::RegisterCallbacks()
{
    if (m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = true;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeGraphicsDeviceCreated.Register(&RecordMilestone<StartupTimeEvent::kGfxBeforeInit>, this);
    callbacks.afterInitializeEngineGraphics.Register(&RecordMilestone<StartupTimeEvent::kGfxInitialized>, this);
    callbacks.afterPlayerInitEngineGraphics.Register(&RecordMilestone<StartupTimeEvent::kGfxDone>, this);
    DomainReadyList().Register(&RecordMilestone<StartupTimeEvent::kDomainDone>, this);
    AssembliesLoadedList().Register(&RecordMilestone<StartupTimeEvent::kAssembliesDone>, this);
    callbacks.beforeFirstSceneLoad.Register(&RecordMilestone<StartupTimeEvent::kFirstScene>, this);
    callbacks.beforeSceneAwake.Register(&OnBeforeSceneAwake, this);
    callbacks.afterSceneAwake.Register(&OnAfterSceneAwake, this);
    callbacks.splashScreenStateChanged.Register(&OnSplashScreenState, this);

    callbacks.beforeGraphicsDeviceCreated.Register(&OnBeforeGraphicsDevice, this);
    callbacks.analyticsSessionEvent.Register(&OnSessionState, this);
    callbacks.sceneUnloaded.Register(&OnSceneUnloaded, this);
    callbacks.activeSceneChanged.Register(&OnActiveSceneChanged, this);
    callbacks.scenesMerged.Register(&OnScenesMerged, this);
    callbacks.afterSceneAwake.Register(&OnSceneLoaded, this);
    s_TickReporting = this;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_PerformanceAnalyticsUpdate] = &RunTick;
}

void PerformanceReporting::UnregisterCallbacks()
{
    if (!m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = false;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeGraphicsDeviceCreated.Unregister(&RecordMilestone<StartupTimeEvent::kGfxBeforeInit>, this);
    callbacks.afterInitializeEngineGraphics.Unregister(&RecordMilestone<StartupTimeEvent::kGfxInitialized>, this);
    callbacks.afterPlayerInitEngineGraphics.Unregister(&RecordMilestone<StartupTimeEvent::kGfxDone>, this);
    DomainReadyList().Unregister(&RecordMilestone<StartupTimeEvent::kDomainDone>, this);
    AssembliesLoadedList().Unregister(&RecordMilestone<StartupTimeEvent::kAssembliesDone>, this);
    callbacks.beforeFirstSceneLoad.Unregister(&RecordMilestone<StartupTimeEvent::kFirstScene>, this);
    callbacks.beforeSceneAwake.Unregister(&OnBeforeSceneAwake, this);
    callbacks.afterSceneAwake.Unregister(&OnAfterSceneAwake, this);
    callbacks.splashScreenStateChanged.Unregister(&OnSplashScreenState, this);

    callbacks.beforeGraphicsDeviceCreated.Unregister(&OnBeforeGraphicsDevice, this);
    callbacks.analyticsSessionEvent.Unregister(&OnSessionState, this);
    callbacks.sceneUnloaded.Unregister(&OnSceneUnloaded, this);
    callbacks.activeSceneChanged.Unregister(&OnActiveSceneChanged, this);
    callbacks.scenesMerged.Unregister(&OnScenesMerged, this);
    callbacks.afterSceneAwake.Unregister(&OnSceneLoaded, this);
    if (s_TickReporting == this)
    {
        GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_PerformanceAnalyticsUpdate] = nullptr;
        s_TickReporting = nullptr;
    }
    m_Service.Stop();
}

void PerformanceReporting::CompleteStartup()
{
    if (m_StartupEventSent)
        return;
    m_StartupEventSent = true;
    Mark(StartupTimeEvent::kSceneDone);
    // Not active now means the start-up times are never sent in this run.
    if (!m_Service.IsActive())
        return;
    StartupTimeEvent event;
    for (int i = 0; i < StartupTimeEvent::kMilestoneCount; ++i)
        event.times[i] = m_StartupTimes[i];
    m_Service.QueuePerfEvent(event, 1);
}

void PerformanceReporting::OnSplashScreenState(void* reporting, int32_t state)
{
    PerformanceReporting* self = static_cast<PerformanceReporting*>(reporting);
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
