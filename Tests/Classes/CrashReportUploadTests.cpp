/*
 * Follows one real crash from the fault to its upload. A forked child crashes with reporting on,
 * then two later starts run as fresh processes: one meets a closed port and must keep the pending
 * copy, the other reaches a loopback server and must remove it. Parent and children meet in one
 * caches folder, handed to the fresh processes through environment variables together with the
 * server's address and the time to wait. The pending copy's presence is the sign both sides use
 * for whether the report is still unsent.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Classes/CrashHandling.h"
#include "Classes/Vuruz/WWWConnection.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Modules/VuruzConnect/CrashReportingSettings.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/WebConnections/WebChannel.h"
#include "PlatformDependent/iPhonePlayer/CrashReporterGlue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/SpawnTestChild.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
std::string s_Caches;

core::string TestCaches()
{
    return core::string(s_Caches.c_str());
}

// A file that cannot be opened gives no bytes, which the parse in the test then rejects.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        int c;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// These carry the parent's values into the spawned process, which shares no memory with it.
const char* const kCachesVariable = "VURUZ_CRASH_UPLOAD_CACHES";
const char* const kUrlVariable = "VURUZ_CRASH_UPLOAD_URL";
const char* const kWaitVariable = "VURUZ_CRASH_UPLOAD_WAIT_MS";

// Parent and child must each have installed TestCaches before they call this, or they would look
// at different files.
std::string PendingCopy()
{
    return std::string(GetCrashReportsDirectory().c_str()) + "/" + PlatformCrashReporter::PendingCopyName();
}

// A start as the parent's child, in a process of its own: crash capture, then crash reporting
// configured to send to the base URL, which imports the last run's crash. Exits 0 once the pending
// copy is gone, 1 when it is still there after the wait. Only runs as the parent's child.
TEST(CrashReportUploadChild, Start)
{
    // An ordinary run of the whole test program comes through here too; without the variable it
    // skips before it touches any process-wide state.
    const char* caches = std::getenv(kCachesVariable);
    if (caches == nullptr)
        GTEST_SKIP() << "runs only as the child of the upload test";
    s_Caches = caches;
    ShellPathFunctions functions = {};
    functions.cachesPath = &TestCaches;
    SetShellPathFunctions(functions);
    SetSystemLogStream(std::fopen("/dev/null", "w"));
    // Capture comes before reporting: this call turns the last run's crash into the pending copy,
    // and ApplySettings further down imports it.
    InitCrashHandling();
    CreateJobSystems();
    // A file system may already be in place in this process, so one is created only when there is
    // none.
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    // The connection services, the loopback limit and the request manager are all set up before
    // ApplySettings, which can start the upload.
    InstallWWWConnectionServices();
    WebChannel::SetLoopbackOnly(true);
    GetVuruzWebRequestManager().Initialize();
    CrashReportingSettings settings;
    settings.m_Enabled = true;
    settings.m_EventUrl = std::getenv(kUrlVariable);
    GetCrashReporter().ApplySettings(settings);
    const std::string pending = PendingCopy();
    // The steady clock does not jump when the system time is changed, so the wait keeps its
    // length.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(std::getenv(kWaitVariable)));
    while (Exists(pending) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The file is looked at once more after the loop, so a copy removed right at the deadline
    // still counts as sent. _exit ends the process without running static destructors under
    // threads that may still be working.
    _exit(Exists(pending) ? 1 : 0);
}

class CrashReportUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Caches = NewTemporaryFolder("caches");
        ASSERT_FALSE(s_Caches.empty());
        ShellPathFunctions functions = {};
        functions.cachesPath = &TestCaches;
        // The parent needs the same caches path as its children, because it looks for the pending
        // copy and the live report itself.
        m_Previous = SetShellPathFunctions(functions);
    }
    void TearDown() override { SetShellPathFunctions(m_Previous); }

    // A start in a child (CrashReportUploadChild.Start), a fresh process: a fork would carry the web
    // threads' state of whatever ran before in this process without the threads. Its exit status.
    int StartAndReport(const std::string& baseUrl, int waitMilliseconds)
    {
        // The name has to match the child test above, and the three variables are the ones it
        // reads.
        const pid_t child = SpawnTestChild("CrashReportUploadChild.Start",
                                           {std::string(kCachesVariable) + "=" + s_Caches,
                                            std::string(kUrlVariable) + "=" + baseUrl,
                                            std::string(kWaitVariable) + "=" + std::to_string(waitMilliseconds)});
        if (child < 0)
            return -1;
        int status = 0;
        waitpid(child, &status, 0);
        // A failed spawn and a death by signal both give -1, which cannot be taken for the child's
        // own 0 (sent) or 1 (still pending).
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ShellPathFunctions m_Previous = {};
};

TEST_F(CrashReportUploadTest, ARealCrashReachesTheEndpointAtTheNextStartAfterItIsUp)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own fault handler, which the crash handler passes the fault on to, ends the
    // child with its report instead of the signal.
    GTEST_SKIP() << "the fault is AddressSanitizer's to report";
#endif
    // The crashing run: capture and reporting on, three messages, then a write to a protected page.
    std::fflush(nullptr);
    // This child can be a plain fork because it sends nothing and needs no web threads; the flush
    // before it keeps buffered text from being written twice.
    const pid_t child = fork();
    if (child == 0)
    {
        SetSystemLogStream(std::fopen("/dev/null", "w"));
        std::freopen("/dev/null", "w", stdout);
        InitCrashHandling();
        CrashReportingSettings settings;
        // No event address is set, as this run has only to record; sending is left to the later
        // starts.
        settings.m_Enabled = true;
        GetCrashReporter().ApplySettings(settings);
        // Logged after reporting is switched on and before the fault, so that the report holds
        // these three messages.
        for (const char* message : {"one", "two", "three"})
            LogString(message);
        // A mapped page without access rights makes the write a certain SIGSEGV; the exit with 3
        // is reached only if it does not fault.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    {
        // No later start has run yet, so the report is still at its live path and can be checked
        // as the crash left it.
        const std::vector<uint8_t> live = ReadBytes(GetLiveCrashReportPath().c_str());
        PlatformCrashReport report;
        std::string error;
        ASSERT_TRUE(ParseCrashReport(live.data(), live.size(), report, error)) << error;
        // The exact count also shows that no other message of the run got into the report.
        ASSERT_EQ(report.logMessages.size(), 3u);
        EXPECT_EQ(report.logMessages[0].message, "one");
        EXPECT_EQ(report.logMessages[2].message, "three");
    }

    // The server is down: the report stays for the start after.
    int closedPort = 0;
    {
        // The server is made just to obtain a port number; it is destroyed at the end of the
        // block, so nothing listens there when the child connects.
        LoopbackWebServer gone([](const LoopbackRequest&) { return std::string(); });
        closedPort = gone.GetPort();
    }
    // The copy does not go away, so the child waits the full 500 milliseconds and exits with 1.
    EXPECT_EQ(StartAndReport("http://127.0.0.1:" + std::to_string(closedPort), 500), 1);
    ASSERT_TRUE(Exists(PendingCopy()));

    LoopbackWebServer server([](const LoopbackRequest&) { return std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); });
    // The 20000 milliseconds are an upper limit: the child leaves as soon as the copy is gone.
    EXPECT_EQ(StartAndReport(server.URL(""), 20000), 0);
    EXPECT_FALSE(Exists(PendingCopy()));
    const std::vector<LoopbackRequest> requests = server.GetRequests();
    // One crash gives one request, although an earlier start had already tried to send the same
    // report.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v2/projects//reports");
    rapidjson::Document json;
    json.Parse(requests[0].body.c_str());
    ASSERT_FALSE(json.HasParseError()) << requests[0].body;
    ASSERT_TRUE(json.HasMember("native_crash")) << requests[0].body;
    EXPECT_STREQ(json["native_crash"]["signal_name"].GetString(), "SIGSEGV");
    // Which thread crashed is not fixed, so the loop asks for at least one that is marked as
    // crashed and has frames as well.
    bool crashedWithFrames = false;
    for (const auto& thread : json["native_crash"]["threads"].GetArray())
        crashedWithFrames |= thread["crashed"].GetBool() && thread["frames"].Size() > 0;
    EXPECT_TRUE(crashedWithFrames);
    // The messages must arrive in the order they were logged, oldest first, with none lost between
    // the crash file and the upload.
    ASSERT_EQ(json["log_messages"].Size(), 3u);
    EXPECT_STREQ(json["log_messages"][0]["message"].GetString(), "one");
    EXPECT_STREQ(json["log_messages"][1]["message"].GetString(), "two");
    EXPECT_STREQ(json["log_messages"][2]["message"].GetString(), "three");
}
} // namespace
