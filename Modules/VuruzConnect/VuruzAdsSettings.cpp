/*
 * Starts and resets the ads record as disabled, with m_InitializeOnStartup on, test mode off and
 * an empty game id.
 */
#include "Modules/VuruzConnect/VuruzAdsSettings.h"

VuruzAdsSettings::VuruzAdsSettings() : m_InitializeOnStartup(true), m_TestMode(false) {}

VuruzAdsSettings::~VuruzAdsSettings() = default;

void VuruzAdsSettings::Reset()
{
    m_Enabled = false;
    m_InitializeOnStartup = true;
    m_TestMode = false;
    m_GameId.clear();
}
