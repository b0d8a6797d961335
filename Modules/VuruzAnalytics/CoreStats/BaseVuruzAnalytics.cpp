#include "Modules/VuruzAnalytics/CoreStats/BaseVuruzAnalytics.h"
#include <cstdio>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Version.h"

using VuruzEngine::Analytics::BaseAnalyticsEvent;
using VuruzEngine::Analytics::PersistentValues;

namespace
{
const char* const kValuesFile = "values";
const char* const kConfigFile = "config";
const char* const kValuesPrefsKey = "vuruz.analytics_values";
const uint32_t kDefaultAppRunningIntervalSec = 3600;
const int32_t kRuntimePlatformIPhone = 8;
} // namespace

struct BaseVuruzAnalytics::MainThreadCall
{
    std::shared_ptr<BaseVuruzAnalytics*> client;
    void (BaseVuruzAnalytics::*method)();
};

BaseVuruzAnalytics::BaseVuruzAnalytics()
    : m_FormatMode(0), m_DefaultEventVersion(1), m_DefaultPrefix("analytics"), m_State(kStateNone),
      m_LastConfigStatus(-1), m_ConfigFromNetwork(false), m_ValuesLoaded(false), m_LastAppRunningTime(0),
      m_AppRunningStep(0), m_LastUpdateTime(0), m_AppRunningInterval(kDefaultAppRunningIntervalSec),
      m_AppRunningTimerOn(false), m_NewSession(false), m_InitializeOnStartup(true), m_FilesAvailable(false),
      m_ConfigReady(false), m_FirstReadScheduled(false), m_EventsEnabled(true), m_InTransition(false),
      m_ConnectRegistered(false), m_InitMode(0), m_RemoteSettings(VZ_NEW(RemoteSettingsStore, kMemCloudService)()),
      m_ContinuousEvents(this), m_Self(std::make_shared<BaseVuruzAnalytics*>(this))
{
}

BaseVuruzAnalytics::~BaseVuruzAnalytics()
{
    *m_Self = nullptr;
    // The worker calls back into the members below; it has drained once the service stopped.
    m_Dispatcher.Stop();
    if (m_ConnectRegistered)
        m_RemoteSettings->GetSectionList("connect").Unregister(&OnConnectCallback, this);
    m_RemoteSettings->Release();
}

uint32_t BaseVuruzAnalytics::ResolveTarget(uint32_t current, uint32_t target) const
{
    switch (current)
    {
        case kStateNone:
        case kStateStopped:
            return target == kStateStarted ? kStateStarted : current;
        case kStateStarted:
            if (target == kStateRunning)
                return kStateConfigRequested;
            return target == kStatePaused ? current : target;
        case kStateConfigRequested:
            if (target == kStateRunning)
                return m_EventsEnabled ? kStateRunning : kStatePaused;
            return target;
        case kStatePaused:
            if (target == kStateRunning)
                return !m_ConfigReady.load() || m_NewSession ? kStateConfigRequested : kStateRunning;
            return target;
        default:
            return target;
    }
}

bool BaseVuruzAnalytics::RequestState(uint32_t target)
{
    if (m_InTransition || target == kStateNone || target > kStateStopped)
        return false;
    const uint32_t current = GetState();
    if (target == current)
        return false;
    const uint32_t next = ResolveTarget(current, target);
    if (next == current)
        return false;
    m_InTransition = true;
    switch (next)
    {
        case kStateStarted: Start(); break;
        case kStateConfigRequested: RequestConfig(); break;
        case kStateRunning: StartSession(); break;
        case kStatePaused: Pause(); break;
        case kStateStopped: Stop(); break;
    }
    m_InTransition = false;
    return true;
}

