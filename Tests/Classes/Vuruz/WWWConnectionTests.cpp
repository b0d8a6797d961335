#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include "Classes/Vuruz/WWWConnection.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/WebConnections/URLConnection.h"
#include "Platform/WebConnections/URLError.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Classes/Vuruz/RecordingTransport.h"

namespace
{
const uint64_t kTenSeconds = 10;

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return bytes;
}

std::string Response(const std::string& head, const std::string& body = std::string())
{
    return head + "\r\n\r\n" + body;
}

bool Has(const std::vector<std::string>& events, const std::string& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Runs one request to its end (or, after a redirect or an abort, to the end of its operation) and
// gives the transport's record.
struct RequestRun
{
    RecordingTransport transport;
    VuruzWWWConnectionDelegate* connection = nullptr;

    explicit RequestRun(const std::string& url, const char* method = "GET", std::string upload = std::string(), bool acceptCertificate = false)
        : transport(std::move(upload), acceptCertificate)
    {
        connection = ShellWWWConnectionCreate(&transport, method, HTTPHeaderList(), url.c_str());
    }
    ~RequestRun() { ShellWWWConnectionDestroy(connection); }

    void Start(const void* body, uint32_t length, bool wantCertificateCallback = false)
    {
        ShellWWWConnectionStart(connection, body, length, kTenSeconds, wantCertificateCallback);
    }
    void WaitForOperation() { connection->GetConnection()->WaitUntilDone(); }
};

class FailingWritePair : public BoundStreamPair
{
public:
    FailingWritePair() : BoundStreamPair(1024) {}
    long Write(const uint8_t* bytes, size_t count) override { return m_Writes++ == 0 ? BoundStreamPair::Write(bytes, count) : -1; }

private:
    int m_Writes = 0;
};

class FailingWriteConnection : public VuruzWWWConnectionDelegate
{
protected:
    std::shared_ptr<BoundStreamPair> NewBoundStreamPair(size_t) override { return std::make_shared<FailingWritePair>(); }
};

// Every plain-http connection warns in the system log; the runs keep it off the test output.
class QuietSystemLog : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_Null = std::fopen("/dev/null", "w");
        SetSystemLogStream(m_Null);
    }
    void TearDown() override
    {
        SetSystemLogStream(nullptr);
        std::fclose(m_Null);
    }

private:
    FILE* m_Null = nullptr;
};
::testing::Environment* const s_QuietSystemLog = ::testing::AddGlobalTestEnvironment(new QuietSystemLog());

class CapturedSystemLog
{
public:
    CapturedSystemLog() : m_File(std::tmpfile()), m_Before(SetSystemLogStream(m_File)) {}
    ~CapturedSystemLog()
    {
        SetSystemLogStream(m_Before);
        std::fclose(m_File);
    }
    std::string Text()
    {
        std::fflush(m_File);
        std::rewind(m_File);
        std::string text;
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof(buffer), m_File)) > 0)
            text.append(buffer, count);
        return text;
    }

private:
    FILE* m_File;
    FILE* m_Before;
};
}

TEST(WWWConnectionTest, ARedirectReachesTheEngineWithTheAbsoluteTargetAndNothingAfter)
{
    LoopbackWebServer server([](const LoopbackRequest&) {
        return Response("HTTP/1.1 302 Found\r\nLocation: next/page?x=1\r\nContent-Length: 4", "gone");
    });
    RequestRun run(server.URL("/dir/start"));
    run.Start(nullptr, 0);
    run.WaitForOperation();
    const std::vector<std::string> events = run.transport.GetEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ("status 302", events.front());
    EXPECT_TRUE(Has(events, "header Location: " + server.URL("/dir/next/page?x=1")));
    EXPECT_EQ("length 0", events.back());
    EXPECT_EQ("", run.transport.GetBody());
    EXPECT_EQ(1u, server.GetRequests().size());
}

