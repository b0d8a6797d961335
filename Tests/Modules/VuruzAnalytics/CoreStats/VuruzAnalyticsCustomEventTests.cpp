#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/Analytics/CustomEventData.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

using VuruzEngine::Analytics::BaseAnalyticsEvent;
using VuruzEngine::Analytics::CustomEventData;

namespace
{
std::atomic<double> s_Seconds{100.0};
double TestClock()
{
    return s_Seconds.load();
}

struct Record
{
    std::string type;
    std::string line;
};

// The client before any session: every accepted event waits in its pending list, where the tests
// read it back.
class CustomEventTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        SetTimeSinceStartupFunction(&TestClock);
        s_Seconds = 100.0;
        AnalyticsClock::Restart();
        m_Settings = PublishTestConnectSettings();
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->m_Enabled = true;
        m_Settings->m_VuruzAnalyticsSettings.m_Enabled = true;
        CreateVuruzAnalytics();
    }
    void TearDown() override
    {
        DestroyVuruzAnalytics();
        WithdrawTestConnectSettings(m_Settings);
        SetTimeSinceStartupFunction(nullptr);
        WebRequestTest::TearDown();
    }

    VuruzAnalytics& Client() { return *GetVuruzAnalytics(); }

    std::vector<Record> Drain()
    {
        std::vector<Record> records;
        Client().GetPendingEvents().HandOver(
            [&](QueuedEventRecord& record) { records.push_back({record.m_Type.c_str(), record.m_Line.c_str()}); });
        return records;
    }
    static size_t Count(const std::vector<Record>& records, const char* type)
    {
        size_t count = 0;
        for (const Record& record : records)
            count += record.type == type ? 1 : 0;
        return count;
    }
    // As a configuration response applied on the worker.
    void Apply(const char* response) { Client().GetRemoteSettings().Ingest(core::string_ref(response), true, true, 200); }

    int32_t Send(CustomEventData& event) { return Client().SendUserCustomEvent(event); }
    int32_t SendNamed(const char* name) { return Client().SendUserCustomEventByName(core::string(name)); }

    VuruzConnectSettings* m_Settings = nullptr;
};