bool BaseVuruzAnalytics::InitializeIdentity()
{
    VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    if (settings == nullptr)
        return false;
    uint32_t initMode = 0;
    if (settings->m_TestMode)
        initMode = static_cast<uint32_t>(settings->m_TestInitMode);
    else
    {
        for (const char* automated : {"batchmode", "runTests", "runEditorTests", "automated"})
            if (HasCommandLineArgument(automated))
                return false;
    }
    if (settings->m_ConfigUrl.empty() || settings->m_EventUrl.empty())
        return false;
    m_InitMode = initMode > 2 ? 0 : initMode;
    m_ConfigUrl = settings->m_ConfigUrl;
    m_EventUrl = settings->m_EventOldUrl.empty() ? settings->m_EventUrl : settings->m_EventOldUrl;
    m_NewEventUrl = settings->m_EventUrl;

    PlayerSettings* player = GetPlayerSettingsPtr();
    m_CloudProjectId = player != nullptr ? player->cloudProjectId : core::string();
    char guid[33] = {};
    if (player != nullptr)
        std::snprintf(guid, sizeof(guid), "%08x%08x%08x%08x", player->productGUID[0], player->productGUID[1],
                      player->productGUID[2], player->productGUID[3]);
    else
        std::snprintf(guid, sizeof(guid), "%032x", 0u);
    m_LocalProjectId = guid;
    if (!m_CloudProjectId.empty())
        m_AppId = m_CloudProjectId;
    else
        m_AppId = core::string("local.") + m_LocalProjectId;
    return RequestState(kStateStarted);
}

void BaseVuruzAnalytics::Start()
{
    m_State.store(kStateStarted, std::memory_order_release);
    m_ConfigReady.store(false);

    m_CommonHeader.m_AppId = m_AppId;
    m_CommonHeader.m_SdkVersion = core::string("u") + GetVuruzVersionText();
    m_CommonHeader.m_Platform = "iPhonePlayer";
    m_CommonHeader.m_PlatformId = kRuntimePlatformIPhone;
    m_CommonHeader.m_LocalProjectId = m_LocalProjectId;
    BuildSettings* build = GetBuildSettingsPtr();
    m_CommonHeader.m_DebugDevice = build != nullptr && build->isDebugBuild;
    if (AnalyticsSessionService* sessions = GetAnalyticsSessionService())
        m_CommonHeader.m_UserId = sessions->GetCloudUserId();
    m_CommonHeader.m_ServiceDisabled = !IsCollecting();

    m_FilesAvailable = !ComputePersistentDataPath().empty();
    if (!m_Dispatcher.IsStarted())
    {
        SelectDataKind();
        if (!m_ConnectRegistered)
        {
            m_RemoteSettings->GetSectionList("connect").Register(&OnConnectCallback, this);
            m_ConnectRegistered = true;
        }
    }
    m_Dispatcher.SetListener(this);
    m_Dispatcher.Start(m_AppId, m_InitMode);
    m_ContinuousEvents.Start();
}

void BaseVuruzAnalytics::OnConnectCallback(void* client, const char* sectionName, JSONRead& reader, bool, bool present)
{
    if (present)
        static_cast<BaseVuruzAnalytics*>(client)->OnConnectSection(sectionName, reader);
}

void BaseVuruzAnalytics::OnConnectSection(const char* sectionName, JSONRead& reader)
{
    // Under the store's lock, on the worker.
    m_RemoteConfig.Read(sectionName, reader);
}

void BaseVuruzAnalytics::StartSession()
{
    m_State.store(kStateRunning, std::memory_order_release);
    if (m_NewSession)
        m_Dispatcher.ResetRetrySchedule();

    const ConfigValue remote = CopyRemoteConfig();
    core::string header;
    m_CommonHeader.ToJson(header);
    // A running queue keeps its settings through a start; the header still follows the session.
    if (m_Dispatcher.GetQueue().GetState() == DataProducer::kRunning)
        m_Dispatcher.SetQueueHeader(header);
    m_Dispatcher.StartQueue(header, remote.m_Session.m_Grouping.m_MaxNumInQueue,
                            remote.m_Session.m_Grouping.m_MaxTimeoutInSec);

    VuruzEngine::Analytics::DataDispatcher::HeaderList headers;
    if (m_CommonHeader.m_DebugDevice)
        headers.push_back({"debug_device", "true"});
    m_DispatchConfig.FillFrom(remote, m_FormatMode, m_EventUrl, m_NewEventUrl);
    m_Dispatcher.StartDispatcher(m_DispatchConfig, headers);

    SendSessionStartEvents(m_NewSession);
    m_ContinuousEvents.ResetAll();

    SaveValues();
    m_LastUpdateTime = AnalyticsClock::NowMs() / 1000.0;

    m_Pending.HandOver([this](QueuedEventRecord& record) { m_Dispatcher.Enqueue(record); });
    m_NewSession = false;
}

