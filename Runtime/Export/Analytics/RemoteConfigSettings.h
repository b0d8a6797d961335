#pragma once
#include "Runtime/Utilities/CoreString.h"

// The native side of a managed RemoteConfigSettings: the configuration key whose values the remote
// configuration service fills. Made by that service under the Default label.
class RemoteConfigSettings
{
public:
    explicit RemoteConfigSettings(const core::string& configKey) : m_ConfigKey(configKey) {}
    RemoteConfigSettings(const RemoteConfigSettings&) = delete;
    RemoteConfigSettings& operator=(const RemoteConfigSettings&) = delete;

    const core::string& GetConfigKey() const { return m_ConfigKey; }

private:
    core::string m_ConfigKey;
};
