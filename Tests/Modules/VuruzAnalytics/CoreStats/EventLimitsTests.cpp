#include <gtest/gtest.h>
#include "Modules/VuruzAnalytics/CoreStats/EventLimits.h"

TEST(EventLimitsTest, FullNamesAreJoinedAndSplitBack)
{
    core::string full;
    MakeFullName(core::string("appStart"), 1, "", "analytics", full);
    EXPECT_EQ("analytics.appStart.v1", std::string(full.c_str()));
    MakeFullName(core::string("frame"), 12, "perf", "analytics", full);
    EXPECT_EQ("perf.frame.v12", std::string(full.c_str()));

    struct Case
    {
        const char* full;
        const char* name;
        uint32_t version;
        const char* prefix;
    };
    const Case cases[] = {
        {"analytics.appStart.v1", "appStart", 1, "analytics"},
        {"perf.frame.vv 42x", "frame", 42, "perf"},
        {"perf.frame.v-3", "frame", 0, "perf"},
        {"perf.frame", "frame", 9, "perf"},
        // Without a point only the name changes.
        {"lonely", "lonely", 9, "kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.full);
        core::string name, prefix("kept");
        uint32_t version = 9;
        SplitFullName(core::string(c.full), name, version, prefix);
        EXPECT_EQ(c.name, std::string(name.c_str()));
        EXPECT_EQ(c.version, version);
        EXPECT_EQ(c.prefix, std::string(prefix.c_str()));
    }
}

TEST(EventLimitsTest, RegistrationChecksComeInTheirOrder)
{
    struct Case
    {
        uint32_t perHour;
        uint32_t items;
        const char* key;
        uint32_t result;
    };
    const Case cases[] = {
        {10000, 1000, "vuruz.ok", EventLimits::kAccepted},
        {10001, 1000, "vuruz.ok", EventLimits::kTooLarge},
        {10000, 1001, "vuruz.ok", EventLimits::kTooManyItems},
        {10001, 1001, "vuruz.ok", EventLimits::kTooLarge},
        {10001, 1001, "other.key", EventLimits::kInvalidRegistration},
        {0, 5, "vuruz.ok", EventLimits::kInvalidRegistration},
        {5, 0, "vuruz.ok", EventLimits::kInvalidRegistration},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.perHour << " " << c.items << " " << c.key);
        EventLimits limits;
        const core::string name("analytics.reg.v1");
        EXPECT_EQ(c.result, limits.Register(name, c.perHour, c.items, core::string(c.key), core::string("why")));
        LimitEventConfig* record = limits.FindLocal(name, false);
        EXPECT_EQ(c.result == EventLimits::kAccepted, record != nullptr);
        if (record != nullptr)
        {
            EXPECT_EQ(c.perHour, record->m_MaxEventPerHour);
            EXPECT_EQ(c.items, record->m_MaxNumOfItems);
            EXPECT_EQ(100u, record->m_Limits);
            EXPECT_EQ("why", std::string(limits.GetDescription(name)->c_str()));
        }
    }
}

TEST(EventLimitsTest, AnAutomaticRecordAllowsTenThousandAnHour)
{
    EventLimits limits;
    EXPECT_EQ(nullptr, limits.FindLocal(core::string("a.b.v1"), false));
    LimitEventConfig* record = limits.FindLocal(core::string("a.b.v1"), true);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(10000u, record->m_MaxEventPerHour);
    EXPECT_EQ(100u, record->m_MaxNumOfItems);
    EXPECT_EQ(record, limits.FindLocal(core::string("a.b.v1"), false));
}

TEST(EventLimitsTest, AFullWindowRefusesAndReportsOnceThenTheNextHourResumes)
{
    EventHourCounter counter;
    const uint64_t t0 = 5000;
    std::vector<int> reports;
    int accepted = 0;
    for (int i = 0; i < 10; ++i)
    {
        const HourlyCheckResult result = CheckHourlyLimit(counter, 3, t0 + static_cast<uint64_t>(i));
        accepted += result.accepted ? 1 : 0;
        reports.push_back(result.report);
        if (result.report == HourlyCheckResult::kReportReached)
        {
            EXPECT_EQ(t0 + static_cast<uint64_t>(i), result.elapsedMs);
        }
    }
    EXPECT_EQ(3, accepted);
    EXPECT_EQ((std::vector<int>{0, 0, 0, HourlyCheckResult::kReportReached, 0, 0, 0, 0, 0, 0}), reports);
    EXPECT_EQ(7u, counter.dropped);

    // The first window ran from start-up: its last millisecond still refuses.
    EXPECT_FALSE(CheckHourlyLimit(counter, 3, kEventLimitWindowMs - 1).accepted);
    const HourlyCheckResult next = CheckHourlyLimit(counter, 3, kEventLimitWindowMs);
    EXPECT_TRUE(next.accepted);
    EXPECT_EQ(HourlyCheckResult::kReportResumed, next.report);
    EXPECT_EQ(8u, next.dropped);
    EXPECT_EQ(1u, counter.count);
    EXPECT_EQ(HourlyCheckResult::kNoReport, CheckHourlyLimit(counter, 3, kEventLimitWindowMs + 1).report);
}
