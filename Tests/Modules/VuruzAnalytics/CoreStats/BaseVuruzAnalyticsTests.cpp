/*
 * Tests the analytics client base class from its first state to uploads, against a configuration
 * and upload server on the loopback address. SmallClient fills in the abstract parts and counts
 * two callbacks; TestBackEnd plays the server with a configurable reply. StartClient writes the
 * addresses into the settings, creates the client, gives it an identity and requests the running
 * state, which fetches the configuration first. The tests then look at three places: the requests
 * the server saw, the client's state, and the files below the documents folder. Time comes from a
 * clock the tests move, while waits pump the main thread's jobs.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <thread>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/CoreStats/BaseVuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

using VuruzEngine::Analytics::BaseAnalyticsEvent;

namespace
{
std::string s_Documents;
core::string Documents()
{
    return s_Documents.c_str();
}
core::string Caches()
{
    return (s_Documents + "/../Caches").c_str();
}

// Moves only when the test says so, so the app-running timer is exact.
std::atomic<double> s_Now{100.0};
double TestClock()
{
    return s_Now.load();
}

// Below the documents folder; the client keeps its stored configuration and the event archive
// here.
const char* const kAppFolder = "/Vuruz/local.00000000000000000000000000000000/Analytics";

// The smallest concrete client: collects always, limits nothing, counts what the tests look at.
class SmallClient : public BaseVuruzAnalytics
{
public:
    using BaseVuruzAnalytics::SetAppRunningTimerOn;
    using BaseVuruzAnalytics::SetInitializeOnStartup;
    using BaseVuruzAnalytics::SetNewSession;

    // Atomic, as the callbacks need not come on the test's thread.
    std::atomic<int> connectSections{0};
    std::atomic<int> appRunning{0};

    // As the concrete client does: the worker is gone before this part of the object is.
    ~SmallClient() override { Shutdown(); }

protected:
    uint64_t GetPreviousSessionId() override { return 0; }
    void SelectDataKind() override { GetDispatcherService().SetKind(1); }
    bool IsCollecting() override { return true; }
    int32_t CheckLimitsAndQueue(VuruzEngine::Analytics::CustomEventData&) override { return 0; }
    void OnConnectSection(const char* sectionName, JSONRead& reader) override
    {
        ++connectSections;
        // Counting alone would swallow the section; the base still has to apply it.
        BaseVuruzAnalytics::OnConnectSection(sectionName, reader);
    }
    // Nothing is sent, so the timer can be watched without adding events to the archive.
    void SendAppRunning() override { ++appRunning; }
};

class HitEvent : public BaseAnalyticsEvent
{
public:
    explicit HitEvent(uint32_t flags) : BaseAnalyticsEvent("hit", flags) {}
    // The own field goes first and the base adds its time fields after it; the upload test matches
    // the message in that order.
    void WriteFields(JSONWrite& writer) override
    {
        core::string value("v");
        writer.Transfer(value, "k");
        BaseAnalyticsEvent::WriteFields(writer);
    }
};

// The connected services as the client relies on them: a configuration object (with an entity tag
// when given) on "/config", a status for every upload on "/events".
struct TestBackEnd
{
    std::string config = "{}";
    std::string etag;
    int uploadStatus = 200;
    // Declared last, so the fields the handler reads exist before the server starts and outlive
    // it. The handler holds this object's address, so the object must not be copied or moved, and
    // a test sets the fields before it starts the client.
    LoopbackWebServer server{[this](const LoopbackRequest& request) {
        if (request.target == "/config")
            return "HTTP/1.1 200 OK\r\n" + (etag.empty() ? std::string() : "ETag: " + etag + "\r\n") +
                   "Content-Length: " + std::to_string(config.size()) + "\r\n\r\n" + config;
        // Whatever is not the configuration counts as an upload and gets the chosen status.
        return "HTTP/1.1 " + std::to_string(uploadStatus) + " Status\r\nContent-Length: 2\r\n\r\nok";
    }};
};

class AnalyticsClientTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        // Installed before the analytics clock restarts, so that it starts on the test's time.
        SetTimeSinceStartupFunction(&TestClock);
        AnalyticsClock::Restart();
        m_Root = NewTemporaryFolder("client");
        ASSERT_FALSE(m_Root.empty());
        s_Documents = m_Root + "/Documents";
        ShellPathFunctions functions = {};
        functions.documentsPath = &Documents;
        functions.cachesPath = &Caches;
        m_Previous = SetShellPathFunctions(functions);
        m_Settings = PublishTestConnectSettings();
        ASSERT_NE(nullptr, m_Settings);
    }
    void TearDown() override
    {
        // The client has to go before the settings it was started with. A back end local to the
        // test is closed by then, so the shutdown runs without a server.
        m_Client.reset();
        WithdrawTestConnectSettings(m_Settings);
        SetShellPathFunctions(m_Previous);
        SetTimeSinceStartupFunction(nullptr);
        WebRequestTest::TearDown();
    }

    static bool RunUntil(const std::function<bool()>& done) { return RunMainThreadUntil(done); }

    // Identity, then a session start, which first runs the configuration cycle.
    void StartClient(const std::string& configUrl, const std::string& eventUrl)
    {
        // The addresses have to be in the settings before the client is made. A failed assertion
        // in here ends this function, not the calling test.
        m_Settings->m_ConfigUrl = configUrl.c_str();
        m_Settings->m_EventUrl = eventUrl.c_str();
        m_Client.reset(new SmallClient);
        ASSERT_TRUE(m_Client->InitializeIdentity());
        ASSERT_EQ(BaseVuruzAnalytics::kStateStarted, m_Client->GetState());
        // Marks the session as new before the running state is requested; a resume without this
        // mark skips the configuration request.
        m_Client->SetNewSession(true);
        ASSERT_TRUE(m_Client->RequestState(BaseVuruzAnalytics::kStateRunning));
        // The state changes once the configuration cycle is over, which needs main thread jobs to
        // run.
        ASSERT_TRUE(RunUntil([&] { return m_Client->GetState() == BaseVuruzAnalytics::kStateRunning; }))
            << "state " << m_Client->GetState();
    }

    std::string AppFolder() const { return s_Documents + kAppFolder; }

    std::vector<std::string> Containers() const
    {
        std::vector<std::string> names;
        FolderContents contents;
        // Lists the archive folder; a container is a folder in it, and plain files are passed
        // over.
        GetFolderContentsAtPath((AppFolder() + "/ArchivedEvents").c_str(), 0, contents, kFolderContentsAsEnumerated,
                                core::string());
        for (const core::string& entry : contents)
            if (IsDirectoryCreated(entry))
                names.push_back(entry.c_str());
        return names;
    }

    std::string m_Root;
    ShellPathFunctions m_Previous;
    VuruzConnectSettings* m_Settings = nullptr;
    std::unique_ptr<SmallClient> m_Client;
};

TEST_F(AnalyticsClientTest, OneConfigRequestThenAnEventArrivesInFraming2AndItsContainerIsGone)
{
    TestBackEnd backEnd;
    StartClient(backEnd.server.URL("/config"), backEnd.server.URL("/events"));
    EXPECT_EQ(200, m_Client->GetLastConfigStatus());

    // Closing the container lets it be uploaded now instead of waiting for more events.
    HitEvent hit(QueuedEventRecord::kCloseContainer | QueuedEventRecord::kSaveAtOnce);
    ASSERT_TRUE(m_Client->SendEvent(hit, false));
    // Waits for the container to vanish as well, since that follows the server's answer and not
    // the request.
    ASSERT_TRUE(RunUntil([&] { return backEnd.server.GetRequests().size() >= 2 && Containers().empty(); }));

    const std::vector<LoopbackRequest> requests = backEnd.server.GetRequests();
    // Exactly two: the configuration is asked for once and the event is not sent twice.
    ASSERT_EQ(2u, requests.size());
    const LoopbackRequest& config = requests[0];
    EXPECT_EQ("POST", config.method);
    EXPECT_EQ("/config", config.target);
    EXPECT_EQ("*/*", Header(config, "Accept"));
    EXPECT_EQ("application/json", Header(config, "Content-Type"));
    EXPECT_TRUE(std::regex_match(config.body, std::regex(R"(\{"common":\{"appid":"local\.0{32}",.*\}\}\n)")))
        << config.body;
    // The client keeps the text it sent, so both must agree to the byte, final line break
    // included.
    EXPECT_EQ(m_Client->GetConfigRequestBody().c_str(), config.body);

    const LoopbackRequest& upload = requests[1];
    EXPECT_EQ("POST", upload.method);
    EXPECT_EQ("/events", upload.target);
    // Two lines, both ended by a line break: the common data first, then the event.
    EXPECT_TRUE(std::regex_match(
        upload.body, std::regex(R"(\{"common":\{"appid":"local\.0{32}",[^\n]*\}\}\n)"
                                R"(\{"type":"analytics\.hit\.v1","msg":\{"k":"v","ts":[0-9]+,"t_since_start":[0-9]+\}\}\n)")))
        << upload.body;
    // Counts the event lines; the common line is not one of them.
    EXPECT_EQ("1", Header(upload, "event_count"));
    EXPECT_EQ(BlockIdOf(upload.body), Header(upload, "data_block_id"));
    // The first attempt already counts as 1.
    EXPECT_EQ("1", Header(upload, "data_retry_count"));
    EXPECT_TRUE(std::regex_match(Header(upload, "request_ts"), std::regex("[0-9]{13}"))) << Header(upload, "request_ts");
}