TEST_F(CustomEventTest, DefaultLimitsGiveTheirCodesAndAnEqualValuePasses)
{
    struct Case
    {
        const char* what;
        size_t nameBytes;
        size_t parameters;
        size_t stringBytes; // one more string parameter "s" of this many bytes, when not 0
        bool int32With20ByteKey;
        int32_t result;
    };
    const Case cases[] = {
        {"a 100-byte name", 100, 0, 0, false, 0},
        {"a 101-byte name", 101, 0, 0, false, 4},
        {"10 parameters", 5, 10, 0, false, 0},
        {"11 parameters", 5, 11, 0, false, 3},
        {"a size of 500", 5, 0, 499, false, 0},
        {"a size of 501 with a 20-byte int key", 5, 0, 476, true, 4},
        {"a size of 500 with a 20-byte int key", 5, 0, 475, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CustomEventData event{core::string(std::string(c.nameBytes, 'n').c_str())};
        for (size_t i = 0; i < c.parameters; ++i)
            event.AddBool(core::string(std::to_string(i).c_str()), true);
        if (c.int32With20ByteKey)
            event.AddInt32(core::string(std::string(20, 'k').c_str()), 1);
        if (c.stringBytes != 0)
            event.AddString(core::string("s"), core::string(std::string(c.stringBytes, 'v').c_str()));
        EXPECT_EQ(c.result, Send(event));
        EXPECT_EQ(c.result == 0 ? 1u : 0u, Count(Drain(), "analytics.custom.v1"));
    }
}

TEST_F(CustomEventTest, TheQueuedRecordCarriesTheParametersAndTheName)
{
    CustomEventData event{core::string("levelDone")};
    event.AddInt32(core::string("level"), 7);
    event.AddString(core::string("chapter"), core::string("two"));
    ASSERT_EQ(0, Send(event));
    const std::vector<Record> records = Drain();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(0u, records[0].line.find("{\"type\":\"analytics.custom.v1\",\"msg\":{\"custom_params\":{\"level\":7,"
                                       "\"chapter\":\"two\"},\"ts\":"))
        << records[0].line;
    EXPECT_NE(std::string::npos, records[0].line.find(",\"name\":\"levelDone\"}}"));
}

TEST_F(CustomEventTest, TenParametersOfEveryKindGiveThisExactRecord)
{
    CustomEventData event{core::string("levelDone")};
    // Text after a zero byte is no part of a key or a string; a repeated key keeps its first value.
    const char chapter[] = "fo\"re\\st\n\x01\xc3\xa9\0cut";
    EXPECT_TRUE(event.AddString(core::string("chapter"), core::string(chapter, sizeof(chapter) - 1)));
    EXPECT_TRUE(event.AddInt32(core::string("level"), INT32_MIN));
    EXPECT_FALSE(event.AddInt32(core::string("level"), 3));
    EXPECT_TRUE(event.AddUInt32(core::string("taps"), UINT32_MAX));
    EXPECT_TRUE(event.AddInt64(core::string("score"), INT64_MIN));
    EXPECT_TRUE(event.AddUInt64(core::string("seed"), UINT64_MAX));
    EXPECT_TRUE(event.AddBool(core::string("firstTry"), true));
    EXPECT_TRUE(event.AddBool(core::string("sound"), false));
    EXPECT_TRUE(event.AddDouble(core::string("seconds"), 0.1));
    EXPECT_TRUE(event.AddDouble(core::string("slope"), -std::numeric_limits<double>::infinity()));
    const char key[] = "la\0ng";
    EXPECT_TRUE(event.AddString(core::string(key, sizeof(key) - 1), core::string()));
    ASSERT_EQ(10u, event.GetParameterCount());
    ASSERT_EQ(0, Send(event));
    const std::vector<Record> records = Drain();
    ASSERT_EQ(1u, records.size());
    // The wall clock gives "ts"; the test's start-up clock the rest.
    std::string line = records[0].line;
    const size_t ts = line.find("\"ts\":");
    ASSERT_NE(std::string::npos, ts);
    const size_t digits = line.find_first_not_of("0123456789", ts + 5);
    ASSERT_NE(std::string::npos, digits);
    ASSERT_GT(digits, ts + 5);
    line.replace(ts + 5, digits - ts - 5, "T");
    EXPECT_EQ("{\"type\":\"analytics.custom.v1\",\"msg\":{\"custom_params\":{"
              "\"chapter\":\"fo\\\"re\\\\st\\n\\u0001\xc3\xa9\",\"level\":-2147483648,\"taps\":4294967295,"
              "\"score\":-9223372036854775808,\"seed\":18446744073709551615,\"firstTry\":true,\"sound\":false,"
              "\"seconds\":0.1,\"slope\":-Infinity,\"la\":\"\"},\"ts\":T,\"t_since_start\":100000000,"
              "\"name\":\"levelDone\"}}",
              line);
}

TEST_F(CustomEventTest, TheHundredAndFirstInAnHourIsRefusedAndReportedOnceWithoutAName)
{
    // Names without their own record share one counter.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0, SendNamed(i % 2 == 0 ? "even" : "odd")) << i;
    EXPECT_EQ(5, SendNamed("third"));
    EXPECT_EQ(5, SendNamed("even"));
    const std::vector<Record> records = Drain();
    EXPECT_EQ(100u, Count(records, "analytics.custom.v1"));
    ASSERT_EQ(1u, Count(records, "analytics.customLimitReached.v1"));
    for (const Record& record : records)
    {
        if (record.type != "analytics.customLimitReached.v1")
            continue;
        EXPECT_NE(std::string::npos, record.line.find("\"limit\":100,"));
        EXPECT_EQ(std::string::npos, record.line.find("\"name\"")) << record.line;
    }

    s_Seconds = s_Seconds + 3600.0;
    EXPECT_EQ(0, SendNamed("odd"));
    const std::vector<Record> next = Drain();
    ASSERT_EQ(2u, next.size());
    EXPECT_EQ("analytics.customLimitResumed.v1", next[0].type);
    EXPECT_NE(std::string::npos, next[0].line.find("\"dropped_events\":2}")) << next[0].line;
}

TEST_F(CustomEventTest, ANameWithItsOwnRecordIsCountedAndReportedUnderIt)
{
    Apply(R"({"analytics":{"events":{"custom_limits":{"boss":{"max_event_per_hour":1}}}}})");
    EXPECT_EQ(0, SendNamed("boss"));
    EXPECT_EQ(5, SendNamed("boss"));
    EXPECT_EQ(0, SendNamed("other"));
    const std::vector<Record> records = Drain();
    ASSERT_EQ(1u, Count(records, "analytics.customLimitReached.v1"));
    EXPECT_NE(std::string::npos, records[1].line.find("\"limit\":1,")) << records[1].line;
    EXPECT_NE(std::string::npos, records[1].line.find("\"name\":\"boss\"")) << records[1].line;

    // A later response without the name sends it back to the shared record; one without the
    // section changes nothing.
    Apply(R"({"analytics":{"events":{"custom_limits":{}}}})");
    EXPECT_EQ(0, SendNamed("boss"));
    Apply(R"({"connect":{}})");
    EXPECT_EQ(0, SendNamed("boss"));
}

TEST_F(CustomEventTest, TheSwitchesGiveTheirCodesBeforeAnyLimit)
{
    // No bag at all: the bindings answer before anything is asked, even with analytics off.
    m_Settings->m_VuruzAnalyticsSettings.m_Enabled = false;
    EXPECT_TRUE(InternalCalls::Analytics_Analytics_IsInitialized());
    EXPECT_EQ(6, InternalCalls::Analytics_Analytics_SendCustomEvent(nullptr));
    EXPECT_EQ(1, SendNamed("off"));
    CustomEventData tooBig{core::string(std::string(300, 'n').c_str())};
    EXPECT_EQ(1, Send(tooBig));

    m_Settings->m_VuruzAnalyticsSettings.m_Enabled = true;
    EXPECT_TRUE(Client().IsStatisticOn("analytics"));
    Apply(R"({"analytics":{"enabled":false}})");
    EXPECT_EQ(2, SendNamed("remoteOff"));
    EXPECT_EQ(2, Send(tooBig));
    Client().UpdateCustomEventsStatistic();
    EXPECT_FALSE(Client().IsStatisticOn("analytics"));
    // A later response that leaves "enabled" out keeps it.
    Apply(R"({"analytics":{"events":{}}})");
    EXPECT_EQ(2, SendNamed("stillOff"));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(CustomEventTest, ARecordTheClientDropsIsNotReportedAsSent)
{
    // Nothing collects: the checks pass but the client drops the record at hand-over.
    Client().SetCoreStatsWanted(false);
    Client().UpdateCoreStatsSwitch();
    Client().SetStatistic("analytics", false);
    EXPECT_EQ(2, SendNamed("dropped"));
    Client().SetStatistic("analytics", true);
    EXPECT_EQ(0, SendNamed("pending"));
    EXPECT_EQ(1u, Drain().size());
}

class HitEvent : public BaseAnalyticsEvent
{
public:
    HitEvent() : BaseAnalyticsEvent("hit", 0) {}
};

TEST_F(CustomEventTest, EngineEventsOverTheirHourlyMaximumAreDroppedAndTheNextHourResumes)
{
    Client().SetEventLimit(core::string("analytics.hit.v1"), 3, 10);
    std::vector<bool> accepted;
    for (int i = 0; i < 10; ++i)
    {
        HitEvent hit;
        accepted.push_back(Client().SendEvent(hit, false));
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false, false, false, false, false}), accepted);
    std::vector<Record> records = Drain();
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ("analytics.eventLimitReached.v1", records[3].type);
    EXPECT_NE(std::string::npos, records[3].line.find("\"limit\":3,\"time_remaining_in_msec\":3500000,"
                                                      "\"limit_reached_in_msec\":100000,\"name\":\"analytics.hit.v1\""))
        << records[3].line;

    s_Seconds = s_Seconds + 3600.0;
    HitEvent late;
    EXPECT_TRUE(Client().SendEvent(late, false));
    records = Drain();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("analytics.eventLimitResumed.v1", records[0].type);
    EXPECT_NE(std::string::npos, records[0].line.find("\"dropped_events\":7,\"name\":\"analytics.hit.v1\""))
        << records[0].line;
    EXPECT_EQ("analytics.hit.v1", records[1].type);
}

