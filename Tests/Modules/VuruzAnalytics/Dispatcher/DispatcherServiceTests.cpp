/*
 * Tests the service as a whole: its folders, its files and the configuration download from a
 * loopback server. The shell paths point into a temporary folder, so what the service writes can
 * be read back directly from disk. Downloads and asynchronous reads report to a listener on which
 * the tests wait by count. File operations work only between Start and Stop, so each scenario
 * starts the service first.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherService.h"
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherServiceListener.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
// The shell path functions are plain function pointers without a context argument, so the paths
// they return have to live in globals.
std::string s_Documents;
std::string s_Caches;
core::string Documents()
{
    return s_Documents.c_str();
}
core::string Caches()
{
    return s_Caches.c_str();
}

struct Downloaded
{
    std::string etag;
    bool modified;
    uint32_t code;
};

// Records what the service reports and wakes the waiting test. Callbacks the tests do not look at
// are left empty.
class RecordingServiceListener : public IDispatcherServiceListener
{
public:
    void OnConfigDownloaded(const core::string&, const core::string& etag, bool modified, uint32_t code) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Downloads.push_back(Downloaded{etag.c_str(), modified, code});
        m_Changed.notify_all();
    }
    void OnFileRead(const core::string& name, const core::string* content, bool read) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // One text for each read: "values={"b":2}" on success, "missing failed" otherwise. The
        // content pointer is followed only when the read succeeded.
        m_Reads.push_back(std::string(name.c_str()) + (read ? "=" + std::string(content->c_str()) : " failed"));
        m_Changed.notify_all();
    }
    bool SendDispatcherStats() override { return false; }
    void OnRequestSending(const core::string&, const core::string&, uint32_t) override {}
    void OnRequestFinished(const core::string&, const core::string&, uint32_t, uint32_t) override {}
    void OnContainerReceived(const core::string&, const dynamic_array<core::string>&, const dynamic_array<uint32_t>&) override {}

    std::vector<Downloaded> WaitForDownloads(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        // The count is the total since the listener was made, not the number of new entries. After
        // 20 seconds the list is returned as it is, so callers check its size first.
        m_Changed.wait_for(hold, std::chrono::seconds(20), [&] { return m_Downloads.size() >= count; });
        return m_Downloads;
    }
    std::vector<std::string> WaitForReads(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait_for(hold, std::chrono::seconds(20), [&] { return m_Reads.size() >= count; });
        return m_Reads;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<Downloaded> m_Downloads;
    std::vector<std::string> m_Reads;
};

class DispatcherServiceTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        m_Root = NewTemporaryFolder("service");
        ASSERT_FALSE(m_Root.empty());
        // Both paths are set before the functions are installed, so the service never sees those
        // of an earlier test.
        s_Documents = m_Root + "/Documents";
        s_Caches = m_Root + "/Caches";
        ShellPathFunctions functions = {};
        functions.documentsPath = &Documents;
        functions.cachesPath = &Caches;
        m_Previous = SetShellPathFunctions(functions);
        m_Service.SetKind(1);
        m_Service.SetListener(&m_Listener);
    }
    void TearDown() override
    {
        // The service stops while its paths are still the temporary ones; only then are the
        // previous functions put back.
        m_Service.Stop();
        SetShellPathFunctions(m_Previous);
        WebRequestTest::TearDown();
    }

    std::string m_Root;
    ShellPathFunctions m_Previous;
    // Declared before the service, so it is destroyed after it.
    RecordingServiceListener m_Listener;
    DispatcherService m_Service;
};

TEST_F(DispatcherServiceTest, OnlyAWhole2xxReplacesTheConfiguration)
{
    struct Case
    {
        const char* what;
        std::string reply;
        uint32_t code;
        const char* kept;
    };
    // The column "kept" is the file content expected afterwards. The last reply promises 100 bytes
    // but delivers 10, so its status is 200 and yet the body is incomplete; the old configuration
    // must survive.
    const Case cases[] = {
        {"a good response", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"new\":1}", 200, "{\"new\":1}"},
        {"an error page", "HTTP/1.1 500 Oops\r\nContent-Length: 6\r\n\r\nbroken", 500, "{\"old\":1}"},
        {"a cut after 10 bytes", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"cut\":123", 200, "{\"old\":1}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Restarts the service for each row and writes the old configuration again, so a row does
        // not depend on what the one before left. The write needs a started service.
        m_Service.Stop();
        ASSERT_TRUE(m_Service.Start("app", 0));
        ASSERT_TRUE(m_Service.WriteFile("config", "{\"old\":1}"));
        LoopbackWebServer server([&](const LoopbackRequest&) { return c.reply; });
        // A listener for each row lets every wait count from 1.
        RecordingServiceListener listener;
        m_Service.SetListener(&listener);
        ASSERT_TRUE(m_Service.DownloadConfig("config", server.URL("/config").c_str(),
                                             {{"Accept", "*/*"}, {"Content-Type", "application/json"}}, "{\"common\":{}}\n"));
        const std::vector<Downloaded> downloads = listener.WaitForDownloads(1);
        ASSERT_EQ(1u, downloads.size());
        // For the cut transfer the reported code is left open; what matters there is that the file
        // is unchanged.
        if (std::string(c.what) != "a cut after 10 bytes")
        {
            EXPECT_EQ(c.code, downloads[0].code);
        }
        EXPECT_EQ(c.kept, ReadFileText(m_Root + "/Documents/Vuruz/app/Analytics/config"));
        const std::vector<LoopbackRequest> requests = server.GetRequests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ("POST", requests[0].method);
        EXPECT_EQ("{\"common\":{}}\n", requests[0].body);
        EXPECT_EQ("*/*", requests[0].headers.at("Accept"));
        EXPECT_EQ("application/json", requests[0].headers.at("Content-Type"));
        // The service must let go of this row's listener before it leaves scope, so it is stopped
        // and given the fixture's listener again.
        m_Service.Stop();
        m_Service.SetListener(&m_Listener);
    }
}