TEST(WWWConnectionTest, ABrokenBodyAfterARedirectOrAChallengeFailsTheRequest)
{
    const char* const responses[] = {
        "HTTP/1.1 302 Found\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"t\"\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
    };
    for (const char* response : responses)
    {
        SCOPED_TRACE(response);
        const std::string text = response;
        LoopbackWebServer server([&](const LoopbackRequest&) { return text; });
        RequestRun run("http://user:pass@127.0.0.1:" + std::to_string(server.GetPort()) + "/start");
        run.Start(nullptr, 0);
        ASSERT_TRUE(run.transport.WaitForFinished());
        EXPECT_EQ((std::vector<std::string>{"error " + std::to_string(kURLErrorNetworkConnectionLost), "finished"}), run.transport.GetEvents());
        EXPECT_EQ(1u, server.GetRequests().size());
    }
}

TEST(WWWConnectionTest, ExpectedLengthIsZeroWithoutAStatedLength)
{
    const struct
    {
        const char* response;
        const char* length;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nServer: t\r\n\r\nuntil the close", "length 0"},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 50\r\n\r\n", "length 0"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nsized", "length 5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.response);
        const std::string response = c.response;
        LoopbackWebServer server([&](const LoopbackRequest&) { return response; });
        RequestRun run(server.URL("/"));
        run.Start(nullptr, 0);
        ASSERT_TRUE(run.transport.WaitForFinished());
        const std::vector<std::string> events = run.transport.GetEvents();
        EXPECT_TRUE(Has(events, c.length));
        EXPECT_EQ("finished", events.back());
        EXPECT_FALSE(Has(events, "error " + std::to_string(kURLErrorNetworkConnectionLost)));
    }
}

TEST(WWWConnectionTest, AnAbortBeforeTheStartKeepsTheConnectionFromStarting)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Response("HTTP/1.1 200 OK\r\nContent-Length: 0"); });
    RequestRun run(server.URL("/"));
    ShellWWWConnectionAbort(run.connection);
    run.Start(nullptr, 0);
    run.WaitForOperation();
    EXPECT_FALSE(run.connection->GetConnection()->WasStarted());
    EXPECT_TRUE(run.transport.GetEvents().empty());
    EXPECT_TRUE(server.GetRequests().empty());
}

TEST(WWWConnectionTest, AStreamedBodyClosesAfterTheLastPiece)
{
    const struct
    {
        size_t size;
        std::vector<std::string> uploadCalls;
    } cases[] = {
        // Shorter than a piece: closed at the start, the progress call asks for nothing more.
        {1023, {"upload 1023", "consume 1023", "progress 1023"}},
        // A full piece leaves the stream open; the next progress call finds the end and closes it.
        {1024, {"upload 1024", "consume 1024", "progress 1024", "upload 0"}},
        {2500, {"upload 1024", "consume 1024", "progress 1024", "upload 1024", "consume 1024", "progress 2048", "upload 452", "consume 452",
                "progress 2500"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        LoopbackWebServer server([](const LoopbackRequest&) { return Response("HTTP/1.1 201 Created\r\nContent-Length: 0"); });
        const std::string body = Pattern(c.size);
        RequestRun run(server.URL("/upload"), "POST", body);
        run.Start(nullptr, static_cast<uint32_t>(c.size));
        ASSERT_TRUE(run.transport.WaitForFinished());
        std::vector<std::string> uploadCalls;
        for (const std::string& event : run.transport.GetEvents())
            if (event.compare(0, 6, "upload") == 0 || event.compare(0, 7, "consume") == 0 || event.compare(0, 8, "progress") == 0)
                uploadCalls.push_back(event);
        EXPECT_EQ(c.uploadCalls, uploadCalls);
        ASSERT_EQ(1u, server.GetRequests().size());
        const LoopbackRequest request = server.GetRequests()[0];
        EXPECT_EQ("chunked", request.headers.at("Transfer-Encoding"));
        EXPECT_EQ(body, request.body);
        EXPECT_EQ("finished", run.transport.GetEvents().back());
    }
}

TEST(WWWConnectionTest, AFailedBodyWriteFailsTheRequest)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return Response("HTTP/1.1 200 OK\r\nContent-Length: 0"); });
    VuruzWWWConnectionDelegate::RegisterClass("FailingWriteConnection", [] { return static_cast<VuruzWWWConnectionDelegate*>(new FailingWriteConnection()); });
    VuruzWWWConnectionDelegate::s_ConnectionClassName = "FailingWriteConnection";
    RequestRun run(server.URL("/upload"), "PUT", Pattern(3000));
    VuruzWWWConnectionDelegate::s_ConnectionClassName = "VuruzWWWConnectionDelegate";
    run.Start(nullptr, 3000);
    ASSERT_TRUE(run.transport.WaitForFinished());
    const std::vector<std::string> events = run.transport.GetEvents();
    EXPECT_TRUE(Has(events, "consume 0"));
    EXPECT_TRUE(Has(events, "error " + std::to_string(kURLErrorRequestBodyStreamExhausted)));
    EXPECT_FALSE(Has(events, "status 200"));
    EXPECT_FALSE(run.connection->IsStreamingBody());
    for (const LoopbackRequest& request : server.GetRequests())
        EXPECT_FALSE(request.complete);
}

