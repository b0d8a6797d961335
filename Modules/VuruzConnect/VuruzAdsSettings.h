#pragma once
#include "Modules/VuruzConnect/BaseConnectSettings.h"
#include "Runtime/Utilities/CoreString.h"

// Ads: stored only; the analytics client reads the switch.
class VuruzAdsSettings : public BaseConnectSettings
{
public:
    VuruzAdsSettings();
    ~VuruzAdsSettings() override;
    void Reset() override;

    bool m_InitializeOnStartup;
    bool m_TestMode;
    core::string m_GameId;
};
