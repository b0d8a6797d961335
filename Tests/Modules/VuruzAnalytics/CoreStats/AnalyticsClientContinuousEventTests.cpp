/*
 * Runs the module's own client from session start to shutdown and checks which sampling windows
 * end up in the archive on disk. SetUp brings the client to the running state; after that Step
 * moves the clock and runs one loop step, and Notify raises session notices. QuitAndCollect
 * destroys the client and reads back the metric's lines, which Windows shortens to sample count
 * and elapsed time. The clock and the documents path are file-wide because the hooks that read
 * them are plain functions.
 */
#include <atomic>
#include <regex>
#include <set>
#include <string>
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
// Atomic, so another thread may read the time while the test moves it.
std::atomic<double> s_Seconds{100.0};
double TestClock()
{
    return s_Seconds.load();
}
uint64_t Seven()
{
    return 7;
}

std::string s_Documents;
core::string Documents()
{
    return s_Documents.c_str();
}
core::string Caches()
{
    return (s_Documents + "/../Caches").c_str();
}

// The module's client with a configuration that samples one collector every update and reports
// each second, driven by hand through its loop step on a clock the test moves; the events address
// answers nobody, so what the session queued stays in the archive.
class AnalyticsClientContinuousEventTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        SetTimeSinceStartupFunction(&TestClock);
        // The value outlives a test, so it goes back to 100 before the analytics clock restarts on
        // it.
        s_Seconds = 100.0;
        AnalyticsClock::Restart();
        m_Root = NewTemporaryFolder("continuous");
        ASSERT_FALSE(m_Root.empty());
        s_Documents = m_Root + "/Documents";
        ShellPathFunctions functions = {};
        functions.documentsPath = &Documents;
        functions.cachesPath = &Caches;
        m_Previous = SetShellPathFunctions(functions);
        m_Settings = PublishTestConnectSettings();
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->m_Enabled = true;
        m_Settings->m_VuruzAnalyticsSettings.m_Enabled = true;
        m_Settings->m_VuruzAnalyticsSettings.m_InitializeOnStartup = true;
        m_Settings->m_ConfigUrl = m_Server.URL("/config").c_str();
        {
            // The server lives just long enough to give an address; once the block ends nothing
            // listens there, and uploads fail.
            LoopbackWebServer gone([](const LoopbackRequest&) { return std::string(); });
            m_Settings->m_EventUrl = gone.URL("/events").c_str();
        }
        CreateVuruzAnalytics();
        // The collector has to be known before the session start fetches the configuration naming
        // it, because a configuration for an unknown collector is merely parked.
        GetVuruzAnalytics()->GetContinuousEvents().RegisterCollector("col_seven", &Seven);
        Notify(kAnalyticsSessionStarted, 3001, kSessionReasonSceneLoaded);
        ASSERT_TRUE(RunMainThreadUntil(
            [] { return GetVuruzAnalytics()->GetState() == BaseVuruzAnalytics::kStateRunning; }));
    }
    void TearDown() override
    {
        // The client goes first, while the settings, paths and clock it was started with are still
        // in place. A test that called QuitAndCollect has destroyed it already, so this call must
        // also work without a client.
        DestroyVuruzAnalytics();
        WithdrawTestConnectSettings(m_Settings);
        SetShellPathFunctions(m_Previous);
        SetTimeSinceStartupFunction(nullptr);
        WebRequestTest::TearDown();
    }

    static void Notify(uint32_t state, uint64_t sessionId, int32_t reason)
    {
        GetGlobalCallbacks().analyticsSessionEvent.Invoke(static_cast<int32_t>(state), sessionId, 0, 1, reason);
    }
    static void Step(double seconds)
    {
        s_Seconds = s_Seconds.load() + seconds;
        GetVuruzAnalytics()->UpdateStep();
    }

    // Ends the run; the lines of the metric's events in the archive.
    std::string QuitAndCollect()
    {
        // Destroying the client sends the window still open, so the archive is read afterwards.
        DestroyVuruzAnalytics();
        std::string lines;
        FolderContents contents;
        GetFolderContentsAtPath((s_Documents + "/Vuruz/local.00000000000000000000000000000000/Analytics/ArchivedEvents")
                                    .c_str(),
                                0, contents, kFolderContentsAsEnumerated, core::string());
        // A container is a folder holding its event lines in a file named "e"; other entries are
        // skipped.
        for (const core::string& entry : contents)
            if (IsDirectoryCreated(entry))
                lines += ReadFileText(std::string(entry.c_str()) + "/e");
        std::string metric;
        size_t begin = 0;
        // Takes the text line by line; a last line without a line break is not looked at. The 30
        // compared characters are the exact length of the quoted prefix, closing quote included,
        // and have to change with the event name.
        for (size_t end = lines.find('\n'); end != std::string::npos; begin = end + 1, end = lines.find('\n', begin))
            if (lines.compare(begin, 30, "{\"type\":\"perf.metric_seven.v2\"") == 0)
                metric += lines.substr(begin, end - begin + 1);
        return metric;
    }
    // "samples/elapsed ms" of each event; the archive's containers come in no fixed order.
    static std::multiset<std::string> Windows(const std::string& lines)
    {
        std::multiset<std::string> windows;
        // Relies on the count being written directly before the elapsed time.
        const std::regex window("\"count\":([0-9]+),\"elapsed_time_ms\":([0-9]+)");
        for (std::sregex_iterator it(lines.begin(), lines.end(), window), end; it != end; ++it)
            windows.insert((*it)[1].str() + "/" + (*it)[2].str());
        return windows;
    }

    // Gives the same configuration to whatever is requested. It names no interval, and the tests
    // count one sample per step.
    LoopbackWebServer m_Server{[](const LoopbackRequest&) {
        const std::string body =
            R"({"connect":{"events":{"limits":{"perf.metric_seven.v2":{"continuous_event_config":)"
            R"({"collector_name":"col_seven","period":1}}}}}})";
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }};
    std::string m_Root;
    ShellPathFunctions m_Previous = {};
    VuruzConnectSettings* m_Settings = nullptr;
};

