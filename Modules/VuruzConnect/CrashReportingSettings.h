#pragma once
#include <cstdint>
#include "Modules/VuruzConnect/BaseConnectSettings.h"
#include "Runtime/Utilities/CoreString.h"

// Crash reporting: the upload address's base and how many recent log entries a report keeps.
class CrashReportingSettings : public BaseConnectSettings
{
public:
    CrashReportingSettings();
    ~CrashReportingSettings() override;
    // The upload base stays.
    void Reset() override;

    core::string m_EventUrl;
    uint32_t m_LogBufferSize;
};
