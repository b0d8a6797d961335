#pragma once
#include "Modules/VuruzConnect/BaseConnectSettings.h"

// Performance reporting's own switch (analytics being on also starts it).
class PerformanceReportingSettings : public BaseConnectSettings
{
public:
    PerformanceReportingSettings();
    ~PerformanceReportingSettings() override;
    void Reset() override;
};
