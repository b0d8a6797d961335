#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include "Modules/VuruzAnalytics/CoreStats/BaseVuruzAnalytics.h"
#include "Modules/VuruzAnalytics/CoreStats/EventLimits.h"
#include "Modules/VuruzAnalytics/Public/Events/DeviceInfoEvent.h"
#include "Modules/VuruzAnalytics/Public/IAnalytics.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsWatcher.h"
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"

// The client layer that knows what to report about the application: installs, starts, resumes,
// updates, pauses, stops and running time, the device, and the engine's own registrations and hourly
// limits. It follows the session service and decides, through the statistic switches, whether
// anything is collected. Main thread, except OnConnectSection (the worker, under the store's lock).
class AnalyticsCoreStats : public BaseVuruzAnalytics, public IAdsIdListener, public IAnalytics
{
public:
    AnalyticsCoreStats();
    ~AnalyticsCoreStats() override;

    // Once: the session listener, the "prefs" watcher and the loop step.
    virtual void RegisterCallbacks();
    virtual void UnregisterCallbacks();

    bool SendApiUsage(const core::string& apiName) override;
    bool SendCustomEvent(const core::string& name, JSONWrite* parameters, uint32_t version,
                         const char* prefix) override;
    bool SendCustomEventName(const core::string& name, JSONWrite* parameters) override;
    bool RegisterEvent(const core::string& name, uint32_t maxPerHour, uint32_t maxItems, const core::string& key,
                       uint32_t version, const char* prefix, const core::string& description,
                       bool ignored) override;
    void OnAdsIdReceived(const core::string& advertisingId, bool trackingEnabled,
                         const core::string& errorText) override;

    // From the session service's listener list: (state, session id, elapsed ms, session count, reason).
    static void OnSessionState(void* client, int32_t state, uint64_t sessionId, uint64_t elapsed, uint64_t count,
                               int32_t reason);

    void SetStatistic(const char* name, bool on);
    bool IsStatisticOn(const char* name) const;
    void UpdateCoreStatsSwitch();
    void SetCoreStatsWanted(bool wanted) { m_CoreStatsWanted = wanted; }

    // The check every event queued with limits passes: a result of EventLimits.
    uint32_t CheckLimits(const core::string& name, uint32_t version, const char* prefix, bool autoRegister);
    uint32_t CheckFullNameLimits(const core::string& fullName, bool autoRegister);
    void SetEventLimit(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems);
    void MakeFullName(const core::string& name, uint32_t version, const char* prefix, core::string& out) const;

    bool IsDeviceIdHidden() const { return m_DeviceIdHidden.load(); }
    const core::string& GetDeviceId() { return GetCommonHeader().m_DeviceId; }
    RemoteSettingsWatcher& GetPrefsWatcher() { return m_PrefsWatcher; }

    // The loop step: a device-id change the worker saw, then the base step.
    void UpdateStep();

protected:
    bool TracksAppVersion() const override { return true; }
    uint64_t GetPreviousSessionId() override;
    void SelectDataKind() override;
    bool IsCollecting() override;
    uint32_t CheckEventLimit(const core::string& fullName) override;
    void SendSessionStartEvents(bool newSession) override;
    void SendAppRunning() override;
    void SendAppPause() override;
    void SendAppStop() override;
    void Start() override;
    void OnConnectSection(const char* sectionName, JSONRead& reader) override;

    // The hourly check with its report events; custom picks the custom events' report names.
    bool RunHourlyCheck(EventHourCounter& counter, uint32_t maximum, const core::string& name, bool custom);
    // "duration" and "local_time_offset", then sent without force.
    void SendTimed(VuruzEngine::Analytics::BaseAnalyticsEvent& event, JSONWrite& parameters);

private:
    void OnSessionStateChanged(int32_t state, uint64_t sessionId, int32_t reason);
    bool StartIdentity();
    void RefreshDeviceId();
    void SendDeviceInfo(bool installed);

    RemoteSettingsWatcher m_PrefsWatcher;
    bool m_CallbacksRegistered;
    std::atomic<bool> m_DeviceIdHidden;
    // Set on the worker when the remote tracking limit changed; the next loop step applies it.
    std::atomic<bool> m_DeviceIdChanged;
    bool m_CoreStatsWanted;
    std::set<core::string> m_Statistics;
    core::string m_ProjectId;
    VuruzEngine::Analytics::DeviceInfoCache m_DeviceInfoCache;
    EventLimits m_Limits;
};
