/*
 * Drives the analytics client from session events and the player loop, and sends the life cycle
 * and device events. A session event updates the common header first, then moves the state: pause,
 * shut down, or bind to the cloud project and run. The loop step renews the device id when a
 * config section has changed its visibility, then runs the base update. Event limits are checked
 * by full name, with a remote record taking precedence over the local one. Values that outlast a
 * session, such as the install flag and the device hash, are read and written under the remote
 * settings' lock.
 */
#include "Modules/VuruzAnalytics/CoreStats/AnalyticsCoreStats.h"
#include <ctime>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"
#include "Modules/VuruzAnalytics/Public/Events/EventLimitReachedEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/EventLimitResumedEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/XRDeviceInfoEvent.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Platform/Device/VendorIdentifier.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

using VuruzEngine::Analytics::BaseAnalyticsEvent;
using VuruzEngine::Analytics::BaseAnalyticsEventWithParam;
using VuruzEngine::Analytics::DeviceInfoEvent;
using VuruzEngine::Analytics::PersistentValues;

namespace
{
const char* const kDeviceStats = "deviceStats";
const uint32_t kLifeCycleFlags = 1;
const uint32_t kDataKindAnalytics = 1;

// A loop slot holds a plain function without arguments, so the client it should reach is kept
// here. There is one at a time: the last to register.
AnalyticsCoreStats* s_StepClient = nullptr;

void RunCoreStatsStep()
{
    if (s_StepClient != nullptr)
        s_StepClient->UpdateStep();
}

// A parameter event around a caller's writer, or its own when the caller has none.
class NamedParameterEvent : public BaseAnalyticsEventWithParam
{
public:
    // Without a caller's writer the event writes to its own m_Params, so a null parameters pointer
    // is valid input. A caller's writer has to live as long as the event.
    NamedParameterEvent(const core::string& name, JSONWrite* parameters)
        : BaseAnalyticsEventWithParam(parameters != nullptr ? parameters : &m_Params)
    {
        m_Name = name;
    }
};

int64_t LocalTimeOffsetMs()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    utc.tm_isdst = 0;
    // The UTC fields are read back as local time, so the sign is the reverse of the usual one: at
    // UTC+2, 10:00 UTC is taken for 10:00 local, which is 7200 seconds earlier, and the result is
    // -7200000. With tm_isdst at 0 daylight saving is not counted, so the result is the offset of
    // standard time.
    return static_cast<int64_t>(std::mktime(&utc) - now) * 1000;
}

bool IsAutomatedRun()
{
    for (const char* automated : {"batchmode", "runTests", "runEditorTests", "automated"})
        if (HasCommandLineArgument(automated))
            return true;
    return false;
}
} // namespace

AnalyticsCoreStats::AnalyticsCoreStats()
    : m_PrefsWatcher(core::string("prefs"), &RemoteSettingsWatcher::NotifyManagedUpdated, 0),
      m_CallbacksRegistered(false), m_DeviceIdHidden(false), m_DeviceIdChanged(false), m_CoreStatsWanted(true)
{
    m_DefaultPrefix = "analytics";
    m_FormatMode = 0;
    m_DefaultEventVersion = 1;
    // Reads m_CoreStatsWanted, which the initializer list has set by now.
    UpdateCoreStatsSwitch();
}

AnalyticsCoreStats::~AnalyticsCoreStats()
{
    // The callbacks go first, so that neither a session event nor a loop step reaches the client
    // during or after its shutdown.
    UnregisterCallbacks();
    Shutdown();
}

void AnalyticsCoreStats::RegisterCallbacks()
{
    if (m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = true;
    GetGlobalCallbacks().analyticsSessionEvent.Register(&OnSessionState, this);
    m_PrefsWatcher.Attach(&GetRemoteSettings());
    // The client is set before the slot, so the step finds it from its first call.
    s_StepClient = this;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_AnalyticsCoreStatsUpdate] = &RunCoreStatsStep;
}

void AnalyticsCoreStats::UnregisterCallbacks()
{
    if (!m_CallbacksRegistered)
        return;
    m_CallbacksRegistered = false;
    // If another client has registered since, the slot and the pointer belong to that one and
    // stay.
    if (s_StepClient == this)
    {
        GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_AnalyticsCoreStatsUpdate] = nullptr;
        s_StepClient = nullptr;
    }
    GetGlobalCallbacks().analyticsSessionEvent.Unregister(&OnSessionState, this);
    m_PrefsWatcher.Detach();
}