void BaseVuruzAnalytics::SaveState()
{
    if (m_ConfigReady.load())
        SendAppRunning();
    SaveValues();
}

void BaseVuruzAnalytics::Pause()
{
    if (m_ConfigReady.load())
        SendAppPause();
    // Still running, so the events go to the queue the flush below writes out.
    m_ContinuousEvents.FlushAll();
    SaveState();
    m_State.store(kStatePaused, std::memory_order_release);
    m_Dispatcher.FlushQueue();
    m_Dispatcher.PauseQueue();
}

void BaseVuruzAnalytics::Stop()
{
    if (GetState() == kStateRunning)
        SaveState();
    SendAppStop();
    m_ContinuousEvents.FlushAll();
    m_Dispatcher.FlushQueue();
    m_State.store(kStateStopped, std::memory_order_release);
    m_Dispatcher.HaltQueue();
    m_Dispatcher.HaltDispatcher();
}

bool BaseVuruzAnalytics::Shutdown()
{
    if (GetState() == kStateNone || !m_Dispatcher.IsStarted() || m_InTransition)
        return false;
    RequestState(kStateStopped);
    if (m_ConnectRegistered)
    {
        m_RemoteSettings->GetSectionList("connect").Unregister(&OnConnectCallback, this);
        m_ConnectRegistered = false;
    }
    m_Dispatcher.Stop();
    m_ContinuousEvents.Clear();
    return true;
}

uint32_t BaseVuruzAnalytics::CheckEventLimit(const core::string&)
{
    return 0;
}

void BaseVuruzAnalytics::SendSessionStartEvents(bool) {}
void BaseVuruzAnalytics::SendAppRunning() {}
void BaseVuruzAnalytics::SendAppPause() {}
void BaseVuruzAnalytics::SendAppStop() {}

bool BaseVuruzAnalytics::QueueEvent(BaseAnalyticsEvent& event, const char* prefix, uint32_t version, bool force,
                                    bool skipLimits)
{
    if (prefix == nullptr || *prefix == '\0')
        prefix = m_DefaultPrefix;
    if (!skipLimits)
    {
        char fullName[256];
        std::snprintf(fullName, sizeof(fullName), "%s.%s.v%u", prefix, event.GetName().c_str(), version);
        if (CheckEventLimit(fullName) != 0)
            return false;
    }
    // Both stamps from one reading of the start-up clock.
    const double now = AnalyticsClock::NowSeconds();
    event.SetTimestamp(AnalyticsClock::EpochMsAt(now));
    event.SetTimeSinceStart(static_cast<uint64_t>(now * 1000.0 * 1000.0));

    QueuedEventRecord* record = QueuedEventRecord::Create();
    record->m_Type = VuruzEngine::Analytics::SerializeAnalyticsEvent(event, record->m_Line, version, prefix);
    record->m_Flags = event.GetFlags();
    if (version != m_FormatMode)
        record->m_Kind = version != 0 ? QueuedEventRecord::kKindFraming2 : QueuedEventRecord::kKindVersionZero;

    if (!m_EventsEnabled || !IsCollecting())
    {
        record->Release();
        return false;
    }
    if (m_Dispatcher.IsStarted() || (record->m_Flags & QueuedEventRecord::kAcceptWhenIdle) != 0)
    {
        if (force || GetState() == kStateRunning)
        {
            const bool queued = m_Dispatcher.Enqueue(*record);
            record->Release();
            return queued;
        }
    }
    m_Pending.Add(record);
    return true;
}

uint32_t BaseVuruzAnalytics::CheckContinuousEventLimit(const core::string&)
{
    return 0;
}

void BaseVuruzAnalytics::SetContinuousEventLimit(const core::string&, uint32_t, uint32_t) {}

void BaseVuruzAnalytics::QueueContinuousEvent(BaseAnalyticsEvent& event, const char* prefix, uint32_t version)
{
    QueueEvent(event, prefix, version, false, true);
}

