#include <gtest/gtest.h>
#include <string>
#include "Modules/VuruzAnalytics/Public/PersistentValues.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

using VuruzEngine::Analytics::PersistentValues;

namespace
{
std::string Text(PersistentValues& values)
{
    core::string text;
    values.ToJson(text);
    return text.c_str();
}

PersistentValues Filled()
{
    PersistentValues values;
    values.m_ConfigEtag = "etag-1";
    values.m_EngineVersion = "10.42.113f1";
    values.m_AppVersion = "1.2";
    values.m_AppInfoHash = 77;
    values.m_AppInstalled = true;
    values.m_RegisteredEvents = {{"b", 2}, {"a", 1}};
    return values;
}
} // namespace

TEST(PersistentValuesTest, FreshRecordText)
{
    PersistentValues values;
    EXPECT_EQ(Text(values), "{\"config_etag\":\"\",\"app_info_hash\":0,\"app_installed\":false,\"engine_ver\":\"\","
                            "\"app_ver\":\"\",\"registered_events\":[]}");
}

TEST(PersistentValuesTest, RoundTripKeepsEveryField)
{
    PersistentValues values = Filled();
    const std::string text = Text(values);
    EXPECT_NE(text.find("\"registered_events\":[{\"first\":\"a\",\"second\":1},{\"first\":\"b\",\"second\":2}]"),
              std::string::npos);
    PersistentValues read;
    ASSERT_TRUE(read.FromJson(text.c_str()));
    EXPECT_EQ(Text(read), text);
}

TEST(PersistentValuesTest, ReadsMergeIntoTheRecord)
{
    struct Case
    {
        const char* text;
        bool result;
        const char* changed; // the member whose text differs afterwards, or null
        const char* log;
    };
    const Case cases[] = {
        {"{\"app_ver\":\"2.0\"}", true, "\"app_ver\":\"2.0\"", nullptr},
        {"{\"registered_events\":[{\"first\":\"x\",\"second\":5},{\"first\":\"x\",\"second\":6}]}", true,
         "\"registered_events\":[{\"first\":\"x\",\"second\":5}]", nullptr},
        {"{\"registered_events\":null}", true, "\"registered_events\":[]", nullptr},
        {"{\"registered_events\":{\"x\":1}}", true, nullptr, "Unexpected node type."},
        {"", false, nullptr, nullptr},
        {"{\"app_installed\":false", false, nullptr, nullptr},
        {"not json", false, nullptr, nullptr},
        {"[1,2]", false, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        PersistentValues values = Filled();
        const std::string before = Text(values);
        EXPECT_EQ(values.FromJson(c.text), c.result) << c.text;
        const std::string after = Text(values);
        if (c.changed == nullptr)
            EXPECT_EQ(after, before) << c.text;
        else
            EXPECT_NE(after.find(c.changed), std::string::npos) << c.text << " gave " << after;
        // Members the text did not name stay.
        EXPECT_NE(after.find("\"app_installed\":true"), std::string::npos) << c.text;
        const std::string logged = log.Text();
        if (c.log != nullptr)
            EXPECT_NE(logged.find(c.log), std::string::npos) << c.text;
        else
            EXPECT_EQ(logged.find("Unexpected"), std::string::npos) << c.text;
    }
}

TEST(PersistentValuesTest, ResetForgetsTheReportsOnly)
{
    PersistentValues values = Filled();
    values.Reset();
    EXPECT_EQ(Text(values), "{\"config_etag\":\"\",\"app_info_hash\":0,\"app_installed\":false,\"engine_ver\":"
                            "\"10.42.113f1\",\"app_ver\":\"1.2\",\"registered_events\":[{\"first\":\"a\",\"second\":1},"
                            "{\"first\":\"b\",\"second\":2}]}");
}