TEST(WWWConnectionTest, PlainHTTPIsWarnedAboutOncePerConnection)
{
    const struct
    {
        const char* url;
        size_t warnings;
    } cases[] = {{"http://127.0.0.1/a", 1}, {"HTTP://127.0.0.1/a", 1}, {"https://127.0.0.1/a", 0}};
    const std::string warning = "You are using download over http. Currently Vuruz adds NSAllowsArbitraryLoads to Info.plist to "
                                "simplify transition, but it will be removed soon. Please consider updating to https.";
    for (const auto& c : cases)
    {
        CapturedSystemLog log;
        {
            RequestRun run(c.url);
        }
        const std::string text = log.Text();
        size_t count = 0;
        for (size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1))
            ++count;
        EXPECT_EQ(c.warnings, count) << c.url;
    }
}

TEST(WWWConnectionTest, UserAndPasswordAnswerTheFirstChallengeOnly)
{
    LoopbackWebServer server([](const LoopbackRequest&) {
        return Response("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"t\"\r\nContent-Length: 0");
    });
    const std::string host = "127.0.0.1:" + std::to_string(server.GetPort());
    const struct
    {
        std::string url;
        std::string rebuilt;
        size_t requests;
    } cases[] = {
        {"http://user:pass@" + host + "/private?q=1#part", "http://" + host + "/private?q=1#part", 2},
        {"http://" + host + "/private?q=1", "http://" + host + "/private?q=1", 1},
        {"http://user@" + host + "/private?q=1", "http://" + host + "/private?q=1", 1},
    };
    size_t seen = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        RequestRun run(c.url);
        EXPECT_EQ(c.rebuilt, run.connection->GetURL().AbsoluteString());
        run.Start(nullptr, 0);
        ASSERT_TRUE(run.transport.WaitForFinished());
        EXPECT_EQ((std::vector<std::string>{"error " + std::to_string(kURLErrorUserCancelledAuthentication), "finished"}), run.transport.GetEvents());
        const std::vector<LoopbackRequest> requests = server.GetRequests();
        ASSERT_EQ(seen + c.requests, requests.size());
        for (size_t i = seen; i < requests.size(); ++i)
        {
            EXPECT_EQ("/private?q=1", requests[i].target);
            EXPECT_EQ(i == seen + 1 ? 1u : 0u, requests[i].headers.count("Authorization"));
        }
        if (c.requests == 2)
        {
            EXPECT_EQ("Basic dXNlcjpwYXNz", requests[seen + 1].headers.at("Authorization"));
        }
        seen = requests.size();
    }
}

class WWWConnectionTLSTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Trusted = new TestCertificate(TestCertificate::Make("127.0.0.1"));
        s_Untrusted = new TestCertificate(TestCertificate::Make("127.0.0.1"));
        ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(s_Trusted->certificatePEM));
    }
    static void TearDownTestSuite()
    {
        SecTrustAnchors::ClearUserTrusted();
        delete s_Trusted;
        delete s_Untrusted;
    }
    static TestCertificate* s_Trusted;
    static TestCertificate* s_Untrusted;
};
TestCertificate* WWWConnectionTLSTest::s_Trusted = nullptr;
TestCertificate* WWWConnectionTLSTest::s_Untrusted = nullptr;

