#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <rapidjson/document.h>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Modules/VuruzConnect/CrashReportingSettings.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
CrashReport* s_Pending = nullptr;
core::string s_PendingFile;
int s_Imports = 0;

CrashReport* ImportTestCrash(core::string& pendingFile)
{
    ++s_Imports;
    pendingFile = s_PendingFile;
    CrashReport* report = s_Pending;
    s_Pending = nullptr;
    return report;
}

class CrashReporterTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        m_Server.reset(new LoopbackWebServer([this](const LoopbackRequest&) {
            return std::string("HTTP/1.1 ") + m_Status + "\r\nContent-Length: 0\r\n\r\n";
        }));
        m_Settings.m_Enabled = true;
        m_Settings.m_EventUrl = m_Server->URL("").c_str();
        m_Settings.m_LogBufferSize = 10;
        s_Imports = 0;
        SetPendingCrashImporter(&ImportTestCrash);
    }
    void TearDown() override
    {
        SetPendingCrashImporter(nullptr);
        m_Server.reset();
        WebRequestTest::TearDown();
    }

    // Every report the server has taken once n have arrived (or after 20 s), as parsed JSON bodies.
    std::vector<rapidjson::Document> WaitForReports(size_t n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Server->GetRequests().size() < n && std::chrono::steady_clock::now() < deadline)
        {
            GetBackgroundJobQueue()->ExecuteMainThreadJobs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<rapidjson::Document> reports;
        for (const LoopbackRequest& request : m_Server->GetRequests())
        {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.target, "/api/v2/projects//reports");
            EXPECT_EQ(Header(request, "Content-Type"), "application/json");
            reports.emplace_back();
            reports.back().Parse(request.body.c_str());
            EXPECT_FALSE(reports.back().HasParseError()) << request.body;
        }
        return reports;
    }

    static LogRecord Exception(const char* type, const char* message, const char* stack)
    {
        LogRecord record;
        record.message = message;
        record.extraText = type;
        record.strippedStacktrace = stack;
        return record;
    }
    static LogRecord Message(const char* text)
    {
        LogRecord record;
        record.message = text;
        return record;
    }

    std::unique_ptr<LoopbackWebServer> m_Server;
    std::string m_Status = "200 OK";
    CrashReportingSettings m_Settings;
};

TEST_F(CrashReporterTest, RepeatsAreCountedAndSentAtThePause)
{
    CrashReporter reporter;
    reporter.ApplySettings(m_Settings);
    ASSERT_TRUE(reporter.IsStarted());
    reporter.OnLogMessage(Message("before"), kLogTypeLog);
    for (int i = 0; i < 3; ++i)
        reporter.OnLogMessage(Exception("System.InvalidOperationException", "no level", "at Game.Load ()"), kLogTypeException);
    std::vector<rapidjson::Document> reports = WaitForReports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["counter"].GetUint(), 1u);
    EXPECT_STREQ(reports[0]["managed_exception"]["type"].GetString(), "System.InvalidOperationException");
    EXPECT_STREQ(reports[0]["managed_exception"]["stack_trace"].GetString(), "at Game.Load ()");
    ASSERT_EQ(reports[0]["log_messages"].Size(), 1u);
    EXPECT_STREQ(reports[0]["log_messages"][0]["message"].GetString(), "before");
    EXPECT_EQ(reports[0]["log_messages"][0]["type"].GetInt(), 3);

    reporter.OnSessionStateChanged(2);
    reports = WaitForReports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]["counter"].GetUint(), 2u);
    EXPECT_STREQ(reports[1]["client_report_id"].GetString(), reports[0]["client_report_id"].GetString());
    EXPECT_EQ(reporter.GetPendingExceptionCount(), 0u);
}

TEST_F(CrashReporterTest, OffOrNotYetConfiguredItRecordsNothing)
{
    CrashReporter reporter;
    reporter.OnLogMessage(Message("early"), kLogTypeWarning);
    reporter.OnLogMessage(Exception("E", "early", "s"), kLogTypeException);
    m_Settings.m_Enabled = false;
    reporter.ApplySettings(m_Settings);
    reporter.OnLogMessage(Exception("E", "off", "s"), kLogTypeException);
    EXPECT_TRUE(reporter.GetLogBuffer().GetEntries().empty());
    EXPECT_EQ(s_Imports, 0);

    m_Settings.m_Enabled = true;
    reporter.ApplySettings(m_Settings);
    reporter.ApplySettings(m_Settings);
    // One import per run however often the settings are applied; this one found no crash.
    EXPECT_EQ(s_Imports, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_Server->GetRequests().empty());
}

