/*
 * Gathers frame statistics and scene activity and queues them as analytics events while the
 * service is active. Start subscribes to scene load times and to the remote settings section and
 * sets up a frame time histogram; Stop takes the subscriptions back. Tick adds each frame to
 * m_FrameStats, and every rendering event sent through SendPerfEvent carries the statistics
 * gathered since the previous one and then resets them. Scene load times and other events go
 * straight to QueuePerfEvent. IsActive is checked again at each stage because the switches can
 * change while the service runs.
 */
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReportingService.h"
#include <string>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/CoreStats/PerformanceReportingSwitch.h"
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Public/EventDataConfig.h"
#include "Modules/VuruzAnalytics/Public/Events/RenderingInfoEvent2.h"
#include "Modules/VuruzAnalytics/Public/Events/SceneLoadTimeEvent.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
const char* const kPerfPrefix = "perf";
const uint32_t kRenderingInfoVersion = 3;
const uint32_t kTimingVersion = 1;
const float kFrameTimePeriodSeconds = 300.0f;

// Indexed by the load mode number, so the order matters: mode 1 is reported as
// scene_load_additive.
const char* const kLoadModeNames[] = {"scene_load",        "scene_load_additive",        "scene_load_first_scene",
                                      "scene_open_editor", "scene_open_editor_playmode", "scene_open_additive_editor"};

AnalyticsCoreStats* ModuleClient()
{
    return GetVuruzAnalytics();
}

core::string SceneName(const RuntimeScene* scene)
{
    // A missing scene is reported by the text null, so the event still has a value under its key.
    return scene != nullptr ? scene->GetName() : core::string("null");
}

core::string SceneNameByHandle(int32_t handle)
{
    RuntimeSceneManager* manager = GetSceneManagerPtr();
    return SceneName(manager != nullptr ? manager->GetSceneByHandle(handle) : nullptr);
}

uint64_t Microseconds(double milliseconds)
{
    // Milliseconds to whole microseconds: 2.5 gives 2500. Negative input becomes 0 before the
    // conversion to unsigned, which would be undefined for it.
    return milliseconds > 0.0 ? static_cast<uint64_t>(milliseconds * 1000.0) : 0;
}

} // namespace

const char* const PerformanceReportingService::kSectionName = "performance";
const char* const PerformanceReportingService::kCollectorName = "col_frame_delta_time_ms";
const char* const PerformanceReportingService::kFrameTimeEventName = "perf.frame_delta_time_ms.v1";

// The client is stored as an accessor and not as a pointer, so it is looked up at each use and may
// appear or vanish during the service's life. Both switches start on, which means that reporting
// runs until a setting turns it off.
PerformanceReportingService::PerformanceReportingService(ClientAccessor client)
    : m_Client(client != nullptr ? client : &ModuleClient), m_Started(false), m_Enabled(true),
      m_RemoteSettings(nullptr), m_RemoteEnabled(true), m_LastTargetFrameRate(GetPlayerTargetFrameRate()),
      m_LastUpdateTime(0.0), m_SceneLoadTimes(nullptr)
{
}

PerformanceReportingService::~PerformanceReportingService()
{
    Stop();
}

AnalyticsCoreStats* PerformanceReportingService::GetClient() const
{
    return m_Client();
}

bool PerformanceReportingService::IsActive() const
{
    // All four must hold: the local switch, a successful Start, the global switch and the remote
    // one.
    return m_Enabled && m_Started && IsPerformanceReportingEnabled() && IsRemoteEnabled();
}

void PerformanceReportingService::UpdateServiceRegistration()
{
    AnalyticsCoreStats* client = GetClient();
    // Leaves m_Started out on purpose of the condition: the section is announced by its switches
    // alone, so this also gives the right answer before Start, for instance ahead of the graphics
    // device.
    if (client != nullptr)
        client->SetStatistic(kSectionName, m_Enabled && IsPerformanceReportingEnabled() && IsRemoteEnabled());
}