bool BaseVuruzAnalytics::SendEvent(BaseAnalyticsEvent& event, bool force)
{
    return QueueEvent(event, m_DefaultPrefix, m_DefaultEventVersion, force, false);
}

bool BaseVuruzAnalytics::QueueWithDefaults(BaseAnalyticsEvent& event, bool force, bool skipLimits)
{
    return QueueEvent(event, m_DefaultPrefix, m_DefaultEventVersion, force, skipLimits);
}

void BaseVuruzAnalytics::Update()
{
    m_Dispatcher.Update();
    if (GetState() != kStateRunning)
        return;
    const double now = AnalyticsClock::NowMs() / 1000.0;
    m_ContinuousEvents.Update(static_cast<float>(now - m_LastUpdateTime));
    m_LastUpdateTime = now;
    if (!m_AppRunningTimerOn)
        return;
    const uint32_t nowSec = static_cast<uint32_t>(now);
    if (m_LastAppRunningTime == 0)
        m_LastAppRunningTime = nowSec;
    else if (nowSec - m_LastAppRunningTime >= m_AppRunningInterval)
    {
        const ConfigValue remote = CopyRemoteConfig();
        const dynamic_array<int32_t>& timeouts = remote.m_AppRunningTimeoutInSec;
        if (m_AppRunningStep + 1 < timeouts.size())
            ++m_AppRunningStep;
        m_AppRunningInterval = timeouts.empty() ? kDefaultAppRunningIntervalSec
                                                : static_cast<uint32_t>(timeouts[m_AppRunningStep]);
        m_LastAppRunningTime = nowSec;
        SendAppRunning();
    }
}

void BaseVuruzAnalytics::SaveValues()
{
    core::string text;
    {
        Mutex::AutoLock lock(m_RemoteSettings->GetLock());
        m_PersistentValues.ToJson(text);
    }
    if (m_FilesAvailable)
        m_Dispatcher.WriteFile(kValuesFile, text);
    else
        PlayerPrefs::SetString(kValuesPrefsKey, text);
}

void BaseVuruzAnalytics::LoadValues()
{
    core::string text;
    if (m_FilesAvailable)
    {
        if (!m_Dispatcher.ReadFile(kValuesFile, text))
            return;
    }
    else
        text = PlayerPrefs::GetString(kValuesPrefsKey, core::string());
    if (text.empty())
        return;
    Mutex::AutoLock lock(m_RemoteSettings->GetLock());
    m_PersistentValues.FromJson(text);
}

ConfigValue BaseVuruzAnalytics::CopyRemoteConfig() const
{
    Mutex::AutoLock lock(m_RemoteSettings->GetLock());
    return m_RemoteConfig;
}

bool BaseVuruzAnalytics::CopyRemoteLimit(const core::string& fullName, LimitEventConfig& out) const
{
    Mutex::AutoLock lock(m_RemoteSettings->GetLock());
    const LimitEventConfigMap& limits = m_RemoteConfig.m_Events.m_Limits;
    const LimitEventConfigMap::const_iterator it = limits.find(fullName);
    if (it == limits.end())
        return false;
    out = it->second;
    return true;
}

PersistentValues BaseVuruzAnalytics::CopyPersistentValues() const
{
    Mutex::AutoLock lock(m_RemoteSettings->GetLock());
    return m_PersistentValues;
}

void BaseVuruzAnalytics::WriteCommonLine(JSONWrite& writer, core::string& out) const
{
    m_CommonHeader.ToNamedJson(writer, m_DispatchConfig.m_CommonKey.c_str(), out,
                               static_cast<uint64_t>(AnalyticsClock::NowMs() * 1000.0));
}

// The configuration cycle: the cached response, one request, the fresh response, then the session.

void BaseVuruzAnalytics::ReadConfigFile()
{
    m_Dispatcher.ReadFileAsync(kConfigFile);
}

void BaseVuruzAnalytics::RequestConfig()
{
    const uint32_t previous = m_State.exchange(kStateConfigRequested, std::memory_order_acq_rel);
    if (previous == kStatePaused && !m_ConfigReady.load())
        return;
    m_ConfigReady.store(false);
    m_FirstReadScheduled.store(false);
    m_ConfigFromNetwork.store(false);
    m_LastConfigStatus.store(-1);
    m_RemoteSettings->ClearHash();
    ReadConfigFile();
}