void AnalyticsCoreStats::UpdateStep()
{
    // The exchange takes the flag down before the refresh, so a change that arrives during the
    // refresh raises it again and is handled in the next step.
    if (m_DeviceIdChanged.exchange(false))
        RefreshDeviceId();
    Update();
}

void AnalyticsCoreStats::SetStatistic(const char* name, bool on)
{
    if (on)
        m_Statistics.insert(core::string(name));
    else
        m_Statistics.erase(core::string(name));
}

bool AnalyticsCoreStats::IsStatisticOn(const char* name) const
{
    return m_Statistics.count(core::string(name)) != 0;
}

void AnalyticsCoreStats::UpdateCoreStatsSwitch()
{
    const VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    // Four things must hold together: the statistic is wanted here, the remote config is enabled,
    // and the connect settings exist and are enabled. If one fails, the name leaves the set, and a
    // set left empty makes IsCollecting false.
    SetStatistic(kDeviceStats,
                 m_CoreStatsWanted && CopyRemoteConfig().m_Enabled && settings != nullptr && settings->m_Enabled);
}

bool AnalyticsCoreStats::IsCollecting()
{
    // One statistic that is on is enough, whichever it is. RegisterEvent and SendCustomEvent
    // refuse while there is none.
    return !m_Statistics.empty();
}

uint64_t AnalyticsCoreStats::GetPreviousSessionId()
{
    const AnalyticsSessionService* service = GetAnalyticsSessionService();
    // 0 stands for no session service; appStart then reports 0 as the previous session.
    return service != nullptr ? service->GetPreviousSessionId() : 0;
}

void AnalyticsCoreStats::SelectDataKind()
{
    GetDispatcherService().SetKind(kDataKindAnalytics);
}

void AnalyticsCoreStats::RefreshDeviceId()
{
    GetCommonHeader().m_DeviceId = m_DeviceIdHidden.load() ? core::string("unknown") : GetVendorIdentifier();
    // The header object is up to date at this point. Only a started dispatcher also needs the
    // serialized copy, since its queue holds the header as text.
    if (!GetDispatcherService().IsStarted())
        return;
    core::string header;
    GetCommonHeader().ToJson(header);
    GetDispatcherService().SetQueueHeader(header);
}

void AnalyticsCoreStats::Start()
{
    UpdateCoreStatsSwitch();
    // The header is filled in before the base start, so it is complete for whatever that start
    // does with it. A visibility change received while the dispatcher was stopped raises no flag
    // and is picked up here.
    GetCommonHeader().m_DeviceId = m_DeviceIdHidden.load() ? core::string("unknown") : GetVendorIdentifier();
    GetCommonHeader().m_BuildGuid = AnalyticsDeviceInfo::GetBuildGuid();
    BaseVuruzAnalytics::Start();
}

void AnalyticsCoreStats::OnConnectSection(const char* sectionName, JSONRead& reader)
{
    // The base handles the section first, because the flag below is read from the config as it
    // stands afterwards.
    BaseVuruzAnalytics::OnConnectSection(sectionName, reader);
    const bool hidden = CopyRemoteConfig().m_LimitUserTracking;
    // The exchange stores the new value and gives the old one, so a section that repeats the same
    // setting causes no rewrite of the header.
    const bool old = m_DeviceIdHidden.exchange(hidden);
    // The header belongs to the main thread; the next loop step rewrites it.
    if (old != hidden && GetDispatcherService().IsStarted())
        m_DeviceIdChanged.store(true);
}

void AnalyticsCoreStats::OnSessionState(void* client, int32_t state, uint64_t sessionId, uint64_t, uint64_t count,
                                        int32_t reason)
{
    AnalyticsCoreStats* self = static_cast<AnalyticsCoreStats*>(client);
    if (state == kAnalyticsSessionStarted || state == kAnalyticsSessionResumed)
    {
        AnalyticsCommonHeader& header = self->GetCommonHeader();
        // Has to come before the header takes the new id, otherwise the comparison would always
        // find them equal. A resume under the id already in the header counts as the same session.
        // Pause and stop leave the header as it is.
        self->SetNewSession(sessionId != header.m_SessionId);
        header.m_SessionId = sessionId;
        header.m_SessionCount = count;
    }
    self->OnSessionStateChanged(state, sessionId, reason);
}