TEST_F(CrashReporterTest, TheHundredAndFirstDistinctExceptionSilencesTheService)
{
    CrashReporter reporter;
    reporter.ApplySettings(m_Settings);
    // One repeat, so the flush has something to send.
    reporter.OnLogMessage(Exception("E", "0", "s"), kLogTypeException);
    reporter.OnLogMessage(Exception("E", "0", "s"), kLogTypeException);
    for (int i = 1; i <= 100; ++i)
        reporter.OnLogMessage(Exception("E", std::to_string(i).c_str(), std::to_string(i).c_str()), kLogTypeException);
    EXPECT_FALSE(reporter.IsStarted());
    reporter.OnLogMessage(Exception("E", "late", "late"), kLogTypeException);
    const std::vector<rapidjson::Document> reports = WaitForReports(102);
    // 101 first sends and the repeated one's flush; nothing after.
    EXPECT_EQ(reports.size(), 102u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(m_Server->GetRequests().size(), 102u);
    EXPECT_EQ(reporter.GetPendingExceptionCount(), 0u);
}

TEST_F(CrashReporterTest, ExceptionKeysFollowTheTypeOrMessageAndTheStack)
{
    EXPECT_NE(CrashReporter::ComputeExceptionKey("E", "m", "a"), CrashReporter::ComputeExceptionKey("E", "m", "b"));
    EXPECT_EQ(CrashReporter::ComputeExceptionKey("E", "m", "a"), CrashReporter::ComputeExceptionKey("E", "other", "a"));
    EXPECT_EQ(CrashReporter::ComputeExceptionKey("", "m", "a"), CrashReporter::ComputeExceptionKey("m", "x", "a"));
}

TEST_F(CrashReporterTest, ALogBufferAboveFiftyIsRefused)
{
    CrashReporter reporter;
    ScriptingExceptionPtr error = nullptr;
    reporter.SetLogBufferSize(51, &error);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(ScriptingStringToCppString(reinterpret_cast<System_Exception*>(error)->_message).c_str()),
              "logBufferSize must be less than or equal to 50");
    EXPECT_EQ(reporter.GetLogBuffer().GetSize(), 10u);
    error = nullptr;
    reporter.SetLogBufferSize(50, &error);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(reporter.GetLogBuffer().GetSize(), 50u);
}

TEST_F(CrashReporterTest, APendingCrashIsDeletedOnlyAfterASuccessfulUpload)
{
    const std::string folder = NewTemporaryFolder("pending");
    const std::string file = folder + "/pending.vzcrash";
    for (const char* status : {"500 Internal Server Error", "200 OK"})
    {
        SCOPED_TRACE(status);
        m_Status = status;
        FILE* pending = std::fopen(file.c_str(), "w");
        ASSERT_NE(pending, nullptr);
        std::fclose(pending);
        s_PendingFile = file.c_str();
        s_Pending = VZ_NEW(CrashReport, kMemCrashReporter)();
        s_Pending->hasNativeCrash = true;
        s_Pending->nativeCrash = CrashReport::NativeCrash("SIGSEGV", "SEGV_MAPERR", 16, 0);
        const size_t before = m_Server->GetRequests().size();
        {
            CrashReporter reporter;
            reporter.OnLogMessage(Message("this run"), kLogTypeLog);
            reporter.ApplySettings(m_Settings);
            const std::vector<rapidjson::Document> reports = WaitForReports(before + 1);
            ASSERT_EQ(reports.size(), before + 1);
            EXPECT_STREQ(reports.back()["native_crash"]["signal_name"].GetString(), "SIGSEGV");
            // The previous run's report carries none of this run's log.
            EXPECT_EQ(reports.back()["log_messages"].Size(), 0u);
        }
        // The answer reaches the handler after the body was taken.
        const bool wanted = std::string(status) != "200 OK";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((access(file.c_str(), F_OK) == 0) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A kept file can only be told from a late deletion by waiting a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(wanted ? 200 : 0));
        EXPECT_EQ(access(file.c_str(), F_OK) == 0, wanted);
    }
}
} // namespace
