#pragma once

// An object a provider hands to the subsystem manager, which owns it and destroys it at shutdown.
class XRSubsystemEntry
{
public:
    XRSubsystemEntry() = default;
    virtual ~XRSubsystemEntry();
    XRSubsystemEntry(const XRSubsystemEntry&) = delete;
    XRSubsystemEntry& operator=(const XRSubsystemEntry&) = delete;
};