TEST_F(DispatcherServiceTest, TheETagDecidesWhetherTheConfigurationChanged)
{
    struct Case
    {
        const char* sent;     // "If-None-Match", or null
        const char* received; // "ETag", or null
        bool modified;
    };
    // The configuration counts as unchanged only if both tags are present and equal. The server
    // answers 200 in every row, so the result comes from comparing the tags and not from a 304
    // status.
    const Case cases[] = {{"\"v1\"", "\"v1\"", false}, {"\"v1\"", "\"v2\"", true}, {nullptr, "\"v1\"", true}, {"\"v1\"", nullptr, true}};
    ASSERT_TRUE(m_Service.Start("app", 0));
    size_t count = 0;
    for (const Case& c : cases)
    {
        const std::string etag = c.received != nullptr ? std::string("ETag: ") + c.received + "\r\n" : "";
        LoopbackWebServer server([&](const LoopbackRequest&) { return "HTTP/1.1 200 OK\r\n" + etag + "Content-Length: 2\r\n\r\n{}"; });
        VuruzEngine::Analytics::DataDispatcher::HeaderList headers;
        if (c.sent != nullptr)
            headers.push_back({"If-None-Match", c.sent});
        ASSERT_TRUE(m_Service.DownloadConfig("config", server.URL("/config").c_str(), headers, "{}"));
        // All rows share one listener, so the expected total grows by one with each download and
        // the newest entry is at the back.
        const std::vector<Downloaded> downloads = m_Listener.WaitForDownloads(++count);
        ASSERT_EQ(count, downloads.size());
        EXPECT_EQ(c.modified, downloads.back().modified);
        EXPECT_EQ(c.received != nullptr ? c.received : "", downloads.back().etag);
    }
}

TEST_F(DispatcherServiceTest, FoldersFilesAndTheLeftoversOfAKill)
{
    const std::string service = m_Root + "/Documents/Vuruz/app/Analytics";
    ASSERT_TRUE(m_Service.Start("app", 0));
    EXPECT_EQ(service, m_Service.GetServiceFolder().c_str());
    EXPECT_TRUE(IsDirectoryCreated((service + "/ArchivedEvents").c_str()));
    // A second Start without a Stop is refused.
    EXPECT_FALSE(m_Service.Start("app", 0));
    ASSERT_TRUE(m_Service.WriteFile("values", "{\"a\":1}"));
    // Writing an empty text leaves an empty file rather than removing it. Reading it back then
    // counts as a failure and does not touch the output string.
    ASSERT_TRUE(m_Service.WriteFile("values", ""));
    EXPECT_EQ("", ReadFileText(service + "/values"));
    core::string text = "untouched";
    EXPECT_FALSE(m_Service.ReadFile("values", text));
    EXPECT_STREQ("untouched", text.c_str());
    ASSERT_TRUE(m_Service.WriteFile("values", "{\"b\":2}"));
    ASSERT_TRUE(m_Service.ReadFileAsync("values"));
    ASSERT_TRUE(m_Service.ReadFileAsync("missing"));
    // The two reads are reported in the order they were asked for, and a missing file is reported
    // as well instead of being passed over.
    EXPECT_EQ((std::vector<std::string>{"values={\"b\":2}", "missing failed"}), m_Listener.WaitForReads(2));
    ASSERT_TRUE(m_Service.Stop());
    EXPECT_FALSE(m_Service.WriteFile("values", "x"));

    // Leaves behind what a kill in the middle of a write would: half-written ".tmp" files in both
    // folders. The next Start removes them and keeps the finished file next to them.
    WriteFileText(service + "/values.tmp", "half");
    WriteFileText(service + "/ArchivedEvents/1.00000000.tmp", "half");
    mkdir((service + "/ArchivedEvents/1.00000000").c_str(), 0755);
    ASSERT_TRUE(m_Service.Start("app", 0));
    EXPECT_EQ("<missing>", ReadFileText(service + "/values.tmp"));
    EXPECT_EQ("<missing>", ReadFileText(service + "/ArchivedEvents/1.00000000.tmp"));
    EXPECT_EQ("{\"b\":2}", ReadFileText(service + "/values"));
    m_Service.Stop();

    // This flag empties only the event archive, so "values" stays. The flag further down clears
    // the whole service folder, and "values" goes with it.
    ASSERT_TRUE(m_Service.Start("app", DispatcherService::kClearArchivedEvents));
    EXPECT_FALSE(IsDirectoryCreated((service + "/ArchivedEvents/1.00000000").c_str()));
    EXPECT_EQ("{\"b\":2}", ReadFileText(service + "/values"));
    m_Service.Stop();
    ASSERT_TRUE(m_Service.Start("app", DispatcherService::kClearServiceFolder));
    EXPECT_EQ("<missing>", ReadFileText(service + "/values"));
    m_Service.Stop();

    // Without a documents path the service falls back to the caches folder, with the same
    // subfolders below it.
    s_Documents.clear();
    ASSERT_TRUE(m_Service.Start("app", 0));
    EXPECT_EQ(m_Root + "/Caches/Vuruz/app/Analytics", m_Service.GetServiceFolder().c_str());
}
} // namespace
