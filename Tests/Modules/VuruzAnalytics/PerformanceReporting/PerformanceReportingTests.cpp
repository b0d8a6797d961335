/*
 * Runs performance reporting against a client that records events instead of queueing them, with a
 * clock the tests move by hand. Most tests start PerformanceReportingService directly, feed it
 * ticks or scene calls and compare parts of the JSON it sends. The last two go through
 * PerformanceReporting, whose global callbacks start and stop the service with the session and
 * build the startup timeline. Client and clock are static state shared with the code under test,
 * so SetUp renews them for each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReporting.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

using namespace VuruzEngine::Analytics;

namespace
{
// A client that keeps the record of every event it is handed, with how it was asked to queue it.
class RecordingAnalytics : public VuruzAnalytics
{
public:
    struct Sent
    {
        std::string type;
        std::string line;
        bool force;
        bool skipLimits;
    };

    // Replaces the base queueing entirely: the event is serialized at once and reported as
    // accepted. No limit is applied here, and the two flags are merely recorded for the tests to
    // check.
    bool QueueEvent(VuruzEngine::Analytics::BaseAnalyticsEvent& event, const char* prefix, uint32_t version,
                    bool force, bool skipLimits) override
    {
        core::string line;
        const core::string type = VuruzEngine::Analytics::SerializeAnalyticsEvent(event, line, version, prefix);
        sent.push_back({type.c_str(), line.c_str(), force, skipLimits});
        return true;
    }
    // Matches the full type with prefix and version, such as perf.startupTime.v1. The result holds
    // copies, so events sent later do not disturb it.
    std::vector<Sent> OfType(const char* type) const
    {
        std::vector<Sent> found;
        for (const Sent& record : sent)
            if (record.type == type)
                found.push_back(record);
        return found;
    }

    std::vector<Sent> sent;
};

// Connect settings with performance reporting on, a start-up clock the test moves and the recording
// client that the code under test reaches through Client().
class PerformanceReportingTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        SetTimeSinceStartupFunction(&Clock);
        s_Seconds = 10.0;
        // Restarted after the test clock is installed and set to 10 s, so that a time it reads
        // here comes from that clock.
        AnalyticsClock::Restart();
        SetTargetFrameRateRaw(-1);
        m_Settings = PublishTestConnectSettings();
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->m_Enabled = true;
        m_Settings->m_PerformanceReportingSettings.m_Enabled = true;
        s_Client = new RecordingAnalytics();
    }
    void TearDown() override
    {
        // The client goes first, while the settings and the test clock are still in place. It is
        // null if SetUp stopped at its assertion, which delete accepts.
        delete s_Client;
        s_Client = nullptr;
        WithdrawTestConnectSettings(m_Settings);
        SetTargetFrameRateRaw(-1);
        SetTimeSinceStartupFunction(nullptr);
        WebRequestTest::TearDown();
    }

    // These are handed over by address as plain functions without a fixture object, which is why
    // the client and the seconds have to be static members.
    static AnalyticsCoreStats* Client() { return s_Client; }
    static RecordingAnalytics& Recorded() { return *s_Client; }
    static double Clock() { return s_Seconds; }
    static void Advance(double seconds) { s_Seconds += seconds; }
    // As a configuration response applied on the worker.
    static void Apply(const char* response)
    {
        s_Client->GetRemoteSettings().Ingest(core::string_ref(response), true, true, 200);
    }

    static inline double s_Seconds = 10.0;
    static inline RecordingAnalytics* s_Client = nullptr;
    VuruzConnectSettings* m_Settings = nullptr;
};

bool Has(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

TEST_F(PerformanceReportingTest, AStartSetsUpTheFrameTimeEventWhichReportsEveryPeriod)
{
    PerformanceReportingService service(&Client);
    service.Start();
    ASSERT_TRUE(service.IsActive());
    EXPECT_TRUE(Recorded().IsStatisticOn("performance"));
    ContinuousEvent::Manager& manager = Recorded().GetContinuousEvents();
    ASSERT_NE(nullptr, manager.FindEventData(PerformanceReportingService::kFrameTimeEventName));
    // No time manager here: every frame samples 0 ms, which the histogram files under its lowest edge.
    for (int second = 0; second < 299; ++second)
        manager.Update(1.0f);
    // 299 s of updates are still short of the 300 s period, so nothing may have been sent yet.
    EXPECT_TRUE(Recorded().OfType("perf.frame_delta_time_ms.v1").empty());
    // This update completes the period: 300 samples over 300 x 1000 ms make one record.
    manager.Update(1.0f);
    const std::vector<RecordingAnalytics::Sent> sent = Recorded().OfType("perf.frame_delta_time_ms.v1");
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(Has(sent[0].line, "\"count\":300,\"elapsed_time_ms\":300000,")) << sent[0].line;
    EXPECT_TRUE(Has(sent[0].line, "\"histogram\":{\"0\":300}")) << sent[0].line;
    // A second start keeps the collector and reconfigures the same event.
    service.Stop();
    service.Start();
    EXPECT_TRUE(service.IsStarted());
}

TEST_F(PerformanceReportingTest, TicksOnTheClockFeedTheSceneEventAndItsSendResetsThem)
{
    PerformanceReportingService service(&Client);
    service.Start();
    // The first interval runs from the start of the service, so two ticks give two frames of 250
    // ms and 750 ms.
    Advance(0.25);
    service.Tick();
    Advance(0.75);
    service.Tick();
    service.SendSceneUnloaded(12345);
    std::vector<RecordingAnalytics::Sent> sent = Recorded().OfType("perf.renderingInfo.v3");
    ASSERT_EQ(1u, sent.size());
    EXPECT_FALSE(sent[0].force);
    EXPECT_FALSE(sent[0].skipLimits);
    // The mean is 1000 / 2 = 500 ms. The variance divides by n - 1: (0.25² + 0.25²) / 1 = 0.125
    // s², written times 1000 as 125. The unset target rate of -1 appears as 0.
    EXPECT_TRUE(Has(sent[0].line, "{\"ctx_name\":\"unload_scene\",\"ctx_scene\":\"null\",\"target_frame_rate\":0,"
                                  "\"total_frames\":2,\"total_long_frames\":0,\"frames_since_reset\":2,"
                                  "\"long_frames_since_reset\":0,\"time_since_reset_dtms\":1000,\"mean_dtms\":500,"
                                  "\"min_dtms\":250,\"max_dtms\":750,\"variance_dtms\":125,"))
        << sent[0].line;
    // Sending clears the figures since the last reset but leaves the running total of frames.
    EXPECT_EQ(0, service.GetFrameStats().GetFramesSinceReset());
    EXPECT_EQ(2, service.GetFrameStats().GetTotalFrames());
}

TEST_F(PerformanceReportingTest, ATargetRateChangeReportsTheFramesSoFarBeforeTheSceneEvent)
{
    PerformanceReportingService service(&Client);
    service.Start();
    Advance(0.05);
    service.Tick();
    // No call announces the new rate; the next send notices it and first reports the frames that
    // ran under the old one.
    SetTargetFrameRateRaw(30);
    service.SendScenesMerged(nullptr, nullptr);
    const std::vector<RecordingAnalytics::Sent> sent = Recorded().OfType("perf.renderingInfo.v3");
    ASSERT_EQ(2u, sent.size());
    // The previous rate is written raw as -1, unlike target_frame_rate, where an unset rate is
    // written as 0.
    EXPECT_TRUE(Has(sent[0].line, "{\"ctx_name\":\"changed_target_frame_rate\",\"ctx_prev_frame_rate\":-1,"
                                  "\"target_frame_rate\":30,\"total_frames\":1,\"total_long_frames\":0,"
                                  "\"frames_since_reset\":1,"))
        << sent[0].line;
    // The report before it has already reset the period, so this event has 0 frames since the
    // reset while the total stays 1.
    EXPECT_TRUE(Has(sent[1].line, "{\"ctx_name\":\"merge_scenes\",\"ctx_scene1\":\"null\",\"ctx_scene2\":\"null\","
                                  "\"target_frame_rate\":30,\"total_frames\":1,\"total_long_frames\":0,"
                                  "\"frames_since_reset\":0,"))
        << sent[1].line;
}

TEST_F(PerformanceReportingTest, TheRemoteSectionSwitchesCountingAndSendingOff)
{
    PerformanceReportingService service(&Client);
    service.Start();
    ASSERT_TRUE(service.IsActive());
    // A section without the member keeps the switch.
    Apply(R"({"performance":{}})");
    EXPECT_TRUE(service.IsActive());
    // Switching off remotely is not a stop: the service stays started but inactive, and from then
    // on a tick counts no frame and a scene call sends nothing.
    Apply(R"({"performance":{"enabled":false}})");
    EXPECT_TRUE(service.IsStarted());
    EXPECT_FALSE(service.IsActive());
    Advance(0.5);
    service.Tick();
    service.SendSceneLoaded(1, 0);
    EXPECT_EQ(0, service.GetFrameStats().GetTotalFrames());
    EXPECT_TRUE(Recorded().sent.empty());
    // Off remotely, a new start neither starts nor keeps the service name registered.
    service.Stop();
    service.Start();
    EXPECT_FALSE(service.IsStarted());
    EXPECT_FALSE(Recorded().IsStatisticOn("performance"));
}

TEST_F(PerformanceReportingTest, TheConnectSettingsDecideWhetherItStarts)
{
    struct Case
    {
        bool analytics;
        bool performance;
        bool starts;
    };
    // Either switch is enough to start the service. The cases share one client, and the case with
    // both off comes first, before a service has registered its name there.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases)
    {
        m_Settings->m_VuruzAnalyticsSettings.m_Enabled = c.analytics;
        m_Settings->m_PerformanceReportingSettings.m_Enabled = c.performance;
        PerformanceReportingService service(&Client);
        service.Start();
        EXPECT_EQ(c.starts, service.IsStarted()) << c.analytics << c.performance;
        EXPECT_EQ(c.starts, Recorded().IsStatisticOn("performance")) << c.analytics << c.performance;
    }
}

TEST_F(PerformanceReportingTest, SceneLoadTimesGoOutInMicrosecondsForScenesWithABuildIndex)
{
    PerformanceReportingService service(&Client);
    service.Start();
    // A build index of -1 sends nothing, so the single record below has to come from the second
    // call.
    service.SendSceneLoadTime(-1, 1.0, 1.0, 1.0, 3.0, "Loose");
    // Times are passed in milliseconds and written in microseconds: 100.0 becomes 100000 and 250.0
    // becomes 250000.
    service.SendSceneLoadTime(2, 100.0, 20.0, 0.0, 250.0, "Level2");
    const std::vector<RecordingAnalytics::Sent> sent = Recorded().OfType("perf.sceneLoadingTime.v1");
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(Has(sent[0].line, "\"scene_name\":\"Level2\",\"scene_index\":2,\"background_time\":100000,"
                                  "\"integrate_time\":20000,\"ts_integrate_time\":0,\"total_time\":250000"))
        << sent[0].line;
}

// Raises the session callback that PerformanceReporting listens to once registered; the state is
// the one argument that varies.
void Notify(uint32_t state)
{
    GetGlobalCallbacks().analyticsSessionEvent.Invoke(static_cast<int32_t>(state), 77, 0, 1, 0);
}

TEST_F(PerformanceReportingTest, TheSessionStartsAndStopsTheServiceAndTheFirstSceneEndsTheStartupTimeline)
{
    PerformanceReporting reporting(&Client);
    reporting.RegisterCallbacks();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The clock starts at 10 s, so the graphics callback comes at 11.5 s and the first scene
    // callback at 13 s, written as 11500000 and 13000000 microseconds.
    Advance(1.5);
    callbacks.beforeGraphicsDeviceCreated.Invoke();
    Advance(1.5);
    callbacks.beforeFirstSceneLoad.Invoke();
    // The session has to start before the first scene is done, since a timeline that ends without
    // a started service is not sent.
    Notify(kAnalyticsSessionStarted);
    ASSERT_TRUE(reporting.GetService().IsStarted());
    // A pause is not a stop: the service keeps running, and the scene callbacks below still send.
    Notify(kAnalyticsSessionPaused);
    EXPECT_TRUE(reporting.GetService().IsStarted());
    // The clock has not moved since the first scene callback, so scene_done equals first_scene.
    // This call sends both the timeline and a scene event.
    callbacks.afterSceneAwake.Invoke(-1, nullptr, 2);
    // An additive load afterwards is a scene event, not a second timeline.
    callbacks.afterSceneAwake.Invoke(-1, nullptr, 1);
    const std::vector<RecordingAnalytics::Sent> startup = Recorded().OfType("perf.startupTime.v1");
    ASSERT_EQ(1u, startup.size());
    EXPECT_TRUE(Has(startup[0].line, "\"gfx_before_init\":11500000,\"first_scene\":13000000,\"scene_done\":13000000}"))
        << startup[0].line;
    const std::vector<RecordingAnalytics::Sent> scenes = Recorded().OfType("perf.renderingInfo.v3");
    ASSERT_EQ(2u, scenes.size());
    EXPECT_TRUE(Has(scenes[0].line, "\"ctx_mode\":\"scene_load_first_scene\"")) << scenes[0].line;
    EXPECT_TRUE(Has(scenes[1].line, "\"ctx_mode\":\"scene_load_additive\"")) << scenes[1].line;
    Notify(kAnalyticsSessionStopped);
    EXPECT_FALSE(reporting.GetService().IsStarted());
    // The callbacks are global and outlive the reporting object, so they are withdrawn before it
    // goes out of scope.
    reporting.UnregisterCallbacks();
    callbacks.afterSceneAwake.Invoke(-1, nullptr, 0);
    EXPECT_EQ(2u, Recorded().OfType("perf.renderingInfo.v3").size());
}

TEST_F(PerformanceReportingTest, AStartupTimelineEndedBeforeTheSessionIsNeverSent)
{
    PerformanceReporting reporting(&Client);
    reporting.RegisterCallbacks();
    GetGlobalCallbacks().afterSceneAwake.Invoke(-1, nullptr, 2);
    // The flag means that the timeline is finished, not that a record went out: the service was
    // not started, so nothing was queued.
    EXPECT_TRUE(reporting.IsStartupEventSent());
    Notify(kAnalyticsSessionStarted);
    // Neither the late session start nor another scene load brings the finished timeline back.
    GetGlobalCallbacks().afterSceneAwake.Invoke(-1, nullptr, 0);
    EXPECT_TRUE(Recorded().OfType("perf.startupTime.v1").empty());
    reporting.UnregisterCallbacks();
}
} // namespace
