#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReportingService.h"
#include "Modules/VuruzAnalytics/Public/Events/StartupTimeEvent.h"

class AwakeFromLoadQueue;
class RuntimeScene;

namespace VuruzEngine
{
namespace Analytics
{
// The performance-reporting module's one object: the engine notifications it listens to, the
// start-up milestones and the service that sends what they measure. Main thread only.
class PerformanceReporting
{
public:
    explicit PerformanceReporting(PerformanceReportingService::ClientAccessor client = nullptr);
    ~PerformanceReporting();
    PerformanceReporting(const PerformanceReporting&) = delete;
    PerformanceReporting& operator=(const PerformanceReporting&) = delete;

    // Once; unregistering also clears the loop step and stops the service.
    void RegisterCallbacks();
    void UnregisterCallbacks();

    PerformanceReportingService& GetService() { return m_Service; }
    uint64_t GetStartupTime(StartupTimeEvent::Milestone milestone) const { return m_StartupTimes[milestone]; }
    bool IsStartupEventSent() const { return m_StartupEventSent; }

    // The first completed scene load ends the start-up timeline; it is sent when the service is active.
    void CompleteStartup();

private:
    template <int milestone> static void RecordMilestone(void* reporting);
    static void OnSplashScreenState(void* reporting, int32_t state);
    static void OnBeforeSceneAwake(void* reporting, int32_t scene, AwakeFromLoadQueue* queue, int32_t loadMode);
    static void OnAfterSceneAwake(void* reporting, int32_t scene, AwakeFromLoadQueue* queue, int32_t loadMode);
    static void OnBeforeGraphicsDevice(void* reporting);
    static void OnSessionState(void* reporting, int32_t state, uint64_t sessionId, uint64_t elapsed, uint64_t count,
                               int32_t reason);
    static void OnSceneUnloaded(void* reporting, int32_t scene);
    static void OnActiveSceneChanged(void* reporting, RuntimeScene* previous, RuntimeScene* next);
    static void OnScenesMerged(void* reporting, RuntimeScene* first, RuntimeScene* second);
    static void OnSceneLoaded(void* reporting, int32_t scene, AwakeFromLoadQueue* queue, int32_t loadMode);
    static void RunTick();

    void Mark(StartupTimeEvent::Milestone milestone);
    void BindCallbacks(bool on);

    bool m_CallbacksRegistered;
    bool m_StartupEventSent;
    PerformanceReportingService m_Service;
    uint64_t m_StartupTimes[StartupTimeEvent::kMilestoneCount];
};
} // namespace Analytics
} // namespace VuruzEngine
