#pragma once
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/Public/EventDataConfig.h"
#include "Runtime/Utilities/CoreString.h"

class JSONRead;

// The limits of one event name, from the remote configuration.
struct LimitEventConfig
{
    bool m_Enabled = true;
    uint32_t m_Limits = 100;
    uint32_t m_MaxEventPerHour = 100;
    uint32_t m_MaxNumOfItems = 10;
    uint32_t m_MaxTotalItemsSize = 500;
    EventDataConfig m_ContinuousEventConfig;

    void Reset();
    // Members of the reader's current object; absent ones keep their fields.
    void Read(JSONRead& reader);
};

typedef std::map<core::string, LimitEventConfig> LimitEventConfigMap;

// Reads the named member into the map: an object by member name (the last of a name wins), an array of
// {"first","second"} pairs (the first wins), null empties it; any other kind logs and keeps it. Each
// entry starts from its defaults.
void ReadNamedLimitEventConfig(JSONRead& reader, const char* name, LimitEventConfigMap& map);
