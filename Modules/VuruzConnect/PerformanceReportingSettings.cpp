/*
 * Resets performance reporting to disabled, the state the base constructor also gives it.
 */
#include "Modules/VuruzConnect/PerformanceReportingSettings.h"

PerformanceReportingSettings::PerformanceReportingSettings() = default;

PerformanceReportingSettings::~PerformanceReportingSettings() = default;

void PerformanceReportingSettings::Reset()
{
    m_Enabled = false;
}