TEST_F(AnalyticsClientTest, WithoutAServerTheClientRunsOnDefaultsAndKeepsEventsInTheArchive)
{
    std::string configUrl, eventUrl;
    {
        // Closed at the end of the block, which leaves two addresses where nobody answers.
        TestBackEnd closed;
        configUrl = closed.server.URL("/config");
        eventUrl = closed.server.URL("/events");
    }
    StartClient(configUrl, eventUrl);
    EXPECT_TRUE(m_Client->IsConfigReady());
    // No HTTP reply arrived, so there is no status to keep, yet the cycle ends and the client
    // runs.
    EXPECT_EQ(0, m_Client->GetLastConfigStatus());
    EXPECT_TRUE(m_Client->AreEventsEnabled());
    EXPECT_EQ(60u, m_Client->GetAppRunningInterval());
    // ReadFileText gives this text for a file that does not exist: a failed request stores no
    // configuration.
    EXPECT_EQ("<missing>", ReadFileText(AppFolder() + "/config"));

    HitEvent hit(QueuedEventRecord::kSaveAtOnce);
    ASSERT_TRUE(m_Client->SendEvent(hit, false));
    ASSERT_TRUE(RunUntil([&] { return Containers().size() == 1; }));
    const std::string container = Containers()[0];
    EXPECT_TRUE(std::regex_match(container, std::regex(".*/Analytics/ArchivedEvents/[0-9]+\\.[0-9a-f]{8}"))) << container;
    // The container's folder can appear before its event file, so the file gets a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return ReadFileText(container + "/e") != "<missing>"; }));
    EXPECT_NE(std::string::npos, ReadFileText(container + "/e").find("\"type\":\"analytics.hit.v1\""));
}

