#include <gtest/gtest.h>
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
TEST(DispatchConfigTest, FramingsPutHeaderAndRecordsTogetherWithoutSpaces)
{
    DispatchConfig config;
    struct Case
    {
        int framing;
        const char* header;
        const char* events;
        const char* body;
    };
    const Case cases[] = {
        {1, "{\"h\":1}", "{\"e\":1},{\"e\":2}", "{\"header\":{\"h\":1},\"events\":{\"e\":1},{\"e\":2}}"},
        {1, "", "{\"e\":1}", "{\"events\":{\"e\":1}}"},
        {1, "{\"h\":1}", "", "{\"header\":{\"h\":1}}"},
        {1, "", "", "{}"},
        {2, "{\"h\":1}", "{\"e\":1}\n{\"e\":2}\n", "{\"common\":{\"h\":1}}\n{\"e\":1}\n{\"e\":2}\n"},
        {2, "", "{\"e\":1}\n", "{\"e\":1}\n"},
    };
    for (const Case& c : cases)
    {
        core::string body;
        if (c.framing == 1)
            config.AppendFraming1(c.header, c.events, body);
        else
            config.AppendFraming2(c.header, c.events, body);
        EXPECT_STREQ(c.body, body.c_str());
    }
}

TEST(DispatchConfigTest, DefaultsAndTheRemoteSettingsWithTheirFallbacks)
{
    DispatchConfig config;
    EXPECT_EQ(1u, config.m_Framing);
    EXPECT_EQ(1u, config.m_MaxKBytesInGroup);
    EXPECT_EQ(1u, config.m_MaxEventsInGroup);
    EXPECT_EQ(2592000u, config.m_ArchivedSessionExpirySec);
    EXPECT_EQ(20u, config.m_MaxContinuousRequests);
    EXPECT_EQ(60u, config.m_ContinuousPauseSec);
    EXPECT_EQ(0u, config.m_RetryDelaysSec.size());

    ConfigValue remote;
    remote.m_Session.m_Grouping.m_MaxKBytesInGroup = 64;
    remote.m_Session.m_Grouping.m_MaxNumInGroup = 50;
    remote.m_EventsNewEndPoint = "http://remote/new";
    config.FillFrom(remote, 0, "http://old", "http://new");
    EXPECT_EQ(64u, config.m_MaxKBytesInGroup);
    EXPECT_EQ(50u, config.m_MaxEventsInGroup);
    EXPECT_EQ(1u, config.m_Framing);
    EXPECT_STREQ("http://old", config.UrlFor(1, "http://own").c_str());
    EXPECT_STREQ("http://remote/new", config.UrlFor(2, "http://own").c_str());
    EXPECT_STREQ("http://own", config.UrlFor(3, "http://own").c_str());
    EXPECT_STREQ("http://remote/new", config.UrlFor(3, "").c_str());
    config.FillFrom(remote, 1, "http://old", "http://new");
    EXPECT_EQ(2u, config.m_Framing);
}

double s_Startup = 50.0;
double FakeStartup()
{
    return s_Startup;
}

TEST(AnalyticsClockTest, StampsFollowTheStartupClockFromOneWallReading)
{
    SetTimeSinceStartupFunction(&FakeStartup);
    AnalyticsClock::Restart();
    const uint64_t first = AnalyticsClock::EpochMs();
    s_Startup += 2.5;
    EXPECT_EQ(first + 2500, AnalyticsClock::EpochMs());
    EXPECT_DOUBLE_EQ(52500.0, AnalyticsClock::NowMs());
    EXPECT_EQ(52u, AnalyticsClock::SecondsSinceStartup());
    // 2020-01-01 lies before any run of these tests.
    EXPECT_GT(first, 1577836800000u);
    SetTimeSinceStartupFunction(nullptr);
    AnalyticsClock::Restart();
}
} // namespace
