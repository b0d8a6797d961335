/*
 * Starts and resets crash reporting as disabled with a log buffer size of 10.
 */
#include "Modules/VuruzConnect/CrashReportingSettings.h"

CrashReportingSettings::CrashReportingSettings() : m_LogBufferSize(10) {}

CrashReportingSettings::~CrashReportingSettings() = default;

void CrashReportingSettings::Reset()
{
    m_Enabled = false;
    m_LogBufferSize = 10;
}