void AnalyticsCoreStats::OnSessionStateChanged(int32_t state, uint64_t, int32_t reason)
{
    switch (state)
    {
        case kAnalyticsSessionPaused:
            RequestState(kStatePaused);
            return;
        case kAnalyticsSessionStopped:
            // Leaving play mode only pauses: the same process may play again.
            if (reason == kSessionReasonExitPlayMode)
                RequestState(kStatePaused);
            else
                Shutdown();
            return;
        case kAnalyticsSessionStarted:
        case kAnalyticsSessionResumed:
            break;
        default:
            return;
    }
    const uint32_t current = GetState();
    // A client already bound to this project only goes back to running. One that is not bound, or
    // was stopped, binds below.
    if (current != kStateNone && current != kStateStopped)
    {
        if (m_ProjectId == AnalyticsDeviceInfo::GetCloudProjectId())
        {
            RequestState(kStateRunning);
            return;
        }
        // Bound to another project: its dispatcher goes before the client binds again.
        Shutdown();
    }
    // If the identity can't be set up, no state is requested, and the next start or resume tries
    // again.
    if (StartIdentity())
        RequestState(kStateRunning);
}

bool AnalyticsCoreStats::StartIdentity()
{
    if (!InitializeIdentity())
        return false;
    // Recorded only after success, as OnSessionStateChanged compares it with the current project
    // to decide whether to bind again.
    m_ProjectId = AnalyticsDeviceInfo::GetCloudProjectId();
    return true;
}

// Adds the default prefix to the arguments of the free function of the same name. The leading ::
// is needed there because this member hides that function.
void AnalyticsCoreStats::MakeFullName(const core::string& name, uint32_t version, const char* prefix,
                                      core::string& out) const
{
    ::MakeFullName(name, version, prefix, m_DefaultPrefix, out);
}

uint32_t AnalyticsCoreStats::CheckLimits(const core::string& name, uint32_t version, const char* prefix,
                                         bool autoRegister)
{
    core::string fullName;
    MakeFullName(name, version, prefix, fullName);
    return CheckFullNameLimits(fullName, autoRegister);
}

uint32_t AnalyticsCoreStats::CheckFullNameLimits(const core::string& fullName, bool autoRegister)
{
    // The local record is needed even when a remote one exists: a name known only to the remote
    // config is not registered unless autoRegister lets it in.
    LimitEventConfig* local = m_Limits.FindLocal(fullName, autoRegister);
    if (local == nullptr)
        return EventLimits::kNotRegistered;
    LimitEventConfig remote;
    // The remote record replaces the local one as a whole; their fields are not mixed.
    const LimitEventConfig& record = CopyRemoteLimit(fullName, remote) ? remote : *local;
    EventHourCounter& counter = m_Limits.GetCounter(fullName);
    // A disabled event gives the same answer as an unknown one, so callers can't tell the two
    // apart.
    if (!record.m_Enabled)
        return EventLimits::kNotRegistered;
    if (fullName.size() > record.m_Limits)
        return EventLimits::kTooLarge;
    // Comes last because it works on the counter and may queue a report; events turned away above
    // never get that far.
    if (!RunHourlyCheck(counter, record.m_MaxEventPerHour, fullName, false))
        return EventLimits::kHourlyLimitReached;
    return EventLimits::kAccepted;
}

uint32_t AnalyticsCoreStats::CheckEventLimit(const core::string& fullName)
{
    // Asks for an unknown name to be registered on the way, so a caller need not call
    // SetEventLimit first.
    return CheckFullNameLimits(fullName, true);
}

void AnalyticsCoreStats::SetEventLimit(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems)
{
    m_Limits.SetEventLimit(fullName, maxPerHour, maxItems);
}

