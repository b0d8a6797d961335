/*
 * Starts and ends the client several times over one documents folder and checks which life cycle
 * events each launch leaves behind. Launch creates the client, raises a session start and waits
 * for the running state; QuitAndCollect destroys it, returns the archived lines and empties the
 * archive. Count and Message then search those lines. What the client remembers between launches
 * lies in the "values" file of the same folder, which one test edits to imitate an earlier version
 * of the application.
 */
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
// The path hooks are plain functions without a context argument, so the folder is kept at file
// scope.
std::string s_LifeCycleDocuments;
core::string LifeCycleDocuments()
{
    return s_LifeCycleDocuments.c_str();
}
core::string LifeCycleCaches()
{
    return (s_LifeCycleDocuments + "/../Caches").c_str();
}

// The module's client driven by session notices raised by hand, with a configuration server and an
// events address nobody answers, so that every event stays in the archive on disk.
class AnalyticsLifeCycleTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        AnalyticsClock::Restart();
        m_Root = NewTemporaryFolder("lifecycle");
        ASSERT_FALSE(m_Root.empty());
        s_LifeCycleDocuments = m_Root + "/Documents";
        // Unlike the path hooks, no client is made here: the tests launch it themselves, some of
        // them more than once on the same folder.
        ShellPathFunctions functions = {};
        functions.documentsPath = &LifeCycleDocuments;
        functions.cachesPath = &LifeCycleCaches;
        m_Previous = SetShellPathFunctions(functions);
        m_Settings = PublishTestConnectSettings();
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->m_Enabled = true;
        m_Settings->m_VuruzAnalyticsSettings.m_Enabled = true;
        m_Settings->m_VuruzAnalyticsSettings.m_InitializeOnStartup = true;
        m_Settings->m_ConfigUrl = m_Server.URL("/config").c_str();
        {
            // Taken from a server that closes at the end of the block, so the address is well
            // formed but uploads to it fail.
            LoopbackWebServer gone([](const LoopbackRequest&) { return std::string(); });
            m_Settings->m_EventUrl = gone.URL("/events").c_str();
        }
    }
    void TearDown() override
    {
        // Comes before the settings are withdrawn, since the client was started with them. It also
        // runs after QuitAndCollect, when no client is left.
        DestroyVuruzAnalytics();
        WithdrawTestConnectSettings(m_Settings);
        SetShellPathFunctions(m_Previous);
        WebRequestTest::TearDown();
    }

    static void Notify(uint32_t state, uint64_t sessionId, int32_t reason)
    {
        GetGlobalCallbacks().analyticsSessionEvent.Invoke(static_cast<int32_t>(state), sessionId, 0, 1, reason);
    }

    // A launch: the client, a session start and the configuration cycle up to the running session.
    void Launch(uint64_t sessionId)
    {
        CreateVuruzAnalytics();
        Notify(kAnalyticsSessionStarted, sessionId, kSessionReasonSceneLoaded);
        // The configuration reply needs main thread jobs to run, hence the pumping wait. A failed
        // assertion leaves Launch but not the calling test.
        ASSERT_TRUE(RunMainThreadUntil([] { return GetVuruzAnalytics()->GetState() == BaseVuruzAnalytics::kStateRunning; }))
            << GetVuruzAnalytics()->GetState();
    }

    std::string AppFolder() const
    {
        return s_LifeCycleDocuments + "/Vuruz/local.00000000000000000000000000000000/Analytics";
    }

    // Ends the launch and returns every event line it left in the archive, which is emptied.
    std::string QuitAndCollect()
    {
        // The client has to be gone before the folder is read, so that its stop event is among the
        // lines.
        DestroyVuruzAnalytics();
        std::string lines;
        FolderContents contents;
        GetFolderContentsAtPath((AppFolder() + "/ArchivedEvents").c_str(), 0, contents, kFolderContentsAsEnumerated,
                                core::string());
        for (const core::string& entry : contents)
            if (IsDirectoryCreated(entry))
                lines += ReadFileText(std::string(entry.c_str()) + "/e");
        // Without this the next launch's counts would include the events of this one. The "values"
        // file beside the archive stays.
        DeletePathIfExists((AppFolder() + "/ArchivedEvents").c_str(), true);
        return lines;
    }

    static size_t Count(const std::string& lines, const std::string& type)
    {
        size_t count = 0;
        // The closing quote is part of the search, so a type that merely begins with the given
        // name does not count.
        for (size_t at = lines.find("\"type\":\"" + type + "\""); at != std::string::npos;
             at = lines.find("\"type\":\"" + type + "\"", at + 1))
            ++count;
        return count;
    }
    static std::string Message(const std::string& lines, const std::string& type)
    {
        std::smatch match;
        // Captures the message object without the brace that closes the line:
        // {"type":"t","msg":{"a":1}} gives {"a":1}. The first matching line wins, and the dots in
        // a type match any character.
        if (std::regex_search(lines, match, std::regex("\\{\"type\":\"" + type + "\",\"msg\":(\\{[^\n]*\\})\\}")))
            return match[1];
        // An empty result stands for no such event, which makes the comparisons in the tests fail.
        return std::string();
    }

    // An empty configuration, so the client runs on its defaults.
    LoopbackWebServer m_Server{[](const LoopbackRequest&) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    }};
    std::string m_Root;
    ShellPathFunctions m_Previous = {};
    VuruzConnectSettings* m_Settings = nullptr;
};

