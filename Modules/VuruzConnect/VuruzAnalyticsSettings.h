#pragma once
#include "Modules/VuruzConnect/BaseConnectSettings.h"

// The analytics client's switch and whether it starts with the player.
class VuruzAnalyticsSettings : public BaseConnectSettings
{
public:
    VuruzAnalyticsSettings();
    ~VuruzAnalyticsSettings() override;
    void Reset() override;
    // Turning analytics off turns purchasing off.
    void SetEnabled(bool enabled) override;

    bool m_TestMode;
    bool m_InitializeOnStartup;
};
