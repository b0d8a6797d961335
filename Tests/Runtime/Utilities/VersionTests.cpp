/*
 * Feeds version texts to ParseVersion and checks the five fields it leaves and the errors it logs,
 * then checks VersionLess on parsed pairs and the engine's own version. The fixture registers a
 * log callback that copies records into a vector owned by the running test. As the callback is a
 * free function, it reaches that vector through a file-level pointer, which is valid only between
 * SetUp and TearDown.
 */
#include "Runtime/Utilities/Version.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
struct PostedLog
{
    std::string message;
    int32_t mode;
};
std::vector<PostedLog>* s_Posted = nullptr;

void RecordLog(const LogRecord& record, LogType, bool)
{
    s_Posted->push_back({record.message, record.mode});
}

class VersionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        s_Posted = &m_Posted;
        GetGlobalCallbacks().logCallbacks.Register(&RecordLog);
    }
    void TearDown() override
    {
        // Unregister first: RecordLog dereferences s_Posted without a null check, so a message
        // logged after the reset below would crash.
        GetGlobalCallbacks().logCallbacks.Unregister(&RecordLog);
        s_Posted = nullptr;
    }

    std::vector<PostedLog> m_Posted;
    TestLogRecorder m_Output;
};

std::vector<int32_t> Fields(const Version& v)
{
    return {v.major, v.minor, v.build, v.releaseType, v.releaseNumber};
}

struct ParseCase
{
    const char* text;
    std::vector<int32_t> expected;
    const char* error; // null: no error expected
};
} // namespace

TEST_F(VersionTest, ParsesTextsAndReportsEachKindOfError)
{
    // Fields are listed as major, minor, build, release type, release number, with types a=0, b=1,
    // f=2, p=3, x=4. Text that ends before a letter counts as f, so "2018" gives type 2 and number
    // 0. An error before the letter leaves type 0, while "1.2.3b?" fails after it and keeps 1.
    // Digits after x are not read: "1.2.3x9" has number 0.
    const ParseCase cases[] = {
        {"10.42.113f1", {10, 42, 113, 2, 1}, nullptr},
        {"5.0.0a1", {5, 0, 0, 0, 1}, nullptr},
        {"2018", {2018, 0, 0, 2, 0}, nullptr},
        {"1.2", {1, 2, 0, 2, 0}, nullptr},
        {"1.", {1, 0, 0, 2, 0}, nullptr},
        {"", {0, 0, 0, 2, 0}, nullptr},
        {"1.2.3X", {1, 2, 3, 4, 0}, nullptr},
        {"1.2.3x9", {1, 2, 3, 4, 0}, nullptr},
        {"3.4.5B2", {3, 4, 5, 1, 2}, nullptr},
        {"3.4.5p12", {3, 4, 5, 3, 12}, nullptr},
        {"3.4.5f", {3, 4, 5, 2, 0}, nullptr},
        {"3.4.5f7 trailing", {3, 4, 5, 2, 7}, nullptr},
        {"1-2", {1, 0, 0, 0, 0}, "Invalid version provided - separator (.) or end of string expected, got -"},
        {"1.2.3q4",
         {1, 2, 3, 0, 0},
         "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got q"},
        {"1.x", {1, 0, 0, 0, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got x"},
        {"1.2.3b?", {1, 2, 3, 1, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got ?"},
        {"v1", {0, 0, 0, 0, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got v"},
    };
    for (const ParseCase& c : cases)
    {
        m_Posted.clear();
        Version v;
        v.major = 99; // stale content must be cleared
        v.releaseNumber = 99;
        ParseVersion(v, c.text);
        EXPECT_EQ(c.expected, Fields(v)) << c.text;
        if (c.error == nullptr)
        {
            EXPECT_TRUE(m_Posted.empty()) << c.text;
            continue;
        }
        // ASSERT, because the next lines index the first entry.
        ASSERT_EQ(1u, m_Posted.size()) << c.text;
        EXPECT_EQ(c.error, m_Posted[0].message);
        EXPECT_EQ(kLogModeError, m_Posted[0].mode);
    }
}

TEST_F(VersionTest, HugeNumberWrapsInsteadOfOverflowing)
{
    Version v;
    // 4294967297 is 2^32 + 1, so a 32-bit major wraps to 1, and parsing still goes on to the
    // minor.
    ParseVersion(v, "4294967297.1");
    EXPECT_EQ(1, v.major);
    EXPECT_EQ(1, v.minor);
}

TEST_F(VersionTest, LessComparesFieldsInOrder)
{
    // The first differing field decides: "1.2.3b9" is below "1.2.3f0" because b (1) is below f
    // (2), whatever the numbers after them. Numbers compare by value, so f2 is below f10.
    const struct
    {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"5.0.0a1", "10.42.113f1", true}, {"10.42.113f1", "5.0.0a1", false},
        {"1.2.3f1", "1.2.3f1", false},    {"1.2.3b9", "1.2.3f0", true},
        {"1.2.3f2", "1.2.3f10", true},    {"1.3", "1.2.9", false},
        {"1.2.3p1", "1.2.3x", true},      {"2", "10", true},
    };
    for (const auto& c : cases)
    {
        Version a, b;
        ParseVersion(a, c.a);
        ParseVersion(b, c.b);
        EXPECT_EQ(c.less, VersionLess(a, b)) << c.a << " < " << c.b;
    }
}

TEST_F(VersionTest, EngineVersionIsParsedAtStartUp)
{
    EXPECT_STREQ("10.42.113f1", GetVuruzVersionText());
    EXPECT_STREQ("10.42.113f1_4c7a02e9b6d3", GetVuruzFullVersionText());
    EXPECT_EQ((std::vector<int32_t>{10, 42, 113, 2, 1}), Fields(GetVuruzVersion()));
    EXPECT_TRUE(m_Posted.empty());
}
