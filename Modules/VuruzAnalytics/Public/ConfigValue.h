#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/LimitEventConfig.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class JSONRead;

// Batching and queue limits of the dispatcher.
struct GroupingConfig
{
    uint32_t m_MaxNumInQueue = 300;
    uint32_t m_MaxNumInGroup = 30;
    uint32_t m_MaxKBytesInGroup = 300;
    uint32_t m_MaxTimeoutInSec = 300;
    uint32_t m_ArchivedSessionExpiryTimeInSec = 2592000;
    uint32_t m_MaxContinuousRequest = 20;
    uint32_t m_MaxContinuousRequestTimeoutInSec = 60;
};

struct SessionConfig
{
    dynamic_array<int32_t> m_DispatchRetryInSec;
    GroupingConfig m_Grouping;
};

struct EventsConfig
{
    LimitEventConfigMap m_Limits;
};

// The remote "connect" section as the client uses it. Each read merges into the current values: an
// absent member keeps what it had, a number list keeps its values unless the new one has a non-zero
// entry among its first 20, and a present "limits" replaces the whole map.
class ConfigValue
{
public:
    ConfigValue();
    ~ConfigValue();

    void Reset();
    // Merges the reader's current object's member of that name; absent, nothing changes.
    void Read(const char* sectionName, JSONRead& reader);

    bool m_Enabled;
    core::string m_EventsEndPoint;
    core::string m_EventsNewEndPoint;
    core::string m_ConfigEndPoint;
    bool m_LimitUserTracking;
    int32_t m_ProtocolVersion;
    dynamic_array<int32_t> m_AppRunningTimeoutInSec;
    SessionConfig m_Session;
    EventsConfig m_Events;

private:
    void ReadFields(JSONRead& reader);
};
