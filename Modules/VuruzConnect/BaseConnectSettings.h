#pragma once

class VuruzConnectSettings;

// One connected service's switch inside the connect settings.
class BaseConnectSettings
{
public:
    BaseConnectSettings();
    virtual ~BaseConnectSettings();

    virtual void SetOwner(VuruzConnectSettings* owner);
    virtual void Reset();
    // Called for each service just before the owner goes.
    virtual void Cleanup();
    // Stores when it differs; services that depend on each other follow in the overrides.
    virtual void SetEnabled(bool enabled);
    // As SetEnabled, never touching another service.
    virtual void SetEnabledLocal(bool enabled);
    virtual void StoreEnabled(bool enabled);

    bool GetEnabled() const { return m_Enabled; }
    VuruzConnectSettings* GetOwner() const { return m_Owner; }

    VuruzConnectSettings* m_Owner;
    bool m_Enabled;
};