bool AnalyticsCoreStats::RunHourlyCheck(EventHourCounter& counter, uint32_t maximum, const core::string& name,
                                        bool custom)
{
    const HourlyCheckResult result =
        CheckHourlyLimit(counter, maximum, static_cast<uint64_t>(AnalyticsClock::NowMs()));
    if (result.report == HourlyCheckResult::kReportReached)
    {
        // The report tells both sides of the window: the time left until it ends and the time
        // already passed.
        VuruzEngine::Analytics::EventLimitReachedEvent report(maximum, kEventLimitWindowMs - result.elapsedMs,
                                                              result.elapsedMs, name, custom);
        QueueEvent(report, m_DefaultPrefix, m_DefaultEventVersion, false, false);
    }
    else if (result.report == HourlyCheckResult::kReportResumed)
    {
        VuruzEngine::Analytics::EventLimitResumedEvent report(result.dropped, name, custom);
        QueueEvent(report, m_DefaultPrefix, m_DefaultEventVersion, false, false);
    }
    // The answer doesn't depend on a report: reports go out only when the check asks for one,
    // while this value decides on the event itself.
    return result.accepted;
}

bool AnalyticsCoreStats::RegisterEvent(const core::string& name, uint32_t maxPerHour, uint32_t maxItems,
                                       const core::string& key, uint32_t version, const char* prefix,
                                       const core::string& description, bool)
{
    // Nothing is registered while collecting or events are off, so a caller that gets false may
    // try again later. The last parameter is unnamed and has no effect.
    if (!IsCollecting() || !AreEventsEnabled())
        return false;
    core::string fullName;
    MakeFullName(name, version, prefix, fullName);
    return m_Limits.Register(fullName, maxPerHour, maxItems, key, description) == EventLimits::kAccepted;
}

bool AnalyticsCoreStats::SendCustomEvent(const core::string& name, JSONWrite* parameters, uint32_t version,
                                         const char* prefix)
{
    if (!IsCollecting() || !AreEventsEnabled())
        return false;
    // The event lives on the stack, so QueueEvent must be finished with it when it returns.
    NamedParameterEvent event(name, parameters);
    return QueueEvent(event, prefix, version, false, false);
}

bool AnalyticsCoreStats::SendCustomEventName(const core::string& name, JSONWrite* parameters)
{
    return SendCustomEvent(name, parameters, 1, "");
}

bool AnalyticsCoreStats::SendApiUsage(const core::string& apiName)
{
    JSONWrite parameters(0);
    parameters.Transfer(apiName, "api_name");
    return SendCustomEventName(core::string("apiUsage"), &parameters);
}

void AnalyticsCoreStats::OnAdsIdReceived(const core::string& advertisingId, bool trackingEnabled,
                                         const core::string& errorText)
{
    // An error or an empty id ends the request without an event; nothing here asks again.
    if (!errorText.empty() || advertisingId.empty())
        return;
    DeviceInfoEvent event(advertisingId, trackingEnabled);
    SendEvent(event, false);
}

void AnalyticsCoreStats::SendSessionStartEvents(bool newSession)
{
    bool installed;
    {
        Mutex::AutoLock lock(GetRemoteSettings().GetLock());
        // Read once, before appInstall sets the flag, and handed on to SendDeviceInfo, which must
        // still see a first run as one. The inner block frees the lock before events are sent.
        installed = GetPersistentValuesLocked().m_AppInstalled;
    }
    if (newSession)
    {
        BaseAnalyticsEventWithParam start("appStart", kLifeCycleFlags);
        start.GetParamWriter().Transfer(GetPreviousSessionId(), "previous_sessionid");
        SendEvent(start, true);
        // Sent once per installation, right after appStart. If the first session seen is a resumed
        // one, the flag stays off and appInstall goes out with the next new session.
        if (!installed)
        {
            BaseAnalyticsEventWithParam install("appInstall", kLifeCycleFlags);
            const core::string engine(AnalyticsDeviceInfo::GetEngineVersion());
            const core::string app = AnalyticsDeviceInfo::GetAppVersion();
            if (!engine.empty())
                install.GetParamWriter().Transfer(engine, "vuruz_ver");
            if (!app.empty())
                install.GetParamWriter().Transfer(app, "app_ver");
            SendEvent(install, true);
            // The lock ends with this block, before SendDeviceInfo takes it again.
            Mutex::AutoLock lock(GetRemoteSettings().GetLock());
            GetPersistentValuesLocked().m_AppInstalled = true;
        }
    }
    else
    {
        BaseAnalyticsEvent resume("appResume", kLifeCycleFlags);
        SendEvent(resume, true);
    }
    SendDeviceInfo(installed);

    const VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    // The advertising id is asked for once per new session, and only with the device id visible,
    // ads enabled and no automated run. The answer comes to OnAdsIdReceived of this object.
    if (newSession && !m_DeviceIdHidden.load() && settings != nullptr && settings->m_VuruzAdsSettings.m_Enabled &&
        !IsAutomatedRun())
        RequestAdvertisingIdentifier(GetAdvertisingIdentifierRequest(), *this);
}