TEST_F(CustomEventTest, ARegistrationSetsTheLimitsOfItsName)
{
    EXPECT_FALSE(Client().RegisterEvent(core::string("hit"), 10001, 5, core::string("vuruz.hit"), 1, "",
                                        core::string(), false));
    EXPECT_TRUE(Client().RegisterEvent(core::string("hit"), 2, 5, core::string("vuruz.hit"), 1, "",
                                       core::string("taps"), false));
    HitEvent first, second, third;
    EXPECT_TRUE(Client().SendEvent(first, false));
    EXPECT_TRUE(Client().SendEvent(second, false));
    EXPECT_FALSE(Client().SendEvent(third, false));
    EXPECT_EQ(4, static_cast<int>(Client().CheckLimits(core::string(std::string(95, 'x').c_str()), 1, "", true)));
}
} // namespace

namespace
{
TEST_F(CustomEventTest, ModulesAndTheAdvertisingIdentifierSendThroughTheEngineEventPath)
{
    EXPECT_TRUE(Client().SendApiUsage(core::string("Physics2D.Raycast")));
    Client().OnAdsIdReceived(core::string("AD-1"), false, core::string("no consent"));
    Client().OnAdsIdReceived(core::string(), true, core::string());
    Client().OnAdsIdReceived(core::string("AD-2"), true, core::string());
    const std::vector<Record> records = Drain();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("analytics.apiUsage.v1", records[0].type);
    EXPECT_EQ(0u, records[0].line.find("{\"type\":\"analytics.apiUsage.v1\",\"msg\":{\"api_name\":\"Physics2D.Raycast\","))
        << records[0].line;
    EXPECT_EQ("analytics.deviceInfo.v1", records[1].type);
    EXPECT_NE(std::string::npos, records[1].line.find("\"adsid\":\"AD-2\",\"ads_tracking\":true}")) << records[1].line;
}
} // namespace