TEST_F(AnalyticsLifeCycleTest, TheFirstLaunchReportsTheInstallAndTheDeviceAndTheNextOnlyItsStart)
{
    Launch(1001);
    const std::string first = QuitAndCollect();
    EXPECT_EQ(1u, Count(first, "analytics.appStart.v1")) << first;
    // With no earlier run in this folder the previous session id is 0.
    EXPECT_TRUE(std::regex_match(Message(first, "analytics.appStart.v1"),
                                 std::regex(R"(\{"previous_sessionid":0,"ts":[0-9]+.*\})")))
        << Message(first, "analytics.appStart.v1");
    const std::string install = Message(first, "analytics.appInstall.v1");
    EXPECT_EQ(0u, install.find("{\"vuruz_ver\":\"10.42.113f1\",\"app_ver\":\"")) << install;
    EXPECT_EQ(1u, Count(first, "analytics.deviceInfo.v1"));
    EXPECT_NE(std::string::npos, Message(first, "analytics.deviceInfo.v1").find("\"device_info_hash\":"));
    EXPECT_EQ(1u, Count(first, "analytics.appStop.v1"));
    // The positions in the collected text show the order of sending: start, install, device.
    EXPECT_LT(first.find("analytics.appStart.v1"), first.find("analytics.appInstall.v1"));
    EXPECT_LT(first.find("analytics.appInstall.v1"), first.find("analytics.deviceInfo.v1"));

    // The same folder is used again, so the client finds the values of the first launch and
    // reports neither an install nor the device.
    Launch(1002);
    const std::string second = QuitAndCollect();
    EXPECT_EQ(1u, Count(second, "analytics.appStart.v1")) << second;
    EXPECT_EQ(0u, Count(second, "analytics.appInstall.v1"));
    EXPECT_EQ(0u, Count(second, "analytics.deviceInfo.v1"));
    EXPECT_EQ(0u, Count(second, "analytics.appUpdate.v1"));

    // An earlier run of another short version of the application, on the same engine: its version
    // and the fingerprint it gave.
    std::string values = ReadFileText(AppFolder() + "/values");
    // The file can be edited here because the client is already destroyed and no longer writes it.
    values = std::regex_replace(values, std::regex("\"app_ver\":\"[^\"]*\""), "\"app_ver\":\"0.9-old\"");
    values = std::regex_replace(values, std::regex("\"app_info_hash\":[0-9]+"), "\"app_info_hash\":12345");
    WriteFileText(AppFolder() + "/values", values);
    Launch(1003);
    const std::string third = QuitAndCollect();
    const std::string update = Message(third, "analytics.appUpdate.v1");
    EXPECT_TRUE(std::regex_match(update, std::regex(R"(\{"app_ver":"[^"]+","ts":.*\})"))) << third;
    // The stored engine version was left as it was, so the update names the application version
    // alone.
    EXPECT_EQ(std::string::npos, update.find("vuruz_ver"));
    // The changed fingerprint has the device reported again, which the second launch did not do.
    EXPECT_EQ(1u, Count(third, "analytics.deviceInfo.v1"));
}

TEST_F(AnalyticsLifeCycleTest, LeavingPlayModePausesAndAQuitShutsDown)
{
    Launch(2001);
    // The reason decides what a stop means: leaving play mode pauses the client, while the
    // player's quit further down stops it for good.
    Notify(kAnalyticsSessionStopped, 2001, kSessionReasonExitPlayMode);
    EXPECT_EQ(BaseVuruzAnalytics::kStatePaused, GetVuruzAnalytics()->GetState());
    Notify(kAnalyticsSessionResumed, 2001, kSessionReasonResumed);
    EXPECT_EQ(BaseVuruzAnalytics::kStateRunning, GetVuruzAnalytics()->GetState());
    Notify(kAnalyticsSessionStopped, 2001, kSessionReasonPlayerQuit);
    EXPECT_EQ(BaseVuruzAnalytics::kStateStopped, GetVuruzAnalytics()->GetState());
    const std::string lines = QuitAndCollect();
    // The launch does not count as a resume, and the final quit adds no second pause.
    EXPECT_EQ(1u, Count(lines, "analytics.appResume.v1")) << lines;
    EXPECT_EQ(1u, Count(lines, "analytics.appPause.v1"));
}
} // namespace
