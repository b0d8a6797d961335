/*
 * Keeps the analytics switch and its defaults, and carries a switch-off over to purchasing through
 * the global connect settings.
 */
#include "Modules/VuruzConnect/VuruzAnalyticsSettings.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"

VuruzAnalyticsSettings::VuruzAnalyticsSettings() : m_TestMode(false), m_InitializeOnStartup(true) {}

VuruzAnalyticsSettings::~VuruzAnalyticsSettings() = default;

void VuruzAnalyticsSettings::Reset()
{
    m_Enabled = false;
    m_TestMode = false;
    m_InitializeOnStartup = true;
}

void VuruzAnalyticsSettings::SetEnabled(bool enabled)
{
    BaseConnectSettings::SetEnabled(enabled);
    VuruzPurchasingSettings& purchasing = GetVuruzPurchasingSettings();
    // Tested after the base call, so m_Enabled is the new state; purchasing that is already off is
    // left alone.
    if (!m_Enabled && purchasing.GetEnabled())
        purchasing.SetEnabled(false);
}
