#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Utilities/CoreString.h"

class JSONWrite;

// The "common" block of every batch and configuration request: application, installation, session and
// platform. Empty strings, zeros and false flags of the optional members are left out.
class AnalyticsCommonHeader
{
public:
    AnalyticsCommonHeader();
    ~AnalyticsCommonHeader();

    void WriteFields(JSONWrite& writer) const;
    // The bare object, the session header of event containers.
    void ToJson(core::string& output) const;
    // {"<name>":{...,"t_since_start":N}} built in the given writer, whose root is moved out; the time
    // is left out when 0.
    void ToNamedJson(JSONWrite& writer, const char* name, core::string& output, uint64_t timeSinceStart) const;

    core::string m_AppId;
    core::string m_UserId;
    uint64_t m_SessionId;
    uint64_t m_SessionCount;
    core::string m_SdkVersion;
    bool m_DebugDevice;
    core::string m_Platform;
    uint32_t m_PlatformId;
    core::string m_CloudUserId;
    core::string m_CloudProjectId;
    core::string m_OrganizationId;
    core::string m_LocalProjectId;
    core::string m_BuildGuid;
    core::string m_MachineId;
    core::string m_DeviceId;
    core::string m_HubSessionGuid;
    bool m_ServiceDisabled;
    std::set<core::string> m_SessionTags;
};
