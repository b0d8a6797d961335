#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/VuruzAnalytics/CoreStats/FrameStats.h"
#include "Runtime/Utilities/CoreString.h"

class AnalyticsCoreStats;
class JSONRead;
class RemoteSettingsStore;
class RuntimeScene;
class SceneLoadTimeCallbacks;

namespace VuruzEngine
{
namespace Analytics
{
class BaseAnalyticsEvent;
class RenderingInfoEvent2;

// Frame statistics and the "perf" events built on them. It runs while the local switch, the connect
// settings and the remote "performance" section allow it and an analytics session is started. Main
// thread, except the section handler, which runs on the "CloudJob" worker under the store's lock
// and only writes the remote switch.
class PerformanceReportingService
{
public:
    // The client events go through; the module's own when none is given.
    typedef AnalyticsCoreStats* (*ClientAccessor)();

    static const char* const kSectionName;
    static const char* const kCollectorName;
    static const char* const kFrameTimeEventName;

    explicit PerformanceReportingService(ClientAccessor client = nullptr);
    ~PerformanceReportingService();
    PerformanceReportingService(const PerformanceReportingService&) = delete;
    PerformanceReportingService& operator=(const PerformanceReportingService&) = delete;

    bool IsActive() const;
    // The client collects only while some service name is registered with it.
    void UpdateServiceRegistration();
    void Start();
    void Stop();
    // "EarlyUpdate/PerformanceAnalyticsUpdate".
    void Tick();
    // Adds the statistics so far, resets them and queues the event; dropped while not active.
    void SendPerfEvent(RenderingInfoEvent2& event);
    void CheckTargetFrameRate();
    // With prefix "perf" and the hourly limits; false when not active or refused.
    bool QueuePerfEvent(BaseAnalyticsEvent& event, uint32_t version);

    void SendSceneUnloaded(int32_t sceneHandle);
    void SendActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next);
    void SendScenesMerged(RuntimeScene* first, RuntimeScene* second);
    void SendSceneLoaded(int32_t sceneHandle, int32_t loadMode);
    // A finished scene load as the scene loader reports it, times in milliseconds; scenes without a
    // build index are left out.
    void SendSceneLoadTime(int32_t buildIndex, double performMs, double integrateMainThreadMs,
                           double integrateTimeSlicedMs, double totalMs, const char* sceneName);

    bool IsStarted() const { return m_Started; }
    bool IsRemoteEnabled() const { return m_RemoteEnabled.load(std::memory_order_acquire); }
    const FrameStats& GetFrameStats() const { return m_FrameStats; }

private:
    static void OnPerformanceSection(void* service, const char* sectionName, JSONRead& reader, bool fromNetwork,
                                     bool present);
    static void OnSceneLoadTime(void* service, int32_t buildIndex, double performMs, double integrateMainThreadMs,
                                double integrateTimeSlicedMs, double totalMs, const char* sceneName);
    static uint64_t CollectFrameDeltaTimeMs();
    // A "renderingInfo" event with its context name and one or two context texts (second key null: one).
    void SendSceneEvent(const char* context, const char* firstKey, const core::string& first, const char* secondKey,
                        const core::string& second);
    AnalyticsCoreStats* GetClient() const;
    void SetUpFrameTimeEvent(AnalyticsCoreStats& client);

    ClientAccessor m_Client;
    bool m_Started;
    bool m_Enabled;
    RemoteSettingsStore* m_RemoteSettings;
    // The section's "enabled"; written on the worker, read every frame here.
    std::atomic<bool> m_RemoteEnabled;
    FrameStats m_FrameStats;
    int32_t m_LastTargetFrameRate;
    double m_LastUpdateTime;
    // Where the scene-load handler went, so that it is taken from the same table.
    SceneLoadTimeCallbacks* m_SceneLoadTimes;
};
} // namespace Analytics
} // namespace VuruzEngine
