/*
 * Pins the exact JSON of event records and of the common header. An event gathers parameters
 * through its writer and takes its times from setters; SerializeAnalyticsEvent then writes the
 * record to an output string and returns the type. Whole strings are compared, so member order
 * counts: parameters first, then ts, t_since_start and name. The header tests do the same for
 * AnalyticsCommonHeader, bare and wrapped under a name.
 */
#include <gtest/gtest.h>
#include <string>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsCommonHeader.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"

using VuruzEngine::Analytics::BaseAnalyticsEvent;
using VuruzEngine::Analytics::BaseAnalyticsEventWithParam;
using VuruzEngine::Analytics::SerializeAnalyticsEvent;
using VuruzEngine::Analytics::UserCustomEvent;

namespace
{
// Takes the event by non-const reference because writing can change it: named parameters are gone
// after the first call. The type is handed back only when asked for.
std::string Record(BaseAnalyticsEvent& event, uint32_t version, const char* prefix, std::string* type = nullptr)
{
    core::string output;
    const core::string written = SerializeAnalyticsEvent(event, output, version, prefix);
    if (type != nullptr)
        *type = written.c_str();
    return output.c_str();
}
} // namespace

TEST(AnalyticsEventRecordTest, CustomEventWithOneStringParameterIsTheClientsRecord)
{
    UserCustomEvent event(core::string("Hit"));
    event.GetParamWriter().Transfer(core::string("v"), "k");
    event.SetTimestamp(1700000000123ull);
    event.SetTimeSinceStart(4500);
    std::string type;
    EXPECT_EQ(Record(event, 1, "analytics", &type),
              "{\"type\":\"analytics.custom.v1\",\"msg\":{\"custom_params\":{\"k\":\"v\"},\"ts\":1700000000123,"
              "\"t_since_start\":4500,\"name\":\"Hit\"}}");
    EXPECT_EQ(type, "analytics.custom.v1");
}

TEST(AnalyticsEventRecordTest, EmptyMembersAreLeftOut)
{
    UserCustomEvent event(core::string("Bare"));
    event.SetTimestamp(7);
    // With no parameters and no time since start, both members are absent. The timestamp differs:
    // it is written even when it is 0, as the cases further down show.
    EXPECT_EQ(Record(event, 1, "analytics"), "{\"type\":\"analytics.custom.v1\",\"msg\":{\"ts\":7,\"name\":\"Bare\"}}");
}

TEST(AnalyticsEventRecordTest, VersionAndPrefixMakeTheType)
{
    struct Case
    {
        uint32_t version;
        const char* prefix;
        const char* type;
        const char* record;
    };
    // Version 0 gives the flat form: the bare name as type, the prefix ignored and no "msg"
    // object. Other versions nest the members in "msg" and append the version, and a null prefix
    // drops out together with its dot.
    const Case cases[] = {
        {0, "analytics", "custom", "{\"type\":\"custom\",\"ts\":0,\"name\":\"n\"}"},
        {3, "analytics", "analytics.custom.v3", "{\"type\":\"analytics.custom.v3\",\"msg\":{\"ts\":0,\"name\":\"n\"}}"},
        {2, nullptr, "custom.v2", "{\"type\":\"custom.v2\",\"msg\":{\"ts\":0,\"name\":\"n\"}}"},
    };
    for (const Case& c : cases)
    {
        UserCustomEvent event(core::string("n"));
        std::string type;
        EXPECT_EQ(Record(event, c.version, c.prefix, &type), c.record) << c.version;
        EXPECT_EQ(type, c.type);
    }
}

TEST(AnalyticsEventRecordTest, UnnamedParametersBecomeTheEventsFieldsAndStay)
{
    // No parameter name is set, so the parameters are written straight into the message instead of
    // into an object of their own.
    BaseAnalyticsEventWithParam event("deviceInfo", 0);
    event.GetParamWriter().Transfer(int32_t(42), "cores");
    event.SetTimestamp(5);
    const std::string expected = "{\"type\":\"analytics.deviceInfo.v1\",\"msg\":{\"cores\":42,\"ts\":5}}";
    EXPECT_EQ(Record(event, 1, "analytics"), expected);
    // The second write must match the first, as unnamed parameters are not used up by writing.
    EXPECT_EQ(Record(event, 1, "analytics"), expected);
    // Flat, the record's own "type" stays first.
    EXPECT_EQ(Record(event, 0, nullptr), "{\"type\":\"deviceInfo\",\"cores\":42,\"ts\":5}");
}