TEST_F(AnalyticsClientTest, TheCycleMergesTheResponseIntoTheRemoteConfiguration)
{
    struct Case
    {
        const char* what;
        const char* cached; // the "config" an earlier run kept, or null
        std::string response;
        std::string etag;
        // Runs on the started client with the log written since before its start. An assertion
        // that fails in here leaves the check alone, and the next case still runs.
        std::function<void(SmallClient&, const std::string& log)> check;
    };
    const Case cases[] = {
        {"the running timeouts", nullptr, R"({"connect":{"app_running_timeout_in_sec":[30,0,90]}})", "",
         [](SmallClient& client, const std::string&) {
             // The 0 in the response is dropped, which leaves 30 and 90.
             const ConfigValue remote = client.CopyRemoteConfig();
             EXPECT_EQ((std::vector<int32_t>{30, 90}),
                       std::vector<int32_t>(remote.m_AppRunningTimeoutInSec.begin(), remote.m_AppRunningTimeoutInSec.end()));
             EXPECT_EQ(30u, client.GetAppRunningInterval());
             client.SetAppRunningTimerOn(true);
             // This update comes before the clock moves, so the timer counts from now: 29 s later
             // nothing has fired, at 30 s it fires once and the next timeout, 90, takes over.
             client.Update();
             s_Now = s_Now + 29.0;
             client.Update();
             EXPECT_EQ(0, client.appRunning.load());
             s_Now = s_Now + 1.0;
             client.Update();
             EXPECT_EQ(1, client.appRunning.load());
             EXPECT_EQ(90u, client.GetAppRunningInterval());
         }},
        {"a limit record", nullptr, R"({"connect":{"events":{"limits":{"a":{"limits":5}}}}})", "",
         [](SmallClient& client, const std::string&) {
             const ConfigValue remote = client.CopyRemoteConfig();
             ASSERT_EQ(1u, remote.m_Events.m_Limits.count(core::string("a")));
             const LimitEventConfig& a = remote.m_Events.m_Limits.at(core::string("a"));
             // The response sets the limit of 5; the other four values are the defaults of a new
             // record.
             EXPECT_EQ((std::vector<uint32_t>{1, 5, 100, 10, 500}),
                       (std::vector<uint32_t>{a.m_Enabled, a.m_Limits, a.m_MaxEventPerHour, a.m_MaxNumOfItems,
                                              a.m_MaxTotalItemsSize}));
         }},
        {"limits as a number", R"({"connect":{"events":{"limits":{"old":{}}}}})",
         R"({"connect":{"events":{"limits":7}}})", "",
         [](SmallClient& client, const std::string& log) {
             // A number where an object belongs is logged and skipped, so the limits from the
             // stored configuration survive. The section was read twice, once from the stored text
             // and once from the response.
             EXPECT_NE(std::string::npos, log.find("Unexpected node type."));
             const ConfigValue remote = client.CopyRemoteConfig();
             ASSERT_EQ(1u, remote.m_Events.m_Limits.size());
             EXPECT_EQ(1u, remote.m_Events.m_Limits.count(core::string("old")));
             EXPECT_EQ(2, client.connectSections.load());
         }},
        {"the same response twice", R"({"connect":{"enabled":true}})", R"({"connect":{"enabled":true}})", "",
         [](SmallClient& client, const std::string&) { EXPECT_EQ(1, client.connectSections.load()); }},
        {"an entity tag", nullptr, "{}", "\"v7\"",
         [](SmallClient& client, const std::string&) {
             // The tag is kept with its quotes, just as the header carried it.
             EXPECT_EQ("\"v7\"", std::string(client.CopyPersistentValues().m_ConfigEtag.c_str()));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case's client has to be gone before its folder is deleted, or it could
        // write there again.
        m_Client.reset();
        DeletePathIfExists((s_Documents + "/Vuruz").c_str(), true);
        if (c.cached != nullptr)
        {
            // An earlier run's configuration has to lie on disk before the client starts and reads
            // it.
            CreateDirectoryRecursive(AppFolder().c_str());
            WriteFileText(AppFolder() + "/config", c.cached);
        }
        TestBackEnd backEnd;
        backEnd.config = c.response;
        backEnd.etag = c.etag;
        // Made before the start, because the configuration is merged while StartClient runs.
        TestLogRecorder log;
        StartClient(backEnd.server.URL("/config"), backEnd.server.URL("/events"));
        // The response is stored word for word, even where a part of it was rejected.
        EXPECT_EQ(c.response, ReadFileText(AppFolder() + "/config"));
        c.check(*m_Client, log.Text());
    }
}

TEST_F(AnalyticsClientTest, AResumeRequestsTheConfigurationAgainOnlyForANewSession)
{
    struct Case
    {
        bool newSession;
        size_t configRequests;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}})
    {
        SCOPED_TRACE(c.newSession ? "new session" : "same session");
        m_Client.reset();
        TestBackEnd backEnd;
        StartClient(backEnd.server.URL("/config"), backEnd.server.URL("/events"));
        ASSERT_TRUE(m_Client->RequestState(BaseVuruzAnalytics::kStatePaused));
        EXPECT_EQ(BaseVuruzAnalytics::kStatePaused, m_Client->GetState());
        m_Client->SetNewSession(c.newSession);
        ASSERT_TRUE(m_Client->RequestState(BaseVuruzAnalytics::kStateRunning));
        // Checked before any main thread job runs: the same session resumes at once, while a new
        // one first waits for its configuration.
        EXPECT_EQ(c.newSession ? BaseVuruzAnalytics::kStateConfigRequested : BaseVuruzAnalytics::kStateRunning,
                  m_Client->GetState());
        ASSERT_TRUE(RunUntil([&] { return m_Client->GetState() == BaseVuruzAnalytics::kStateRunning; }));
        HitEvent hit(QueuedEventRecord::kCloseContainer | QueuedEventRecord::kSaveAtOnce);
        ASSERT_TRUE(m_Client->SendEvent(hit, false));
        // The event's upload marks the end: a configuration request made for the resume has
        // reached the server before it.
        ASSERT_TRUE(RunUntil([&] { return backEnd.server.GetRequests().size() >= c.configRequests + 1; }));
        size_t configRequests = 0;
        for (const LoopbackRequest& request : backEnd.server.GetRequests())
            configRequests += request.target == "/config" ? 1 : 0;
        EXPECT_EQ(c.configRequests, configRequests);
    }
}

