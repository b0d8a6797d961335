/*
 * Runs a real producer, worker queue and dispatcher against a loopback HTTP server, with a
 * temporary folder as the archive. An event goes from Send to the producer, which writes it on the
 * worker as a container folder; the dispatcher, set as the producer's listener, joins containers
 * into a batch and posts it. Tests then look at the requests the server recorded, the containers
 * left on disk and the dispatcher's state. Retry and pause timers run on a clock that moves only
 * through Skip, while waiting for network traffic uses real time. The server must exist before
 * StartAll, because its URLs go into the configuration.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <sys/stat.h>
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcher.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcherListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducer.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

using VuruzEngine::Analytics::DataDispatcher;

namespace
{
// A start-up clock that only moves when the test skips time, so whole-second timers are exact.
std::atomic<double> s_Skipped{0.0};
double SkippingClock()
{
    // The skipped time is not reset between tests, so only differences count: after a Skip(60) the
    // clock reads 60 more than before, whatever the earlier tests added.
    return 100.0 + s_Skipped.load();
}

std::string Status(int code)
{
    // The Content-Length of 2 has to match the body "ok"; change both together.
    return "HTTP/1.1 " + std::to_string(code) + " Status\r\nContent-Length: 2\r\n\r\nok";
}

class DataDispatcherTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        // The clock function is swapped before AnalyticsClock restarts, so the restart takes place
        // under the clock the test will use. TearDown keeps the same order.
        SetTimeSinceStartupFunction(&SkippingClock);
        AnalyticsClock::Restart();
        m_Folder = NewTemporaryFolder("archive");
        ASSERT_FALSE(m_Folder.empty());
        // With framing 2 the requests go to m_NewEventUrl, and the body opens with a line that
        // wraps the session header in "common".
        m_Config.m_Framing = 2;
        m_Config.m_MaxEventsInGroup = 10;
        m_Config.m_MaxKBytesInGroup = 64;
    }
    void TearDown() override
    {
        // Everything stops while the skipping clock is still installed, so no timer sees the time
        // jump to another clock.
        StopAll();
        SetTimeSinceStartupFunction(nullptr);
        AnalyticsClock::Restart();
        WebRequestTest::TearDown();
    }
    void StartAll(LoopbackWebServer& server, uint32_t perContainer = 1)
    {
        m_Config.m_EventUrl = server.URL("/v1/events").c_str();
        m_Config.m_NewEventUrl = server.URL("/v2/events").c_str();
        // The worker comes first because both the producer and the dispatcher post to it. The
        // listener is set before the producer starts, so no container can be announced without the
        // dispatcher hearing of it.
        ASSERT_TRUE(m_Worker.Create());
        ASSERT_TRUE(m_Producer->Init(m_Folder.c_str(), &m_Worker));
        ASSERT_TRUE(m_Dispatcher->Init(m_Folder.c_str(), m_Scratch, sizeof(m_Scratch), &m_Worker));
        m_Producer->SetListener(m_Dispatcher.get());
        ASSERT_TRUE(m_Producer->Start("{\"appid\":\"test\"}", perContainer, 0));
        // The dispatcher gets a pointer to m_Config and keeps reading it, so a test can change a
        // limit after the start and see it take effect.
        ASSERT_TRUE(m_Dispatcher->Start(&m_Config, {{"debug_device", "true"}}));
        m_Started = true;
    }
    void StopAll()
    {
        if (!m_Started)
            return;
        // Clearing the flag first makes a second call do nothing, which lets TearDown follow a
        // Rebuild. The worker goes last: Destroy still runs the queued jobs, and these may belong
        // to the producer or the dispatcher.
        m_Started = false;
        m_Producer->Stop();
        m_Dispatcher->Stop();
        m_Worker.Destroy();
    }
    // A fresh transport for the next row of a table.
    void Rebuild()
    {
        StopAll();
        // The producer is replaced first, so that none is left pointing at a deleted dispatcher.
        // Folder and configuration stay as they are, so a container left by one row would be found
        // by the next.
        m_Producer.reset(new DataProducer());
        m_Dispatcher.reset(new DataDispatcher());
    }
    void Send(const std::string& line)
    {
        // The test owns the reference that Create returns and gives it up after Enqueue, whether
        // or not the event was accepted.
        QueuedEventRecord* record = QueuedEventRecord::Create();
        record->m_Type = "analytics.test.v1";
        record->m_Line = line.c_str();
        EXPECT_TRUE(m_Producer->Enqueue(*record));
        record->Release();
    }
    void Drain()
    {
        // Jobs run in posting order, so once this one has run, everything posted before it is
        // done. The worker must be running: a refused job would never set the promise and the wait
        // would not end.
        std::promise<void> done;
        m_Worker.Post([](void* data) { static_cast<std::promise<void>*>(data)->set_value(); }, &done);
        done.get_future().wait();
    }
    // The server's requests once there are at least that many and the dispatcher has taken the
    // outcome of the last one.
    std::vector<LoopbackRequest> WaitForRequests(LoopbackWebServer& server, size_t count)
    {
        // The deadline uses the real clock, since the skipping one stands still here. When it
        // passes, the requests seen so far are returned and the caller's check on their number
        // fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The server records a request before the dispatcher has dealt with the answer, so the
        // count alone is not enough. Leaving kRequestOut shows that the outcome was taken, and
        // Drain then lets the file work already posted finish.
        while (server.GetRequests().size() < count || m_Dispatcher->GetDispatchState() == DataDispatcher::kRequestOut)
        {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Drain();
        return server.GetRequests();
    }
    void Skip(double seconds)
    {
        // Load and store are two steps, which is enough because only the test thread changes the
        // value. Moving the clock fires nothing by itself, hence the explicit timer check.
        s_Skipped = s_Skipped.load() + seconds;
        m_Dispatcher->CheckRetryTimer();
    }
    size_t ContainerCount()
    {
        // Only folders count as containers; loose files in the archive are ignored.
        size_t count = 0;
        FolderContents contents;
        GetFolderContentsAtPath(m_Folder.c_str(), 0, contents, kFolderContentsAsEnumerated, core::string());
        for (const core::string& entry : contents)
            count += IsDirectoryCreated(entry) ? 1 : 0;
        return count;
    }

    std::string m_Folder;
    DispatchConfig m_Config;
    CloudJobQueue m_Worker;
    std::unique_ptr<DataProducer> m_Producer{new DataProducer()};
    std::unique_ptr<DataDispatcher> m_Dispatcher{new DataDispatcher()};
    char m_Scratch[2048];
    // True only from the end of a complete StartAll until the stop.
    bool m_Started = false;
};

TEST_F(DataDispatcherTest, ABatchGoesOutInFraming2WithItsHeadersAndIsDeletedAfterA200)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Status(200); });
    StartAll(server);
    Send("{\"type\":\"analytics.test.v1\",\"msg\":{\"ts\":1}}");
    const std::vector<LoopbackRequest> requests = WaitForRequests(server, 1);
    ASSERT_EQ(1u, requests.size());
    const LoopbackRequest& request = requests[0];
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("/v2/events", request.target);
    EXPECT_EQ("{\"common\":{\"appid\":\"test\"}}\n{\"type\":\"analytics.test.v1\",\"msg\":{\"ts\":1}}\n", request.body);
    EXPECT_EQ("*/*", Header(request, "Accept"));
    EXPECT_EQ("application/json", Header(request, "Content-Type"));
    EXPECT_EQ("1", Header(request, "event_count"));
    EXPECT_EQ(BlockIdOf(request.body), Header(request, "data_block_id"));
    // The retry count includes the first attempt, so a batch sent once says 1 and its first retry
    // says 2.
    EXPECT_EQ("1", Header(request, "data_retry_count"));
    EXPECT_EQ("1", Header(request, "continuous_request"));
    EXPECT_EQ("0", Header(request, "expired_session_dropped"));
    EXPECT_EQ("true", Header(request, "debug_device"));
    const uint64_t stamp = std::strtoull(Header(request, "request_ts").c_str(), nullptr, 10);
    // The stamp is in milliseconds, so the tolerance is one minute.
    EXPECT_NEAR(static_cast<double>(AnalyticsClock::EpochMs()), static_cast<double>(stamp), 60000.0);
    EXPECT_EQ(0u, ContainerCount());
    EXPECT_EQ(1u, m_Dispatcher->GetStatistics().dispatchedEvents);
}

