#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"

namespace
{
rapidjson::Document Parse(const core::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text.c_str();
    return document;
}

TEST(CrashReportTest, AFreshReportWritesEveryMemberButTheTwoFailures)
{
    const CrashReport report;
    const core::string json = report.ToJson();
    const rapidjson::Document document = Parse(json);
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["counter"].GetUint(), 1u);
    EXPECT_EQ(document["client_report_id"].GetStringLength(), 32u);
    EXPECT_STREQ(document["app_build"].GetString(), "");
    EXPECT_FALSE(document["is_editor"].GetBool());
    EXPECT_TRUE(document["build_tags"].IsArray());
    EXPECT_FALSE(document.HasMember("managed_exception"));
    EXPECT_FALSE(document.HasMember("native_crash"));
    EXPECT_NE(json.find("\"log_messages\":[],\"user_metadata\":[]}"), core::string::npos) << json.c_str();
    // Members in the record's order, compact.
    EXPECT_EQ(json.find("{\"app_build\":\"\",\"install_mode\":\"\""), 0u) << json.c_str();
    EXPECT_EQ(json.find(' '), core::string::npos);
    EXPECT_NE(CrashReport().clientReportId, report.clientReportId);
}

TEST(CrashReportTest, TextsAreCutByBytes)
{
    struct Case
    {
        size_t length;
        size_t kept;
        bool stackTrace;
    };
    const Case cases[] = {{1024, 1024, false}, {1025, 1024, false}, {65535, 65535, true}, {65536, 65535, true}};
    for (const Case& c : cases)
    {
        CrashReport report;
        const core::string text(std::string(c.length, 'x').c_str());
        report.SetManagedException("T", c.stackTrace ? "m" : text, c.stackTrace ? text : "s");
        EXPECT_EQ((c.stackTrace ? report.managedException.stackTrace : report.managedException.message).size(), c.kept)
            << c.length;
    }
    EXPECT_EQ(CrashReport::LogEntry(std::string(2000, 'l').c_str(), 1, 2, 3).message.size(), 1024u);
}

TEST(CrashReportTest, ThreadsAndFramesStopAtTheirLimits)
{
    CrashReport::NativeCrash crash;
    for (size_t i = 0; i < CrashReport::kMaxThreads; ++i)
        ASSERT_TRUE(CrashReport::AddThread(crash, CrashReport::Thread()));
    EXPECT_FALSE(CrashReport::AddThread(crash, CrashReport::Thread()));
    EXPECT_EQ(crash.threads.size(), 1024u);
    CrashReport::Thread thread;
    for (size_t i = 0; i < CrashReport::kMaxFrames; ++i)
        ASSERT_TRUE(CrashReport::AddFrame(thread, CrashReport::Frame()));
    EXPECT_FALSE(CrashReport::AddFrame(thread, CrashReport::Frame()));
    EXPECT_EQ(thread.frames.size(), 2048u);
}

TEST(CrashReportTest, ACopiedCrashWritesTheSameTextWithSignedSixtyFourBitNumbers)
{
    CrashReport report;
    report.sessionId = uint64_t(1) << 63;
    report.hasNativeCrash = true;
    report.nativeCrash = CrashReport::NativeCrash("SIGSEGV", "SEGV_MAPERR", 0xffffffffffffffffull, 0);
    CrashReport::Thread thread;
    thread.number = -1;
    thread.crashed = true;
    CrashReport::Frame frame;
    frame.imageName = "player";
    frame.absolutePc = 0x401000;
    CrashReport::AddFrame(thread, frame);
    CrashReport::AddThread(report.nativeCrash, thread);
    report.logMessages.emplace_back("one", 5, -2, 3);
    const CrashReport copy = report;
    const core::string json = report.ToJson();
    EXPECT_EQ(copy.ToJson(), json);
    EXPECT_NE(json.find("\"sessionid\":-9223372036854775808"), core::string::npos) << json.c_str();
    EXPECT_NE(json.find("\"signal_address\":-1"), core::string::npos);
    // Signed in memory, unsigned on the wire.
    EXPECT_NE(json.find("\"number\":4294967295"), core::string::npos);
    EXPECT_NE(json.find("{\"message\":\"one\",\"ts\":5,\"frame\":4294967294,\"type\":3}"), core::string::npos);
    EXPECT_NE(json.find("\"frames\":[{\"image_uuid\":\"\",\"image_name\":\"player\""), core::string::npos);
}

std::vector<std::string> Messages(const CrashReporterLogBuffer& ring)
{
    std::vector<std::string> messages;
    for (const CrashReport::LogEntry& entry : ring.GetEntries())
        messages.push_back(entry.message.c_str());
    return messages;
}

std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int i = first; i <= last; ++i)
        numbers.push_back(std::to_string(i));
    return numbers;
}

TEST(CrashReporterLogBufferTest, TheRingKeepsTheNewestOldestFirstAcrossResizes)
{
    struct Case
    {
        const char* label;
        int appends;
        int resize; // -1: none
        std::vector<std::string> kept;
        uint32_t nextSlot;
        bool wrapped;
    };
    const Case cases[] = {
        {"three", 3, -1, Numbers(1, 3), 3, false},
        {"twelve wrap", 12, -1, Numbers(3, 12), 2, true},
        {"twelve to five", 12, 5, Numbers(8, 12), 0, true},
        {"three to five", 3, 5, Numbers(1, 3), 3, false},
        {"twelve to twenty", 12, 20, Numbers(3, 12), 10, false},
        {"to zero", 12, 0, {}, 0, true},
        {"above the largest", 12, 60, Numbers(3, 12), 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CrashReporterLogBuffer ring;
        EXPECT_TRUE(ring.GetEntries().empty());
        for (int i = 1; i <= c.appends; ++i)
            ring.Append(std::to_string(i).c_str(), i, i, 3);
        if (c.resize >= 0)
            ring.SetSize(static_cast<uint32_t>(c.resize));
        EXPECT_EQ(Messages(ring), c.kept);
        EXPECT_EQ(ring.GetWritePosition(), c.nextSlot);
        EXPECT_EQ(ring.IsWrapped(), c.wrapped);
    }
}

TEST(CrashReporterLogBufferTest, TheNextAppendReplacesTheOldest)
{
    CrashReporterLogBuffer ring;
    for (int i = 1; i <= 12; ++i)
        ring.Append(std::to_string(i).c_str(), i, i, 3);
    ring.Append("13", 13, 13, 3);
    EXPECT_EQ(Messages(ring), Numbers(4, 13));
    ring.SetSize(5);
    ring.Append("14", 14, 14, 3);
    EXPECT_EQ(Messages(ring), Numbers(10, 14));
    ring.SetSize(0);
    ring.Append("15", 15, 15, 3);
    EXPECT_TRUE(ring.GetEntries().empty());
}

TEST(CrashReporterLogBufferTest, SlotsNeverMoveAndHoldTheCutText)
{
    CrashReporterLogBuffer ring;
    const CrashReporterLogBuffer::Slot* first = &ring.GetSlot(0);
    ring.Append(std::string(2000, 'm').c_str(), 7, 8, 2);
    ring.SetSize(50);
    ring.SetSize(3);
    EXPECT_EQ(&ring.GetSlot(0), first);
    EXPECT_EQ(ring.GetSlot(0).length, 1024u);
    EXPECT_EQ(ring.GetSlot(0).message[1024], '\0');
    EXPECT_EQ(ring.GetEntries()[0].ts, 7u);
}
} // namespace
