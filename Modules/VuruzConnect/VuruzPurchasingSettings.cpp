#include "Modules/VuruzConnect/VuruzPurchasingSettings.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"

VuruzPurchasingSettings::VuruzPurchasingSettings() : m_TestMode(false) {}

VuruzPurchasingSettings::~VuruzPurchasingSettings() = default;

void VuruzPurchasingSettings::Reset()
{
    m_Enabled = false;
    m_TestMode = false;
}

void VuruzPurchasingSettings::SetEnabled(bool enabled)
{
    BaseConnectSettings::SetEnabled(enabled);
    // Purchases are reported through analytics.
    VuruzAnalyticsSettings& analytics = GetVuruzAnalyticsSettings();
    if (enabled && !analytics.GetEnabled())
        analytics.SetEnabled(true);
}
