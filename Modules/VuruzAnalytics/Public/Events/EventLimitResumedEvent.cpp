#include "Modules/VuruzAnalytics/Public/Events/EventLimitResumedEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
EventLimitResumedEvent::EventLimitResumedEvent(uint32_t droppedEvents, const core::string& eventName, bool custom)
    : BaseAnalyticsEvent(custom ? "customLimitResumed" : "eventLimitResumed", 0), m_DroppedEvents(droppedEvents),
      m_EventName(eventName)
{
}

EventLimitResumedEvent::~EventLimitResumedEvent() = default;

void EventLimitResumedEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    writer.Transfer(m_DroppedEvents, "dropped_events");
    if (!m_EventName.empty())
        writer.Transfer(m_EventName, "name");
}
} // namespace Analytics
} // namespace VuruzEngine