TEST(AnalyticsEventRecordTest, NamedParametersMoveOutOnTheFirstWrite)
{
    UserCustomEvent event(core::string("Once"));
    event.GetParamWriter().Transfer(true, "b");
    EXPECT_NE(Record(event, 1, "analytics").find("\"custom_params\":{\"b\":true}"), std::string::npos);
    // The first write has moved the parameters out, so an event with named parameters gives its
    // full record just once.
    EXPECT_EQ(Record(event, 1, "analytics"), "{\"type\":\"analytics.custom.v1\",\"msg\":{\"ts\":0,\"name\":\"Once\"}}");
}

TEST(AnalyticsEventRecordTest, ParametersOfTheCreatorsWriter)
{
    // The event is given the address of this writer, which is declared first and so outlives it.
    JSONWrite params(0);
    params.Transfer(core::string("x"), "level");
    BaseAnalyticsEventWithParam event(&params);
    // The name turns the parameters into a nested object "p". The event itself was given no name,
    // and its empty type is still written.
    event.SetParamName(core::string("p"));
    EXPECT_EQ(Record(event, 0, nullptr), "{\"type\":\"\",\"p\":{\"level\":\"x\"},\"ts\":0}");
}

TEST(AnalyticsCommonHeaderTest, RequiredMembersAlwaysOptionalOnlyWhenSet)
{
    AnalyticsCommonHeader header;
    header.m_AppId = "local.abc";
    header.m_UserId = "u1";
    header.m_Platform = "IPhonePlayer";
    header.m_PlatformId = 8;
    header.m_SdkVersion = "u10.42.113f1";
    core::string text;
    header.ToJson(text);
    // Session id 0 is still written because it is a required member, while the optional ones are
    // left out until they are set.
    EXPECT_STREQ(text.c_str(), "{\"appid\":\"local.abc\",\"userid\":\"u1\",\"sessionid\":0,\"platform\":\"IPhonePlayer\","
                               "\"platformid\":8,\"sdk_ver\":\"u10.42.113f1\"}");

    header.m_SessionId = 9;
    header.m_SessionCount = 3;
    header.m_DebugDevice = true;
    header.m_DeviceId = "unknown";
    header.m_ServiceDisabled = true;
    header.m_SessionTags = {"a", "b"};
    // The same string is passed again and must hold the new header alone, so ToJson replaces the
    // text rather than appending to it.
    header.ToJson(text);
    EXPECT_STREQ(text.c_str(), "{\"appid\":\"local.abc\",\"userid\":\"u1\",\"sessionid\":9,\"platform\":\"IPhonePlayer\","
                               "\"platformid\":8,\"sdk_ver\":\"u10.42.113f1\",\"session_count\":3,\"debug_device\":true,"
                               "\"deviceid\":\"unknown\",\"service_disabled\":true,\"session_tags\":[\"a\",\"b\"]}");
}

TEST(AnalyticsCommonHeaderTest, NamedFormWrapsWithTheTimeLast)
{
    AnalyticsCommonHeader header;
    header.m_AppId = "a";
    // A time of 0 counts as not set and leaves t_since_start out; 1500 is written as the last
    // member inside the named object.
    for (const uint64_t time : {uint64_t(0), uint64_t(1500)})
    {
        // A new writer for each pass keeps the first header out of the second text.
        JSONWrite writer(0);
        core::string text;
        header.ToNamedJson(writer, "common", text, time);
        const std::string inner = "\"appid\":\"a\",\"userid\":\"\",\"sessionid\":0,\"platform\":\"\",\"platformid\":0,"
                                  "\"sdk_ver\":\"\"";
        EXPECT_EQ(std::string(text.c_str()),
                  "{\"common\":{" + inner + (time != 0 ? ",\"t_since_start\":1500" : "") + "}}");
    }
}
