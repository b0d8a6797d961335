#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
void Merge(ConfigValue& config, const std::string& connect)
{
    std::string text = "{\"connect\":" + connect + "}";
    JSONRead reader(&text[0], 0, false);
    config.Read("connect", reader);
}

std::vector<int32_t> List(const dynamic_array<int32_t>& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}
} // namespace

TEST(ConfigValueTest, FreshRecordHoldsTheDefaults)
{
    ConfigValue config;
    Merge(config, "{}");
    EXPECT_TRUE(config.m_Enabled);
    EXPECT_FALSE(config.m_LimitUserTracking);
    EXPECT_EQ(config.m_ProtocolVersion, -1);
    EXPECT_TRUE(config.m_EventsEndPoint.empty() && config.m_EventsNewEndPoint.empty() && config.m_ConfigEndPoint.empty());
    EXPECT_EQ(List(config.m_AppRunningTimeoutInSec), (std::vector<int32_t>{60, 120, 120, 300, 600, 900}));
    EXPECT_EQ(List(config.m_Session.m_DispatchRetryInSec), (std::vector<int32_t>{1, 2, 30, 60, 120, 300}));
    const GroupingConfig& g = config.m_Session.m_Grouping;
    EXPECT_EQ((std::vector<uint32_t>{g.m_MaxNumInQueue, g.m_MaxNumInGroup, g.m_MaxKBytesInGroup, g.m_MaxTimeoutInSec,
                                     g.m_ArchivedSessionExpiryTimeInSec, g.m_MaxContinuousRequest,
                                     g.m_MaxContinuousRequestTimeoutInSec}),
              (std::vector<uint32_t>{300, 30, 300, 300, 2592000, 20, 60}));
    EXPECT_TRUE(config.m_Events.m_Limits.empty());
}

TEST(ConfigValueTest, NumberListsKeepTheirValuesUnlessTheNewOneSaysSomething)
{
    struct Case
    {
        std::string list;
        std::vector<int32_t> result; // empty: the list keeps its values
    };
    std::string twentyFive = "[";
    std::vector<int32_t> firstTwenty;
    for (int i = 1; i <= 25; ++i)
    {
        twentyFive += std::to_string(i) + (i < 25 ? "," : "]");
        if (i <= 20)
            firstTwenty.push_back(i);
    }
    const Case cases[] = {{"[0,0]", {}}, {"[30,0,90]", {30, 90}}, {"[]", {}}, {"null", {}}, {twentyFive, firstTwenty}};
    for (const Case& c : cases)
    {
        ConfigValue config;
        Merge(config, "{\"app_running_timeout_in_sec\":" + c.list + ",\"session\":{\"dispatch_retry_in_sec\":" + c.list +
                          "}}");
        const std::vector<int32_t> timeouts{60, 120, 120, 300, 600, 900};
        const std::vector<int32_t> retries{1, 2, 30, 60, 120, 300};
        EXPECT_EQ(List(config.m_AppRunningTimeoutInSec), c.result.empty() ? timeouts : c.result) << c.list;
        EXPECT_EQ(List(config.m_Session.m_DispatchRetryInSec), c.result.empty() ? retries : c.result) << c.list;
    }
}

TEST(ConfigValueTest, LaterResponsesMergeIntoEarlierOnes)
{
    ConfigValue config;
    Merge(config, "{\"enabled\":false,\"events_end_point\":\"https://e\",\"protocol_version\":2,"
                  "\"session\":{\"grouping\":{\"max_num_in_group\":0}}}");
    Merge(config, "{\"config_end_point\":\"https://c\"}");
    EXPECT_FALSE(config.m_Enabled);
    EXPECT_STREQ(config.m_EventsEndPoint.c_str(), "https://e");
    EXPECT_STREQ(config.m_ConfigEndPoint.c_str(), "https://c");
    EXPECT_EQ(config.m_ProtocolVersion, 2);
    EXPECT_EQ(config.m_Session.m_Grouping.m_MaxNumInGroup, 0u);
    EXPECT_EQ(config.m_Session.m_Grouping.m_MaxNumInQueue, 300u);
}

TEST(ConfigValueTest, LimitsReadByTheirShape)
{
    struct Case
    {
        const char* limits;
        // name and "limits" of each entry afterwards; the map starts as {"old"}
        std::vector<std::pair<std::string, uint32_t>> entries;
        bool logs;
    };
    const Case cases[] = {
        {"{\"a\":{\"limits\":5}}", {{"a", 5}}, false},
        {"{\"a\":{\"limits\":1},\"a\":{\"limits\":2}}", {{"a", 2}}, false},
        {"[{\"first\":\"a\",\"second\":{\"limits\":1}},{\"first\":\"a\",\"second\":{\"limits\":2}}]", {{"a", 1}}, false},
        {"null", {}, false},
        {"7", {{"old", 100}}, true},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        ConfigValue config;
        Merge(config, "{\"events\":{\"limits\":{\"old\":{}}}}");
        Merge(config, std::string("{\"events\":{\"limits\":") + c.limits + "}}");
        std::vector<std::pair<std::string, uint32_t>> entries;
        for (const auto& entry : config.m_Events.m_Limits)
            entries.emplace_back(entry.first.c_str(), entry.second.m_Limits);
        EXPECT_EQ(entries, c.entries) << c.limits;
        EXPECT_EQ(log.Text().find("Unexpected node type.") != std::string::npos, c.logs) << c.limits;
    }
    ConfigValue config;
    Merge(config, "{\"events\":{\"limits\":{\"a\":{\"limits\":5,\"continuous_event_config\":{\"collector_name\":\"fps\","
                  "\"interval\":1.5}}}}}");
    const LimitEventConfig& a = config.m_Events.m_Limits.at(core::string("a"));
    EXPECT_EQ((std::vector<uint32_t>{a.m_Enabled, a.m_Limits, a.m_MaxEventPerHour, a.m_MaxNumOfItems, a.m_MaxTotalItemsSize}),
              (std::vector<uint32_t>{1, 5, 100, 10, 500}));
    EXPECT_STREQ(a.m_ContinuousEventConfig.m_CollectorName.c_str(), "fps");
    EXPECT_FLOAT_EQ(a.m_ContinuousEventConfig.m_Interval, 1.5f);
}

TEST(ConfigValueTest, AbsentSectionChangesNothing)
{
    ConfigValue config;
    config.m_ProtocolVersion = 4;
    std::string text = "{\"analytics\":{\"protocol_version\":9}}";
    JSONRead reader(&text[0], 0, false);
    config.Read("connect", reader);
    EXPECT_EQ(config.m_ProtocolVersion, 4);
}