// A 200 and the plain client errors 400 and 404 end the batch and delete its container. 408, 429
// and the 5xx codes keep it on disk and put the dispatcher in kWaiting.
TEST_F(DataDispatcherTest, StatusesEndOrRetryTheBatch)
{
    struct Case
    {
        int status;
        bool retried;
    };
    const Case cases[] = {{200, false}, {404, false}, {400, false}, {408, true}, {429, true}, {500, true}, {503, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        std::atomic<int> answered{0};
        // Only the first request gets the status under test; a retry gets 200, so every row ends
        // with an empty archive. The counter is atomic because the handler runs outside the test
        // thread.
        LoopbackWebServer server([&](const LoopbackRequest&) { return Status(answered++ == 0 ? c.status : 200); });
        StartAll(server);
        Send("{\"n\":1}");
        ASSERT_EQ(1u, WaitForRequests(server, 1).size());
        EXPECT_EQ(c.retried ? 1u : 0u, ContainerCount());
        EXPECT_EQ(c.retried ? DataDispatcher::kWaiting : DataDispatcher::kIdle, m_Dispatcher->GetDispatchState());
        // Sixty seconds cover the first retry delay when no schedule is configured. For the rows
        // without a retry, the skip shows that no second request follows.
        Skip(60);
        const std::vector<LoopbackRequest> requests = WaitForRequests(server, c.retried ? 2 : 1);
        ASSERT_EQ(c.retried ? 2u : 1u, requests.size());
        if (c.retried)
        {
            EXPECT_EQ(requests[0].body, requests[1].body);
            EXPECT_EQ("2", Header(requests[1], "data_retry_count"));
        }
        EXPECT_EQ(0u, ContainerCount());
        Rebuild();
    }
}

TEST_F(DataDispatcherTest, RetriesFollowTheScheduleAndRepeatItsLastEntry)
{
    const int schedule[] = {1, 2, 30, 60, 120, 300};
    for (int delay : schedule)
        m_Config.m_RetryDelaysSec.push_back(delay);
    LoopbackWebServer server([](const LoopbackRequest&) { return Status(503); });
    StartAll(server);
    Send("{\"n\":1}");
    ASSERT_EQ(1u, WaitForRequests(server, 1).size());
    size_t sent = 1;
    // The six configured delays come first, then 300 twice more, because the last entry repeats
    // once the schedule is used up.
    for (int delay : {1, 2, 30, 60, 120, 300, 300, 300})
    {
        SCOPED_TRACE(delay);
        // Stops half a second short, then goes exactly to the due time. For 30, a skip of 29.5
        // must send nothing and the next 0.5 must send one request. Halves are exact in a double,
        // so no rounding shifts the limit.
        Skip(delay - 0.5);
        EXPECT_EQ(sent, WaitForRequests(server, sent).size());
        EXPECT_EQ(DataDispatcher::kWaiting, m_Dispatcher->GetDispatchState());
        Skip(0.5);
        ++sent;
        EXPECT_EQ(sent, WaitForRequests(server, sent).size());
    }
    // After nine failed attempts the container is still there; running through the schedule does
    // not drop it.
    EXPECT_EQ(1u, ContainerCount());
}

TEST_F(DataDispatcherTest, AnExpiredBatchIsDroppedAndTheNextRequestSaysSo)
{
    // A container from an earlier run, 31 days old.
    const uint64_t old = (AnalyticsClock::EpochMs() / 1000 - 31 * 86400) * 100000;
    // A container name starts with its creation time in seconds times 100000, which leaves the low
    // five digits for a sequence number. The age of the container is therefore readable from its
    // name.
    const std::string name = std::to_string(old) + ".0000abcd";
    ASSERT_EQ(0, mkdir((m_Folder + "/" + name).c_str(), 0755));
    WriteFileText(m_Folder + "/" + name + "/e", "{\"old\":1}\n");
    WriteFileText(m_Folder + "/" + name + "/s", "{\"appid\":\"old\"}");
    // With 40 days allowed, the container of 31 days is still sent and gets the 503. Lowering the
    // limit to 30 days while the batch waits makes it expire before its retry.
    m_Config.m_ArchivedSessionExpirySec = 40 * 86400;
    std::atomic<int> answered{0};
    LoopbackWebServer server([&](const LoopbackRequest&) { return Status(answered++ == 0 ? 503 : 200); });
    StartAll(server);
    ASSERT_EQ(1u, WaitForRequests(server, 1).size());
    m_Config.m_ArchivedSessionExpirySec = 30 * 86400;
    Send("{\"new\":1}");
    Skip(60);
    const std::vector<LoopbackRequest> requests = WaitForRequests(server, 2);
    ASSERT_EQ(2u, requests.size());
    // The old events go out under the header from their own "s" file, not under that of the
    // running session.
    EXPECT_EQ("{\"common\":{\"appid\":\"old\"}}\n{\"old\":1}\n", requests[0].body);
    EXPECT_EQ("{\"common\":{\"appid\":\"test\"}}\n{\"new\":1}\n", requests[1].body);
    EXPECT_EQ("1", Header(requests[1], "expired_session_dropped"));
    EXPECT_EQ(0u, ContainerCount());
    EXPECT_EQ(1u, m_Dispatcher->GetStatistics().expiredContainers);
}

TEST_F(DataDispatcherTest, GroupingLimitsShapeTheBodies)
{
    struct Case
    {
        uint32_t maxEvents;
        uint32_t maxKBytes;
        std::vector<size_t> lineLengths;
        std::vector<uint32_t> eventsPerRequest;
    };
    // In order: a limit of 0 events still sends one per request; 0 KB means no size limit; a
    // container of 2000 bytes over the 1 KB limit goes out alone instead of being stuck; and of
    // three with 500 bytes, two make 1000 and fit, while the third would make 1500 and waits for
    // the next request.
    const Case cases[] = {
        {0, 64, {10, 10}, {1, 1}},
        {10, 0, {10, 10, 10}, {3}},
        {10, 1, {2000, 10}, {1, 1}},
        {10, 1, {500, 500, 500}, {2, 1}},
    };
    for (const Case& c : cases)
    {
        // Events times 1000 plus kilobytes, so 10001 reads as 10 events and 1 KB.
        SCOPED_TRACE(c.maxEvents * 1000 + c.maxKBytes);
        m_Config.m_MaxEventsInGroup = c.maxEvents;
        m_Config.m_MaxKBytesInGroup = c.maxKBytes;
        // Written before the start, so the first build finds them all.
        for (size_t i = 0; i < c.lineLengths.size(); ++i)
        {
            const std::string name = std::to_string((AnalyticsClock::EpochMs() / 1000) * 100000 + i) + ".0000abcd";
            mkdir((m_Folder + "/" + name).c_str(), 0755);
            // The fixed characters and the newline take 7 bytes, so the file is exactly as long as
            // the table says: 500 gives 493 x's. Lengths below 7 would underflow. No "c" file is
            // written, so the expected counts hold without it.
            WriteFileText(m_Folder + "/" + name + "/e", "{\"" + std::string(c.lineLengths[i] - 7, 'x') + "\":1}\n");
            WriteFileText(m_Folder + "/" + name + "/s", "{}");
        }
        LoopbackWebServer server([](const LoopbackRequest&) { return Status(200); });
        StartAll(server);
        const std::vector<LoopbackRequest> requests = WaitForRequests(server, c.eventsPerRequest.size());
        ASSERT_EQ(c.eventsPerRequest.size(), requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(std::to_string(c.eventsPerRequest[i]), Header(requests[i], "event_count"));
        // Must come before the next row writes its containers, or this row's dispatcher could pick
        // them up under the old limits.
        Rebuild();
    }
}

TEST_F(DataDispatcherTest, TheRequestAfterTheContinuousLimitWaitsThePause)
{
    m_Config.m_MaxContinuousRequests = 20;
    m_Config.m_ContinuousPauseSec = 60;
    m_Config.m_MaxEventsInGroup = 1;
    for (int i = 0; i < 21; ++i)
    {
        // Adding i keeps the names rising in writing order, and the last request is expected to
        // carry the event with the highest number.
        const std::string name = std::to_string((AnalyticsClock::EpochMs() / 1000) * 100000 + i) + ".0000abcd";
        mkdir((m_Folder + "/" + name).c_str(), 0755);
        WriteFileText(m_Folder + "/" + name + "/e", "{\"n\":" + std::to_string(i) + "}\n");
        WriteFileText(m_Folder + "/" + name + "/s", "{}");
    }
    LoopbackWebServer server([](const LoopbackRequest&) { return Status(200); });
    StartAll(server);
    EXPECT_EQ(20u, WaitForRequests(server, 20).size());
    // The pause uses the same waiting state as a retry, and the same timer check ends it.
    EXPECT_EQ(DataDispatcher::kWaiting, m_Dispatcher->GetDispatchState());
    Skip(59);
    EXPECT_EQ(20u, WaitForRequests(server, 20).size());
    Skip(1);
    const std::vector<LoopbackRequest> requests = WaitForRequests(server, 21);
    ASSERT_EQ(21u, requests.size());
    EXPECT_EQ("{\"common\":{}}\n{\"n\":20}\n", requests[20].body);
    // The pause ends the run of continuous requests, so request 21 counts from 1 again.
    EXPECT_EQ("1", Header(requests[20], "continuous_request"));
    EXPECT_EQ(1u, m_Dispatcher->GetStatistics().continuousLimitReached);
}

TEST_F(DataDispatcherTest, StopGivesUpOnAHangingRequestAndKeepsItsEvents)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    LoopbackWebServer server([released](const LoopbackRequest&) {
        // The shared future is copied into the handler and holds the answer back until the test
        // releases it, or for ten seconds at most.
        released.wait_for(std::chrono::seconds(10));
        return Status(200);
    });
    StartAll(server);
    Send("{\"n\":1}");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.GetRequests().size() == 0 && m_Dispatcher->GetDispatchState() != DataDispatcher::kRequestOut &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(DataDispatcher::kRequestOut, m_Dispatcher->GetDispatchState());
    const auto begin = std::chrono::steady_clock::now();
    // Stops by hand instead of through StopAll, so that the dispatcher's Stop can be timed. It has
    // to return within 3.5 seconds although the server may hold the answer for ten.
    m_Producer->Stop();
    EXPECT_TRUE(m_Dispatcher->Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(3500));
    EXPECT_EQ(DataDispatcher::kStopped, m_Dispatcher->GetDispatchState());
    m_Worker.Destroy();
    // Everything is already stopped, so TearDown must not do it again. The handler is released
    // only now, after the measurement, so that the server can finish when it leaves scope.
    m_Started = false;
    release.set_value();
    EXPECT_EQ(1u, ContainerCount());
}
} // namespace
