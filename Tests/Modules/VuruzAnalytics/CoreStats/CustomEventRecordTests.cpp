#include <gtest/gtest.h>
#include <string>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/CoreStats/CustomEventRecord.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

using VuruzEngine::Analytics::CustomEventData;
using VuruzEngine::Analytics::CustomEventRecord;
using VuruzEngine::Analytics::SerializeAnalyticsEvent;

namespace
{
std::string Line(CustomEventRecord& record)
{
    core::string output;
    SerializeAnalyticsEvent(record, output, 1, "analytics");
    return output.c_str();
}

void Fill(CustomEventData& data)
{
    data.AddInt32(core::string("level"), -7);
    data.AddString(core::string("chapter"), core::string("two"));
    data.AddDouble(core::string("seconds"), 2.5);
}

TEST(CustomEventRecordTest, PrintedAndWrittenAsADocumentTheRecordIsTheSame)
{
    CustomEventData data{core::string("levelDone")};
    Fill(data);
    CustomEventRecord printed(data);
    printed.SetTimestamp(5);
    const std::string line = Line(printed);
    EXPECT_EQ("{\"type\":\"analytics.custom.v1\",\"msg\":{\"custom_params\":{\"level\":-7,\"chapter\":\"two\","
              "\"seconds\":2.5},\"ts\":5,\"name\":\"levelDone\"}}",
              line);

    CustomEventRecord written(data);
    written.SetTimestamp(5);
    JSONWrite document(0);
    written.WriteFields(document);
    core::string fields;
    ASSERT_TRUE(document.OutputToString(fields));
    EXPECT_EQ("{\"type\":\"analytics.custom.v1\",\"msg\":" + std::string(fields.c_str()) + "}", line);
    EXPECT_EQ(data.GetByteTotal(), written.GetParamsSize());
}

TEST(CustomEventRecordTest, OnlyTheFirstWriteHasTheNamedParameters)
{
    CustomEventData data{core::string("levelDone")};
    Fill(data);
    const std::string bare = "{\"type\":\"analytics.custom.v1\",\"msg\":{\"ts\":0,\"name\":\"levelDone\"}}";

    CustomEventRecord printedFirst(data);
    EXPECT_NE(std::string::npos, Line(printedFirst).find("\"custom_params\""));
    EXPECT_EQ(bare, Line(printedFirst));
    JSONWrite document(0);
    printedFirst.WriteFields(document);
    core::string fields;
    ASSERT_TRUE(document.OutputToString(fields));
    EXPECT_EQ("{\"ts\":0,\"name\":\"levelDone\"}", std::string(fields.c_str()));

    CustomEventRecord writtenFirst(data);
    JSONWrite first(0);
    writtenFirst.WriteFields(first);
    EXPECT_EQ(bare, Line(writtenFirst));
    // The bag keeps its parameters for the next record.
    EXPECT_EQ(3u, data.GetParameterCount());
}

TEST(CustomEventRecordTest, WithoutAParameterNameTheParametersAreFieldsOfEveryWrite)
{
    CustomEventData data{core::string("levelDone")};
    Fill(data);
    const std::string fields = "{\"type\":\"analytics.custom.v1\",\"msg\":{\"level\":-7,\"chapter\":\"two\","
                               "\"seconds\":2.5,\"ts\":0,\"name\":\"levelDone\"}}";
    CustomEventRecord printed(data);
    printed.SetParamName(core::string());
    EXPECT_EQ(fields, Line(printed));
    EXPECT_EQ(fields, Line(printed));

    CustomEventRecord written(data);
    written.SetParamName(core::string());
    JSONWrite document(0);
    written.WriteFields(document);
    EXPECT_EQ(fields, Line(written));
}

TEST(CustomEventRecordTest, ABagWithoutParametersGivesNoParameterObject)
{
    CustomEventData data{core::string("bare")};
    CustomEventRecord record(data);
    EXPECT_EQ("{\"type\":\"analytics.custom.v1\",\"msg\":{\"ts\":0,\"name\":\"bare\"}}", Line(record));
}
} // namespace