TEST_F(AnalyticsClientTest, EventsBeforeTheSessionWaitAndADisabledConfigurationDropsThem)
{
    struct Case
    {
        const char* response;
        uint32_t state;
        size_t containerLines; // lines of "hit" that reach the archive
    };
    const Case cases[] = {
        {"{}", BaseVuruzAnalytics::kStateRunning, 2},
        {R"({"connect":{"enabled":false}})", BaseVuruzAnalytics::kStatePaused, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.response);
        m_Client.reset();
        DeletePathIfExists((s_Documents + "/Vuruz").c_str(), true);
        TestBackEnd backEnd;
        backEnd.config = c.response;
        // A refused upload leaves the containers in the archive, where the lines can be counted.
        backEnd.uploadStatus = 503;
        m_Settings->m_ConfigUrl = backEnd.server.URL("/config").c_str();
        m_Settings->m_EventUrl = backEnd.server.URL("/events").c_str();
        m_Client.reset(new SmallClient);
        // Without an identity the client accepts neither state; with one, pausing is still refused
        // until a session has run.
        EXPECT_FALSE(m_Client->RequestState(BaseVuruzAnalytics::kStateRunning));
        EXPECT_FALSE(m_Client->RequestState(BaseVuruzAnalytics::kStatePaused));
        HitEvent early(QueuedEventRecord::kSaveAtOnce);
        ASSERT_TRUE(m_Client->SendEvent(early, false));
        ASSERT_TRUE(m_Client->InitializeIdentity());
        EXPECT_FALSE(m_Client->RequestState(BaseVuruzAnalytics::kStatePaused));
        HitEvent waiting(QueuedEventRecord::kSaveAtOnce);
        ASSERT_TRUE(m_Client->SendEvent(waiting, false));
        // One event from before the identity and one from after it, both held back until the
        // configuration decides.
        EXPECT_EQ(2u, m_Client->GetPendingEvents().GetCount());
        m_Client->SetNewSession(true);
        ASSERT_TRUE(m_Client->RequestState(BaseVuruzAnalytics::kStateRunning));
        // The disabled configuration ends in the paused state instead of the running one, so the
        // wait asks for the state of the case and for the finished configuration.
        ASSERT_TRUE(RunUntil([&] { return m_Client->GetState() == c.state && m_Client->IsConfigReady(); }));
        // Empty in both cases: the events were either passed on or dropped.
        EXPECT_EQ(0u, m_Client->GetPendingEvents().GetCount());
        // Passes on what is still queued, so it can turn up in the archive.
        m_Client->GetDispatcherService().FlushQueue();
        size_t lines = 0;
        RunUntil([&] {
            // Counted anew on each poll, otherwise lines seen earlier would add up.
            lines = 0;
            for (const std::string& container : Containers())
            {
                const std::string text = ReadFileText(container + "/e");
                for (size_t at = text.find("analytics.hit.v1"); at != std::string::npos; at = text.find("analytics.hit.v1", at + 1))
                    ++lines;
            }
            return lines >= c.containerLines;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(c.containerLines, lines);
        HitEvent late(QueuedEventRecord::kSaveAtOnce);
        // A client paused by its configuration refuses new events at once instead of holding them
        // back as it did before the session.
        EXPECT_EQ(c.state == BaseVuruzAnalytics::kStateRunning, m_Client->SendEvent(late, false));
    }
}
} // namespace
