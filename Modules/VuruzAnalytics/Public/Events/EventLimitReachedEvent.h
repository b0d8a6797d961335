#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// Sent once when an event name first goes over its hourly maximum: "customLimitReached" for a
// script's event, else "eventLimitReached".
class EventLimitReachedEvent : public BaseAnalyticsEvent
{
public:
    EventLimitReachedEvent(uint32_t limit, uint64_t timeRemainingMs, uint64_t reachedAfterMs,
                           const core::string& eventName, bool custom);
    ~EventLimitReachedEvent() override;

    void WriteFields(JSONWrite& writer) override;

private:
    uint32_t m_Limit;
    uint64_t m_TimeRemainingMs;
    uint64_t m_ReachedAfterMs;
    core::string m_EventName;
};
} // namespace Analytics
} // namespace VuruzEngine