TEST_F(WWWConnectionTLSTest, ABodyArrivesWhole)
{
    const std::string body = Pattern(64 * 1024);
    for (TestCertificate* certificate : {static_cast<TestCertificate*>(nullptr), s_Trusted})
    {
        SCOPED_TRACE(certificate ? "https" : "http");
        LoopbackWebServer server([&](const LoopbackRequest&) { return Response("HTTP/1.1 200 OK\r\nContent-Length: 65536", body); },
                                 certificate);
        RequestRun run(server.URL("/big"));
        run.Start(nullptr, 0);
        ASSERT_TRUE(run.transport.WaitForFinished());
        const std::vector<std::string> events = run.transport.GetEvents();
        EXPECT_TRUE(Has(events, "length 65536"));
        EXPECT_EQ("finished", events.back());
        EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.compare(0, 5, "error") == 0; }));
        EXPECT_TRUE(run.transport.GetBody() == body);
    }
}

TEST_F(WWWConnectionTLSTest, TrustIsAlwaysChecked)
{
    const struct
    {
        const char* name;
        bool trusted;
        bool wantCallback;
        bool engineAccepts;
        int error;
    } cases[] = {
        {"untrusted", false, false, true, kURLErrorServerCertificateUntrusted},
        {"untrusted, engine rejects", false, true, false, kURLErrorUserCancelledAuthentication},
        {"untrusted, engine accepts", false, true, true, 0},
        {"trusted, engine rejects", true, true, false, kURLErrorUserCancelledAuthentication},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackWebServer server([](const LoopbackRequest&) { return Response("HTTP/1.1 200 OK\r\nContent-Length: 2", "ok"); },
                                 c.trusted ? s_Trusted : s_Untrusted);
        RequestRun run(server.URL("/"), "GET", std::string(), c.engineAccepts);
        run.Start(nullptr, 0, c.wantCallback);
        ASSERT_TRUE(run.transport.WaitForFinished());
        const std::vector<std::string> events = run.transport.GetEvents();
        EXPECT_EQ(c.wantCallback, Has(events, "certificate given"));
        if (c.error != 0)
        {
            EXPECT_TRUE(Has(events, "error " + std::to_string(c.error)));
            EXPECT_FALSE(Has(events, "status 200"));
            EXPECT_EQ("", run.transport.GetBody());
        }
        else
            EXPECT_EQ("ok", run.transport.GetBody());
    }
}

TEST_F(WWWConnectionTLSTest, AServerThatClosesHalfwayFailsTheRequest)
{
    const std::string half = Pattern(32 * 1024);
    for (TestCertificate* certificate : {static_cast<TestCertificate*>(nullptr), s_Trusted})
    {
        SCOPED_TRACE(certificate ? "https" : "http");
        LoopbackWebServer server([&](const LoopbackRequest&) { return Response("HTTP/1.1 200 OK\r\nContent-Length: 65536", half); },
                                 certificate);
        RequestRun run(server.URL("/cut"));
        run.Start(nullptr, 0);
        ASSERT_TRUE(run.transport.WaitForFinished());
        const std::vector<std::string> events = run.transport.GetEvents();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ("error " + std::to_string(kURLErrorNetworkConnectionLost), events[events.size() - 2]);
        EXPECT_EQ("finished", events.back());
    }
}

TEST_F(WWWConnectionTLSTest, AServerThatStallsTimesTheRequestOut)
{
    for (TestCertificate* certificate : {static_cast<TestCertificate*>(nullptr), s_Trusted})
    {
        SCOPED_TRACE(certificate ? "https" : "http");
        std::mutex lock;
        std::condition_variable changed;
        bool release = false;
        LoopbackWebServer server(
            [&](const LoopbackRequest&) {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait_for(hold, std::chrono::seconds(20), [&] { return release; });
                return Response("HTTP/1.1 200 OK\r\nContent-Length: 2", "ok");
            },
            certificate);
        RequestRun run(server.URL("/stall"));
        ShellWWWConnectionStart(run.connection, nullptr, 0, 1, false);
        const bool finished = run.transport.WaitForFinished();
        {
            std::lock_guard<std::mutex> hold(lock);
            release = true;
        }
        changed.notify_all();
        ASSERT_TRUE(finished);
        EXPECT_EQ((std::vector<std::string>{"error " + std::to_string(kURLErrorTimedOut), "finished"}), run.transport.GetEvents());
    }
}
