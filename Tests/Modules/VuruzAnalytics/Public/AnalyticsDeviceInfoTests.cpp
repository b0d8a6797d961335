/*
 * Checks the static queries of AnalyticsDeviceInfo: cutting the driver out of a graphics version,
 * naming install modes, and the answers given when neither build settings nor a screen exist.
 */
#include <gtest/gtest.h>
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"
#include "Runtime/Misc/BuildSettings.h"

namespace
{
TEST(AnalyticsDeviceInfoTest, TheGraphicsVersionLosesTheDriverAndItsSeparator)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* expected;
    };
    // The driver is cut when text and a separator come before it, so "3 Mesa" gives "3". A driver
    // at the very start, or with a single character before it as in "aMesa", leaves the version
    // whole.
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 3.2"},
        {"Mesa 22.3.6 OpenGL ES", "Mesa 22.3.6", "Mesa 22.3.6 OpenGL ES"},
        {"3 Mesa", "Mesa", "3"},
        {"aMesa", "Mesa", "aMesa"},
        {"OpenGL ES 3.2", "", "OpenGL ES 3.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(AnalyticsDeviceInfo::StripDriverFromVersion(c.version, c.driver).c_str()), c.expected)
            << c.version;
}

TEST(AnalyticsDeviceInfoTest, InstallModesNameTheFiveKinds)
{
    const char* const expected[] = {"", "store", "dev_release", "adhoc", "enterprise", "editor", ""};
    // Runs one past the named modes 1 to 5 at both ends; 0 and 6 give an empty text, not null.
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_STREQ(AnalyticsDeviceInfo::GetInstallModeText(mode), expected[mode]) << mode;
    EXPECT_STREQ(AnalyticsDeviceInfo::GetInstallModeText(-1), "");
}

TEST(AnalyticsDeviceInfoTest, WithoutBuildSettingsOrScreenTheAnswersAreEmpty)
{
    // The empty answers below depend on this: no build settings may be loaded in the test process.
    ASSERT_EQ(GetBuildSettingsPtr(), nullptr);
    EXPECT_TRUE(AnalyticsDeviceInfo::GetBuildGuid().empty());
    EXPECT_TRUE(AnalyticsDeviceInfo::GetAppBuildVersion().empty());
    EXPECT_EQ(AnalyticsDeviceInfo::GetScreenSize(), "0 x 0");
    EXPECT_EQ(AnalyticsDeviceInfo::GetScreenDPI(), 0u);
    EXPECT_FALSE(AnalyticsDeviceInfo::IsFullscreen());
    EXPECT_TRUE(AnalyticsDeviceInfo::GetXRDeviceName().empty());
    EXPECT_STREQ(AnalyticsDeviceInfo::GetEngineVersion(), "10.42.113f1");
    // Bits 1, 2 and 7 always; no gyroscope without a shell.
    EXPECT_EQ(AnalyticsDeviceInfo::GetSensorFlags() & 0x87u, 0x86u);
    // The top bit must be clear, so the id stays non-negative as a signed 64-bit number.
    EXPECT_NE(AnalyticsDeviceInfo::NewSessionId() >> 63, 1u);
}
} // namespace
