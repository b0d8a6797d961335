/*
 * Holds one service's enabled switch and the pointer to the owning settings, with empty Reset and
 * Cleanup hooks that a derived service may override.
 */
#include "Modules/VuruzConnect/BaseConnectSettings.h"

BaseConnectSettings::BaseConnectSettings() : m_Owner(nullptr), m_Enabled(false) {}

BaseConnectSettings::~BaseConnectSettings() = default;

void BaseConnectSettings::SetOwner(VuruzConnectSettings* owner)
{
    m_Owner = owner;
}

void BaseConnectSettings::Reset() {}

void BaseConnectSettings::Cleanup() {}

void BaseConnectSettings::SetEnabled(bool enabled)
{
    if (m_Enabled != enabled)
        m_Enabled = enabled;
}

void BaseConnectSettings::SetEnabledLocal(bool enabled)
{
    if (m_Enabled != enabled)
        m_Enabled = enabled;
}

void BaseConnectSettings::StoreEnabled(bool enabled)
{
    m_Enabled = enabled;
}