TEST_F(AnalyticsClientContinuousEventTest, ThePeriodRunsOnTheLoopStepsTimeAndAPauseSendsWhatIsCollected)
{
    // Three steps reach 1.2 s and close the first window as 3/1200. The 0.2 s beyond the period
    // carries over, so the fourth step's window holds one sample but 0.2 + 0.4 = 0.6 s, sent by
    // the pause as 1/600.
    Step(0.4);
    Step(0.4);
    Step(0.4);
    Step(0.4);
    Notify(kAnalyticsSessionStopped, 3001, kSessionReasonExitPlayMode);
    ASSERT_EQ(BaseVuruzAnalytics::kStatePaused, GetVuruzAnalytics()->GetState());
    const std::string lines = QuitAndCollect();
    EXPECT_EQ((std::multiset<std::string>{"3/1200", "1/600"}), Windows(lines)) << lines;
}

TEST_F(AnalyticsClientContinuousEventTest, AResumeStartsThePeriodAfreshAndThePauseDoesNotCount)
{
    Step(0.8);
    Notify(kAnalyticsSessionStopped, 3001, kSessionReasonExitPlayMode);
    // The clock moves without a loop step, as it does while the client is paused.
    s_Seconds = s_Seconds.load() + 5.0;
    Notify(kAnalyticsSessionResumed, 3001, kSessionReasonResumed);
    ASSERT_EQ(BaseVuruzAnalytics::kStateRunning, GetVuruzAnalytics()->GetState());
    // Had the 0.8 s from before the pause been kept, this step would reach 1.2 s and close a
    // window with one sample.
    Step(0.4);
    Step(0.4);
    // The stop sends the two steps after the resume; the five paused seconds would have closed a period.
    const std::string lines = QuitAndCollect();
    EXPECT_EQ((std::multiset<std::string>{"1/800", "2/800"}), Windows(lines)) << lines;
}
} // namespace
