#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// Sent with the first event of a new hour after a window that refused some: how many were dropped.
class EventLimitResumedEvent : public BaseAnalyticsEvent
{
public:
    EventLimitResumedEvent(uint32_t droppedEvents, const core::string& eventName, bool custom);
    ~EventLimitResumedEvent() override;

    void WriteFields(JSONWrite& writer) override;

private:
    uint32_t m_DroppedEvents;
    core::string m_EventName;
};
} // namespace Analytics
} // namespace VuruzEngine
