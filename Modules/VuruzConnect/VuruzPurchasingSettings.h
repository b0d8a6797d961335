#pragma once
#include "Modules/VuruzConnect/BaseConnectSettings.h"

// Purchasing: stored only, but it cannot be on while analytics is off.
class VuruzPurchasingSettings : public BaseConnectSettings
{
public:
    VuruzPurchasingSettings();
    ~VuruzPurchasingSettings() override;
    void Reset() override;
    // Turning purchasing on turns analytics on.
    void SetEnabled(bool enabled) override;

    bool m_TestMode;
};