void PerformanceReportingService::Start()
{
    if (m_Started)
        return;
    // Runs before the switches are tested, so the client is also told when they keep the service
    // from starting.
    UpdateServiceRegistration();
    if (!m_Enabled || !IsPerformanceReportingEnabled() || !IsRemoteEnabled())
        return;
    m_Started = true;
    RuntimeSceneManager* scenes = GetSceneManagerPtr();
    // The table is remembered only if registering succeeded, so a non-null m_SceneLoadTimes means
    // that there is an entry for Stop to remove.
    if (scenes != nullptr && m_SceneLoadTimes == nullptr &&
        scenes->GetSceneLoadTimeCallbacks().Register(&OnSceneLoadTime, this))
        m_SceneLoadTimes = &scenes->GetSceneLoadTimeCallbacks();
    AnalyticsCoreStats* client = GetClient();
    if (client != nullptr && m_RemoteSettings == nullptr)
    {
        m_RemoteSettings = &client->GetRemoteSettings();
        // The reference keeps the settings store alive until Stop has unregistered from it, even
        // if the client goes first.
        m_RemoteSettings->AddRef();
        m_RemoteSettings->GetSectionList(kSectionName).Register(&OnPerformanceSection, this);
    }
    // Without this the first frame would be measured from the previous run, or from zero, and
    // count all the time in between.
    m_LastUpdateTime = GetTimeSinceStartup();
    if (client != nullptr)
        SetUpFrameTimeEvent(*client);
}

void PerformanceReportingService::SetUpFrameTimeEvent(AnalyticsCoreStats& client)
{
    ContinuousEvent::Manager& manager = client.GetContinuousEvents();
    // The collector goes in under its name before the event that refers to it by that name is
    // configured.
    manager.RegisterCollector(kCollectorName, &CollectFrameDeltaTimeMs);
    EventDataConfig config;
    config.m_CollectorName = kCollectorName;
    config.m_Interval = 0.0f;
    config.m_Period = kFrameTimePeriodSeconds;
    config.m_Custom = false;
    manager.ConfigureEvent(kFrameTimeEventName, true, config);
    // Frame periods of 1, 4, 7, 15, 30, 45, 60, 90 and 120 frames per second, in whole milliseconds.
    const uint64_t framesPerSecond[] = {1, 4, 7, 15, 30, 45, 60, 90, 120};
    uint64_t thresholds[9];
    // Integer division drops the fraction, giving 1000, 250, 142, 66, 33, 22, 16, 11 and 8. The
    // count passed below must match the array.
    for (size_t i = 0; i < 9; ++i)
        thresholds[i] = 1000 / framesPerSecond[i];
    manager.SetEventHistogramThresholds(kFrameTimeEventName, 9, thresholds);
}

void PerformanceReportingService::Stop()
{
    // Makes repeated calls harmless: the session end, the unregistering and the destructor may
    // each call this.
    if (!m_Started)
        return;
    m_Started = false;
    // The scene manager may have gone first at shutdown; a table that is gone holds nothing of ours.
    RuntimeSceneManager* scenes = GetSceneManagerPtr();
    if (m_SceneLoadTimes != nullptr && scenes != nullptr && &scenes->GetSceneLoadTimeCallbacks() == m_SceneLoadTimes)
        m_SceneLoadTimes->Unregister(&OnSceneLoadTime, this);
    m_SceneLoadTimes = nullptr;
    if (m_RemoteSettings != nullptr)
    {
        // Unregistering needs the store, so the reference is given up last.
        m_RemoteSettings->GetSectionList(kSectionName).Unregister(&OnPerformanceSection, this);
        m_RemoteSettings->Release();
        m_RemoteSettings = nullptr;
    }
}

