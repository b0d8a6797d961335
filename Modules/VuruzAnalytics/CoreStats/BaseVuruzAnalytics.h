#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventManager.h"
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherService.h"
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherServiceListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/PendingEventList.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsCommonHeader.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Modules/VuruzAnalytics/Public/PersistentValues.h"
#include "Runtime/Export/Analytics/CustomEventSender.h"
#include "Runtime/Utilities/CoreString.h"

class JSONRead;
class JSONWrite;
class RemoteSettingsStore;

namespace VuruzEngine
{
namespace Analytics
{
class BaseAnalyticsEvent;
}
} // namespace VuruzEngine

// The analytics client's mechanism: identity from the connect settings, the state machine, the
// configuration cycle, the send path with its pending list, the values kept between runs and the
// per-frame step. The concrete client derives from it and adds the engine's own events. State
// changes run on the main thread; the file reads and the configuration download on the "CloudJob"
// worker, which only touches the store (under its lock), the flags and the persisted tag.
class BaseVuruzAnalytics : public IDispatcherServiceListener,
                           public CustomEventSender,
                           public VuruzEngine::Analytics::ContinuousEvent::IManagerOwner
{
public:
    enum State : uint32_t
    {
        kStateNone = 0,
        kStateStarted = 1,
        kStateConfigRequested = 2,
        kStateRunning = 3,
        kStatePaused = 4,
        kStateStopped = 5,
    };

    BaseVuruzAnalytics();
    ~BaseVuruzAnalytics() override;

    // The only way to change state; false when ignored (also from inside a handler).
    bool RequestState(uint32_t target);
    uint32_t GetState() const { return m_State.load(std::memory_order_acquire); }

    // Reads the connect and player settings and starts; false when analytics stays off.
    bool InitializeIdentity();
    // Stops for good; false when there was nothing to stop.
    virtual bool Shutdown();

    // Stamps the event, writes its record once and hands it on: to the queue while running (or when
    // forced), else to the pending list. False when the event was dropped.
    virtual bool QueueEvent(VuruzEngine::Analytics::BaseAnalyticsEvent& event, const char* prefix, uint32_t version,
                            bool force, bool skipLimits);
    bool SendEvent(VuruzEngine::Analytics::BaseAnalyticsEvent& event, bool force);
    bool QueueWithDefaults(VuruzEngine::Analytics::BaseAnalyticsEvent& event, bool force, bool skipLimits);

    // "EarlyUpdate/AnalyticsCoreStatsUpdate".
    void Update();

    void SaveValues();
    // Under the store's lock, which guards what the worker writes.
    void LoadValues();
    void ReadConfigFile();
    virtual void SaveState();

    // Worker side of the dispatcher service.
    void OnConfigDownloaded(const core::string& fileName, const core::string& etag, bool modified,
                            uint32_t responseCode) override;
    void OnFileRead(const core::string& fileName, const core::string* content, bool read) override;
    bool SendDispatcherStats() override { return false; }
    void OnRequestSending(const core::string&, const core::string&, uint32_t) override {}
    void OnRequestFinished(const core::string&, const core::string&, uint32_t, uint32_t) override {}
    void OnContainerReceived(const core::string&, const dynamic_array<core::string>&,
                             const dynamic_array<uint32_t>&) override {}

    // The common header under the configured "common" key with the start-up clock in µs.
    void WriteCommonLine(JSONWrite& writer, core::string& out) const;

    // Copies taken under the store's lock.
    ConfigValue CopyRemoteConfig() const;
    // The remote record of one full event name; false when the configuration has none.
    bool CopyRemoteLimit(const core::string& fullName, LimitEventConfig& out) const;
    VuruzEngine::Analytics::PersistentValues CopyPersistentValues() const;

    const core::string& GetAppId() const { return m_AppId; }
    const core::string& GetConfigRequestBody() const { return m_ConfigRequestBody; }
    int32_t GetLastConfigStatus() const { return m_LastConfigStatus.load(); }
    bool IsConfigReady() const { return m_ConfigReady.load(); }
    bool AreEventsEnabled() const { return m_EventsEnabled; }
    uint32_t GetDefaultEventVersion() const override { return m_DefaultEventVersion; }
    const char* GetDefaultEventPrefix() const override { return m_DefaultPrefix; }
    // Without limits here; the concrete client checks its records.
    uint32_t CheckContinuousEventLimit(const core::string& fullName) override;
    void SetContinuousEventLimit(const core::string& fullName, uint32_t perHour, uint32_t maxItems) override;
    // The manager's events went through its own limit check.
    void QueueContinuousEvent(VuruzEngine::Analytics::BaseAnalyticsEvent& event, const char* prefix,
                              uint32_t version) override;
    VuruzEngine::Analytics::ContinuousEvent::Manager& GetContinuousEvents() { return m_ContinuousEvents; }
    uint32_t GetAppRunningInterval() const { return m_AppRunningInterval; }
    DispatcherService& GetDispatcherService() { return m_Dispatcher; }
    RemoteSettingsStore& GetRemoteSettings() { return *m_RemoteSettings; }
    PendingEventList& GetPendingEvents() { return m_Pending; }

protected:
    virtual uint64_t GetPreviousSessionId() = 0;
    virtual void SelectDataKind() = 0;
    virtual bool IsCollecting() = 0;
    virtual bool TracksAppVersion() const { return false; }
    // 0 lets the event through; the concrete client's hourly limits fill it.
    virtual uint32_t CheckEventLimit(const core::string& fullName);
    // The engine's own events at the points of the life cycle; none here.
    virtual void SendSessionStartEvents(bool newSession);
    virtual void SendAppRunning();
    virtual void SendAppPause();
    virtual void SendAppStop();

    virtual void Start();
    virtual void RequestConfig();
    virtual void StartSession();
    virtual void Pause();
    virtual void Stop();
    virtual void OnConnectSection(const char* sectionName, JSONRead& reader);

    AnalyticsCommonHeader& GetCommonHeader() { return m_CommonHeader; }
    void SetAppRunningTimerOn(bool on) { m_AppRunningTimerOn = on; }
    void SetInitializeOnStartup(bool on) { m_InitializeOnStartup = on; }
    void SetNewSession(bool on) { m_NewSession = on; }
    // Outside a lock the main thread must not hold it: the worker writes the values under it.
    VuruzEngine::Analytics::PersistentValues& GetPersistentValuesLocked() { return m_PersistentValues; }

    uint32_t m_FormatMode;
    uint32_t m_DefaultEventVersion;
    const char* m_DefaultPrefix;

private:
    struct MainThreadCall;
    static void OnConnectCallback(void* client, const char* sectionName, JSONRead& reader, bool fromNetwork,
                                  bool present);
    static void PostConfigRequestJob(void* data);
    static void RunMainThreadCall(void* data);
    void ScheduleOnMainThread(void (BaseVuruzAnalytics::*method)());
    void SendConfigRequest();
    void PostConfigRequest();
    void ApplyConfig();
    uint32_t ResolveTarget(uint32_t current, uint32_t target) const;

    std::atomic<uint32_t> m_State;
    core::string m_AppId;
    core::string m_CloudProjectId;
    core::string m_LocalProjectId;
    std::atomic<int32_t> m_LastConfigStatus;
    std::atomic<bool> m_ConfigFromNetwork;
    std::atomic<bool> m_ValuesLoaded;
    uint32_t m_LastAppRunningTime;
    uint32_t m_AppRunningStep;
    double m_LastUpdateTime;
    uint32_t m_AppRunningInterval;
    bool m_AppRunningTimerOn;
    bool m_NewSession;
    bool m_InitializeOnStartup;
    bool m_FilesAvailable;
    std::atomic<bool> m_ConfigReady;
    std::atomic<bool> m_FirstReadScheduled;
    bool m_EventsEnabled;
    bool m_InTransition;
    bool m_ConnectRegistered;
    core::string m_ConfigUrl;
    core::string m_EventUrl;
    core::string m_NewEventUrl;
    core::string m_ConfigRequestBody;
    DispatchConfig m_DispatchConfig;
    DispatcherService m_Dispatcher;
    AnalyticsCommonHeader m_CommonHeader;
    uint32_t m_InitMode;
    RemoteSettingsStore* m_RemoteSettings;
    ConfigValue m_RemoteConfig;
    VuruzEngine::Analytics::PersistentValues m_PersistentValues;
    PendingEventList m_Pending;
    VuruzEngine::Analytics::ContinuousEvent::Manager m_ContinuousEvents;
    // Main-thread calls still queued when the client goes find it gone.
    std::shared_ptr<BaseVuruzAnalytics*> m_Self;
};