void BaseVuruzAnalytics::OnFileRead(const core::string& fileName, const core::string* content, bool read)
{
    if (GetState() == kStateStopped || fileName != kConfigFile)
        return;
    m_RemoteSettings->Ingest(content != nullptr ? core::string_ref(*content) : core::string_ref(),
                             m_ConfigFromNetwork.load(), read, m_LastConfigStatus.load());
    if (!m_ValuesLoaded.exchange(true))
        LoadValues();
    if (!m_FirstReadScheduled.exchange(true))
        ScheduleOnMainThread(&BaseVuruzAnalytics::SendConfigRequest);
    else if (!m_ConfigReady.load())
        ScheduleOnMainThread(&BaseVuruzAnalytics::ApplyConfig);
}

void BaseVuruzAnalytics::SendConfigRequest()
{
    if (!m_InitializeOnStartup && m_ConfigRequestBody.empty())
        return;
    m_RemoteSettings->GetBeforeRequestCallbacks().Invoke();
    JSONWrite writer(0);
    core::string body;
    WriteCommonLine(writer, body);
    body += "\n";
    m_ConfigRequestBody = body;
    // The worker reads the body only while this job runs; the main thread replaces it only here.
    m_Dispatcher.Post(&PostConfigRequestJob, this);
}

void BaseVuruzAnalytics::PostConfigRequestJob(void* data)
{
    static_cast<BaseVuruzAnalytics*>(data)->PostConfigRequest();
}

void BaseVuruzAnalytics::PostConfigRequest()
{
    core::string url;
    {
        Mutex::AutoLock lock(m_RemoteSettings->GetLock());
        url = m_RemoteConfig.m_ConfigEndPoint.empty() ? m_ConfigUrl : m_RemoteConfig.m_ConfigEndPoint;
    }
    m_ConfigFromNetwork.store(false);
    m_LastConfigStatus.store(-1);
    m_Dispatcher.DownloadConfig(kConfigFile, url, {{"Accept", "*/*"}, {"Content-Type", "application/json"}},
                                m_ConfigRequestBody);
}

void BaseVuruzAnalytics::OnConfigDownloaded(const core::string&, const core::string& etag, bool, uint32_t responseCode)
{
    if (GetState() == kStateStopped)
        return;
    if (!etag.empty())
    {
        Mutex::AutoLock lock(m_RemoteSettings->GetLock());
        m_PersistentValues.m_ConfigEtag = etag;
    }
    m_ConfigFromNetwork.store(responseCode != 0);
    m_LastConfigStatus.store(static_cast<int32_t>(responseCode));
    ReadConfigFile();
}

void BaseVuruzAnalytics::ApplyConfig()
{
    const ConfigValue remote = CopyRemoteConfig();
    m_EventsEnabled = remote.m_Enabled;
    if (!m_EventsEnabled)
        m_Pending.Clear();
    if (remote.m_ProtocolVersion >= 0)
        m_DefaultEventVersion = static_cast<uint32_t>(remote.m_ProtocolVersion);
    m_AppRunningStep = 0;
    m_AppRunningInterval = remote.m_AppRunningTimeoutInSec.empty()
                               ? kDefaultAppRunningIntervalSec
                               : static_cast<uint32_t>(remote.m_AppRunningTimeoutInSec[0]);
    m_ContinuousEvents.ApplyEventsConfig(remote.m_Events.m_Limits);
    m_ConfigReady.store(true);
    if (GetState() == kStateConfigRequested)
        RequestState(kStateRunning);
}

void BaseVuruzAnalytics::ScheduleOnMainThread(void (BaseVuruzAnalytics::*method)())
{
    GetBackgroundJobQueue()->ScheduleMainThreadJob(&RunMainThreadCall, new MainThreadCall{m_Self, method});
}

void BaseVuruzAnalytics::RunMainThreadCall(void* data)
{
    std::unique_ptr<MainThreadCall> call(static_cast<MainThreadCall*>(data));
    if (BaseVuruzAnalytics* client = *call->client)
        (client->*call->method)();
}