void PerformanceReportingService::Tick()
{
    if (!IsActive())
        return;
    // Checked before this frame is added: a change sends and resets the statistics so far, and the
    // current frame then counts towards the new rate.
    CheckTargetFrameRate();
    const double now = GetTimeSinceStartup();
    uint32_t drawCalls = 0;
    uint32_t batches = 0;
    if (IsGfxDevice())
    {
        const GfxDeviceStats::DrawCounters& draws = GetGfxDevice().GetFrameStats().draws;
        // Negative counters are taken as 0, because the cast would turn them into huge unsigned
        // values. Without a graphics device both counts stay 0 and the frame time is still
        // recorded.
        drawCalls = draws.drawCalls > 0 ? static_cast<uint32_t>(draws.drawCalls) : 0;
        batches = draws.batches > 0 ? static_cast<uint32_t>(draws.batches) : 0;
    }
    // The difference is taken in double and only then narrowed, which keeps short frames accurate
    // after a long run.
    m_FrameStats.AddFrame(static_cast<float>(now - m_LastUpdateTime), drawCalls, batches, GetPlayerTargetFrameRate());
    m_LastUpdateTime = now;
}

void PerformanceReportingService::CheckTargetFrameRate()
{
    const int32_t current = GetPlayerTargetFrameRate();
    if (current == m_LastTargetFrameRate)
        return;
    const int32_t previous = m_LastTargetFrameRate;
    // Must be stored before the event is sent. SendPerfEvent calls this method again, and with the
    // old value still in place the two would call each other without end. For a change from 30 to
    // 60 the event carries 30 as the previous rate, and the nested check sees 60 twice and
    // returns.
    m_LastTargetFrameRate = current;
    RenderingInfoEvent2 event;
    event.GetParamWriter().Transfer(core::string("changed_target_frame_rate"), "ctx_name");
    event.GetParamWriter().Transfer(previous, "ctx_prev_frame_rate");
    SendPerfEvent(event);
}

void PerformanceReportingService::SendPerfEvent(RenderingInfoEvent2& event)
{
    if (!IsActive())
        return;
    // A change sends its own event first, with the statistics so far.
    CheckTargetFrameRate();
    // The caller has already written its context values, and the statistics are added to the same
    // event. The reset makes the next event start from an empty set, so no frame is reported
    // twice.
    m_FrameStats.Write(event.GetParamWriter(), GetPlayerTargetFrameRate());
    m_FrameStats.Reset();
    QueuePerfEvent(event, kRenderingInfoVersion);
}

bool PerformanceReportingService::QueuePerfEvent(BaseAnalyticsEvent& event, uint32_t version)
{
    AnalyticsCoreStats* client = GetClient();
    // False means that nothing was queued, either for want of a client or because the service is
    // not active; otherwise the client's own answer is returned.
    if (client == nullptr || !IsActive())
        return false;
    return client->QueueEvent(event, kPerfPrefix, version, false, false);
}

void PerformanceReportingService::SendSceneEvent(const char* context, const char* firstKey, const core::string& first,
                                                 const char* secondKey, const core::string& second)
{
    if (!IsActive())
        return;
    RenderingInfoEvent2 event;
    event.GetParamWriter().Transfer(core::string(context), "ctx_name");
    event.GetParamWriter().Transfer(first, firstKey);
    // A null second key marks an event about a single scene, and the second value is then ignored.
    if (secondKey != nullptr)
        event.GetParamWriter().Transfer(second, secondKey);
    SendPerfEvent(event);
}

void PerformanceReportingService::SendSceneUnloaded(int32_t sceneHandle)
{
    // SendSceneEvent tests this as well, but its arguments are built before the call, so the check
    // here spares the scene lookup and the string copies.
    if (IsActive())
        SendSceneEvent("unload_scene", "ctx_scene", SceneNameByHandle(sceneHandle), nullptr, core::string());
}

void PerformanceReportingService::SendActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next)
{
    if (IsActive())
        SendSceneEvent("change_active_scene", "ctx_prev_scene", SceneName(previous), "ctx_new_scene", SceneName(next));
}

