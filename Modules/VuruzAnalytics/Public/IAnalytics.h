#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class JSONWrite;

// What the engine's modules may ask of the analytics client: script-feature usage, their own
// parameter events and registrations. Each answers false when the client does not collect.
class IAnalytics
{
public:
    virtual bool SendApiUsage(const core::string& apiName) = 0;
    // The parameters are the writer's document; an empty prefix takes the client's default.
    virtual bool SendCustomEvent(const core::string& name, JSONWrite* parameters, uint32_t version,
                                 const char* prefix) = 0;
    virtual bool SendCustomEventName(const core::string& name, JSONWrite* parameters) = 0;
    virtual bool RegisterEvent(const core::string& name, uint32_t maxPerHour, uint32_t maxItems,
                               const core::string& key, uint32_t version, const char* prefix,
                               const core::string& description, bool ignored) = 0;

protected:
    ~IAnalytics();
};
