#pragma once
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/Public/LimitEventConfig.h"
#include "Runtime/Utilities/CoreString.h"

// The current hourly window of one event name (or of every custom event without its own record).
struct EventHourCounter
{
    uint32_t count = 0;
    uint32_t dropped = 0;
    // Start-up clock in milliseconds; a new counter's first window runs from start-up.
    uint64_t windowStart = 0;
};

// What one hourly check decided, and which report the caller owes the service.
struct HourlyCheckResult
{
    enum Report
    {
        kNoReport,
        kReportReached,
        kReportResumed,
    };
    bool accepted;
    Report report;
    // Into the window when refused; the dropped count of the window that ended when resumed.
    uint64_t elapsedMs;
    uint32_t dropped;
};

constexpr uint64_t kEventLimitWindowMs = 3600000;

// Counts the event into the window that holds nowMs, or refuses it when the window is full.
HourlyCheckResult CheckHourlyLimit(EventHourCounter& counter, uint32_t maximum, uint64_t nowMs);

// "<prefix>.<name>.v<version>"; an empty prefix takes the default one.
void MakeFullName(const core::string& name, uint32_t version, const char* prefix, const char* defaultPrefix,
                  core::string& out);
// The reverse for the names the continuous events are configured by. Without a point only the name
// is set; a third part without its "v"s is read as a decimal version (a minus sign gives 0).
void SplitFullName(const core::string& fullName, core::string& name, uint32_t& version, core::string& prefix);

// The client's local limit records, hour counters and registration texts, each by full event name.
// Never pruned. Main thread only.
class EventLimits
{
public:
    enum Result : uint32_t
    {
        kAccepted = 0,
        kNotRegistered = 2,
        kTooManyItems = 3,
        kTooLarge = 4,
        kHourlyLimitReached = 5,
        kInvalidRegistration = 6,
    };

    // The local record; with autoRegister a missing one is made for engine traffic (10000 an hour,
    // 100 items), else null.
    LimitEventConfig* FindLocal(const core::string& fullName, bool autoRegister);
    EventHourCounter& GetCounter(const core::string& fullName);

    // The registration checks in their order, then the record and the description.
    uint32_t Register(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems, const core::string& key,
                      const core::string& description);
    void SetEventLimit(const core::string& fullName, uint32_t maxPerHour, uint32_t maxItems);

    const core::string* GetDescription(const core::string& fullName) const;

private:
    struct RegisteredTexts
    {
        core::string description;
        core::string second;
        core::string third;
    };

    std::map<core::string, LimitEventConfig> m_Limits;
    std::map<core::string, EventHourCounter> m_Counters;
    std::map<core::string, RegisteredTexts> m_Registered;
};
