#include "Modules/VuruzAnalytics/Public/Events/EventLimitReachedEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
EventLimitReachedEvent::EventLimitReachedEvent(uint32_t limit, uint64_t timeRemainingMs, uint64_t reachedAfterMs,
                                               const core::string& eventName, bool custom)
    : BaseAnalyticsEvent(custom ? "customLimitReached" : "eventLimitReached", 0), m_Limit(limit),
      m_TimeRemainingMs(timeRemainingMs), m_ReachedAfterMs(reachedAfterMs), m_EventName(eventName)
{
}

EventLimitReachedEvent::~EventLimitReachedEvent() = default;

void EventLimitReachedEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    writer.Transfer(m_Limit, "limit");
    writer.Transfer(m_TimeRemainingMs, "time_remaining_in_msec");
    writer.Transfer(m_ReachedAfterMs, "limit_reached_in_msec");
    if (!m_EventName.empty())
        writer.Transfer(m_EventName, "name");
}
} // namespace Analytics
} // namespace VuruzEngine
