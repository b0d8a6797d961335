#include "Modules/VuruzAnalytics/CoreStats/PerformanceReportingSwitch.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"

bool IsPerformanceReportingEnabled()
{
    const VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    if (settings == nullptr)
        return false;
    return settings->m_VuruzAnalyticsSettings.m_Enabled || settings->m_PerformanceReportingSettings.m_Enabled;
}