void PerformanceReportingService::SendScenesMerged(RuntimeScene* first, RuntimeScene* second)
{
    if (IsActive())
        SendSceneEvent("merge_scenes", "ctx_scene1", SceneName(first), "ctx_scene2", SceneName(second));
}

void PerformanceReportingService::SendSceneLoaded(int32_t sceneHandle, int32_t loadMode)
{
    if (!IsActive())
        return;
    // A mode outside the table would read past it; its number is all there is to say.
    const bool known = loadMode >= 0 && loadMode < static_cast<int32_t>(sizeof(kLoadModeNames) / sizeof(kLoadModeNames[0]));
    // Mode 0 gives scene_load, while a mode of 9 is sent as the text 9.
    const core::string mode = known ? core::string(kLoadModeNames[loadMode]) : core::string(std::to_string(loadMode).c_str());
    SendSceneEvent("scene_loaded_after_awake", "ctx_scene", SceneNameByHandle(sceneHandle), "ctx_mode", mode);
}

void PerformanceReportingService::OnPerformanceSection(void* service, const char* sectionName, JSONRead& reader, bool,
                                                       bool present)
{
    // An absent section changes nothing, and the last known switch stays in force.
    if (!present)
        return;
    PerformanceReportingService* self = static_cast<PerformanceReportingService*>(service);
    const JSONRead::OpenRead open = reader.BeginTransfer(sectionName, "ConfigValue", 0, false);
    // A section that is not an object is skipped in the same way.
    if (open.found && reader.GetCurrentNode()->IsObject())
    {
        // A missing member leaves the switch as it was.
        bool enabled = self->IsRemoteEnabled();
        reader.Transfer(enabled, "enabled");
        // Only the switch changes here. The service stays started and subscribed, so a later
        // section that enables it resumes reporting without a new Start.
        self->m_RemoteEnabled.store(enabled, std::memory_order_release);
    }
    // Closes the transfer opened above, whether or not the section was found, so that the reader
    // returns to where it was.
    reader.EndTransfer(open);
}

void PerformanceReportingService::OnSceneLoadTime(void* service, int32_t buildIndex, double performMs,
                                                  double integrateMainThreadMs, double integrateTimeSlicedMs,
                                                  double totalMs, const char* sceneName)
{
    // The callback table knows only plain functions, so the object comes back as the user pointer
    // given at registration.
    static_cast<PerformanceReportingService*>(service)->SendSceneLoadTime(
        buildIndex, performMs, integrateMainThreadMs, integrateTimeSlicedMs, totalMs, sceneName);
}

void PerformanceReportingService::SendSceneLoadTime(int32_t buildIndex, double performMs, double integrateMainThreadMs,
                                                    double integrateTimeSlicedMs, double totalMs, const char* sceneName)
{
    // Scenes with a negative build index are not reported.
    if (!IsActive() || buildIndex < 0)
        return;
    SceneLoadTimeEvent event;
    // A null name is replaced by an empty one, since a string cannot be built from a null pointer.
    event.sceneName = sceneName != nullptr ? sceneName : "";
    event.sceneIndex = buildIndex;
    // The callback reports milliseconds and the event takes microseconds, so a total of 12.5 is
    // sent as 12500.
    event.backgroundTime = Microseconds(performMs);
    event.integrateTime = Microseconds(integrateMainThreadMs);
    event.timeSlicedIntegrateTime = Microseconds(integrateTimeSlicedMs);
    event.totalTime = Microseconds(totalMs);
    QueuePerfEvent(event, kTimingVersion);
}

uint64_t PerformanceReportingService::CollectFrameDeltaTimeMs()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return 0;
    const float milliseconds = time->GetDeltaTime() * 1000.0f;
    // The fraction is cut off, as it is for the histogram thresholds: a delta of 0.0167 seconds
    // gives 16. A frame shorter than a millisecond gives 0, the same value as a missing time
    // manager.
    return milliseconds > 0.0f ? static_cast<uint64_t>(milliseconds) : 0;
}
} // namespace Analytics
} // namespace VuruzEngine