void AnalyticsCoreStats::SendDeviceInfo(bool installed)
{
    DeviceInfoEvent event;
    PersistentValues stored = CopyPersistentValues();
    const uint32_t hash = VuruzEngine::Analytics::UpdateDeviceInfoHash(m_DeviceInfoCache, event,
                                                                        stored.m_AppInfoHash, TracksAppVersion());
    // An equal hash means the device data is as last reported. This also skips the version
    // comparison below, so appUpdate depends on the hash having changed.
    if (hash == stored.m_AppInfoHash)
        return;
    const core::string engine(AnalyticsDeviceInfo::GetEngineVersion());
    const core::string app = AnalyticsDeviceInfo::GetAppVersion();
    bool changed = false;
    if (installed)
    {
        // An empty string means no change, and so does a current version that is itself empty.
        // With "5.1" and "1.0" stored and "5.1" and "1.1" now, appUpdate carries only app_ver
        // "1.1".
        const core::string engineChanged = engine != stored.m_EngineVersion ? engine : core::string();
        const core::string appChanged =
            TracksAppVersion() && app != stored.m_AppVersion ? app : core::string();
        if (!engineChanged.empty() || !appChanged.empty())
        {
            changed = true;
            BaseAnalyticsEventWithParam update("appUpdate", kLifeCycleFlags);
            if (!engineChanged.empty())
                update.GetParamWriter().Transfer(engineChanged, "vuruz_ver");
            if (!appChanged.empty())
                update.GetParamWriter().Transfer(appChanged, "app_ver");
            SendEvent(update, true);
        }
    }
    {
        Mutex::AutoLock lock(GetRemoteSettings().GetLock());
        PersistentValues& values = GetPersistentValuesLocked();
        values.m_AppInfoHash = hash;
        // A first run stores its versions without an appUpdate, which gives later runs something
        // to compare with. Otherwise they are written only along with an appUpdate, while the hash
        // is written each time.
        if (changed || !installed)
        {
            values.m_EngineVersion = engine;
            values.m_AppVersion = app;
        }
    }
    SendEvent(event, true);
    // The headset event follows only when the device event lists XR devices.
    if (!event.m_XRDevices.empty())
    {
        VuruzEngine::Analytics::XRDeviceInfoEvent xr;
        SendEvent(xr, true);
    }
}

void AnalyticsCoreStats::SendTimed(BaseAnalyticsEvent& event, JSONWrite& parameters)
{
    const AnalyticsSessionService* service = GetAnalyticsSessionService();
    // The elapsed time is divided by 1000 and cut to a whole number: 90500 gives 90. Without a
    // session service it is 0.
    const int64_t duration =
        service != nullptr ? static_cast<int64_t>(service->GetSessionElapsedTime() / 1000) : 0;
    parameters.Transfer(duration, "duration");
    // Time zones lie within 14 hours of UTC, at most 50400000 milliseconds, so the value fits 32
    // bits.
    const int32_t offset = static_cast<int32_t>(LocalTimeOffsetMs());
    parameters.Transfer(offset, "local_time_offset");
    SendEvent(event, false);
}

void AnalyticsCoreStats::SendAppRunning()
{
    BaseAnalyticsEventWithParam running("appRunning", 0);
    // The writer has to be the event's own, since SendTimed adds its fields there and then sends
    // the event.
    SendTimed(running, running.GetParamWriter());
}

void AnalyticsCoreStats::SendAppPause()
{
    BaseAnalyticsEvent pause("appPause", kLifeCycleFlags);
    SendEvent(pause, true);
}

void AnalyticsCoreStats::SendAppStop()
{
    BaseAnalyticsEvent stop("appStop", kLifeCycleFlags);
    SendEvent(stop, true);
}
