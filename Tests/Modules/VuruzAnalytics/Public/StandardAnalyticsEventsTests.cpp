#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <xxhash.h>
#include "Modules/VuruzAnalytics/Public/Events/DeviceInfoEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/EventLimitReachedEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/EventLimitResumedEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/XRDeviceInfoEvent.h"

using namespace VuruzEngine::Analytics;

namespace
{
std::string Message(BaseAnalyticsEvent& event)
{
    event.SetTimestamp(7);
    core::string output;
    SerializeAnalyticsEvent(event, output, 1, "analytics");
    return output.c_str();
}
} // namespace

TEST(StandardAnalyticsEventsTest, TheFingerprintIsTheSeededHashOfTheJoinedFacts)
{
    const char text[] = "17.4" "1.2" "10.42.113f1" "1" "Rift" "CV1";
    EXPECT_EQ(XXH32(text, sizeof(text) - 1, 0x8f37154b),
              DeviceInfoEvent::ComputeHash(core::string("17.4"), core::string("1.2"), core::string("10.42.113f1"),
                                           true, core::string("Rift"), core::string("CV1")));
    EXPECT_NE(DeviceInfoEvent::ComputeHash(core::string("a"), core::string(), core::string(), true, core::string(),
                                           core::string()),
              DeviceInfoEvent::ComputeHash(core::string("a"), core::string(), core::string(), false, core::string(),
                                           core::string()));
}

TEST(StandardAnalyticsEventsTest, TheChangeCheckCollectsOnlyForANewFingerprint)
{
    struct Case
    {
        const char* what;
        bool warmCache;        // the cache already holds this device's facts
        bool sameStoredHash;   // the stored fingerprint is this device's
        bool newAppVersion;    // the cache saw another app version
        bool compareAppVersion;
        bool collects;
    };
    const Case cases[] = {
        {"first check, same device", false, true, false, true, false},
        {"first check, new device", false, false, false, true, true},
        {"nothing changed since the last check", true, false, false, true, false},
        {"a new app version", true, false, true, true, true},
        {"a new app version not compared", true, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DeviceInfoEvent event;
        DeviceInfoCache cache;
        if (c.warmCache)
        {
            cache.osVersion = event.m_OSVersion;
            cache.appVersion = c.newAppVersion ? core::string("0.0-old") : event.m_AppVersion;
            cache.engineVersion = event.m_EngineVersion;
            cache.debugBuild = event.m_DebugBuild;
        }
        const uint32_t stored = c.sameStoredHash ? event.m_DeviceInfoHash : event.m_DeviceInfoHash + 1;
        const uint32_t kept = UpdateDeviceInfoHash(cache, event, stored, c.compareAppVersion);
        EXPECT_EQ(c.collects ? event.m_DeviceInfoHash : stored, kept);
        // Collecting is what fills the device's name and processor count.
        EXPECT_EQ(c.collects, event.m_CpuCount != 0);
        EXPECT_EQ(event.m_AppVersion, cache.appVersion);
    }
}

TEST(StandardAnalyticsEventsTest, TheFullFormFollowsTheRecordOrderAndTheAdsFormCarriesOnlyTheIdentifier)
{
    DeviceInfoEvent full;
    full.CollectDeviceInfo();
    const std::string text = Message(full);
    const char* order[] = {"\"os_ver\"", "\"app_ver\"", "\"debug_build\"", "\"device_info_hash\"", "\"model\"",
                           "\"cpu_count\"", "\"screen\"", "\"lang\"", "\"app_name\"", "\"gfx_device_id\"",
                           "\"gfx_tex\"", "\"gfx_rt\"", "\"render_target_count\""};
    size_t at = 0;
    for (const char* member : order)
    {
        const size_t found = text.find(member, at);
        ASSERT_NE(std::string::npos, found) << member << " in " << text;
        at = found;
    }
    EXPECT_EQ(std::string::npos, text.find("\"adsid\""));
    EXPECT_EQ(std::string::npos, text.find("\"ui_scale\""));

    DeviceInfoEvent ads(core::string("0000-AD"), true);
    EXPECT_EQ("{\"type\":\"analytics.deviceInfo.v1\",\"msg\":{\"ts\":7,\"adsid\":\"0000-AD\",\"ads_tracking\":true}}",
              Message(ads));
    EXPECT_EQ(2u, ads.GetFlags());
}

TEST(StandardAnalyticsEventsTest, LimitAndXREventsWriteOnlyWhatTheyHave)
{
    struct Case
    {
        std::unique_ptr<BaseAnalyticsEvent> event;
        const char* record;
    };
    Case cases[] = {
        {std::make_unique<EventLimitReachedEvent>(100, 600000, 3000000, core::string("hit"), false),
         "{\"type\":\"analytics.eventLimitReached.v1\",\"msg\":{\"ts\":7,\"limit\":100,\"time_remaining_in_msec\":600000,"
         "\"limit_reached_in_msec\":3000000,\"name\":\"hit\"}}"},
        {std::make_unique<EventLimitReachedEvent>(3, 1, 2, core::string(), true),
         "{\"type\":\"analytics.customLimitReached.v1\",\"msg\":{\"ts\":7,\"limit\":3,\"time_remaining_in_msec\":1,"
         "\"limit_reached_in_msec\":2}}"},
        {std::make_unique<EventLimitResumedEvent>(7, core::string("hit"), false),
         "{\"type\":\"analytics.eventLimitResumed.v1\",\"msg\":{\"ts\":7,\"dropped_events\":7,\"name\":\"hit\"}}"},
        {std::make_unique<EventLimitResumedEvent>(1, core::string(), true),
         "{\"type\":\"analytics.customLimitResumed.v1\",\"msg\":{\"ts\":7,\"dropped_events\":1}}"},
        {std::make_unique<XRDeviceInfoEvent>(), "{\"type\":\"analytics.xrDeviceInfo.v1\",\"msg\":{\"ts\":7}}"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.record, Message(*c.event));
}
