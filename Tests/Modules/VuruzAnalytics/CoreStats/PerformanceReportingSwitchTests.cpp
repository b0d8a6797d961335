#include "Modules/VuruzAnalytics/CoreStats/PerformanceReportingSwitch.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
class PerformanceReportingSwitchTest : public WebRequestTest
{
};

TEST_F(PerformanceReportingSwitchTest, AnalyticsSwitchesItOnAndWithoutSettingsItIsOff)
{
    EXPECT_FALSE(IsPerformanceReportingEnabled());
    struct Case
    {
        bool analytics;
        bool performance;
        bool expected;
    };
    const Case cases[] = {
        {false, false, false},
        {true, false, true},
        {false, true, true},
        {true, true, true},
    };
    VuruzConnectSettings* settings = PublishTestConnectSettings();
    ASSERT_NE(nullptr, settings);
    for (const Case& c : cases)
    {
        settings->m_VuruzAnalyticsSettings.m_Enabled = c.analytics;
        settings->m_PerformanceReportingSettings.m_Enabled = c.performance;
        EXPECT_EQ(c.expected, IsPerformanceReportingEnabled()) << c.analytics << " " << c.performance;
    }
    WithdrawTestConnectSettings(settings);
    EXPECT_FALSE(IsPerformanceReportingEnabled());
}
} // namespace
