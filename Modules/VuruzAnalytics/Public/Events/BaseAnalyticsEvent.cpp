/*
 * Builds the part common to the events and writes their time stamps into the record; a null name
 * becomes an empty one.
 */
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
BaseAnalyticsEvent::BaseAnalyticsEvent(const char* name, uint32_t flags)
    : m_Name(name != nullptr ? name : ""), m_Flags(flags), m_Timestamp(0), m_TimeSinceStart(0)
{
}

BaseAnalyticsEvent::BaseAnalyticsEvent() : m_Flags(0), m_Timestamp(0), m_TimeSinceStart(0) {}

BaseAnalyticsEvent::~BaseAnalyticsEvent() = default;

void BaseAnalyticsEvent::WriteFields(JSONWrite& writer)
{
    writer.Transfer(m_Timestamp, "ts");
    // Zero stands for not stamped, so the member is then left out.
    if (m_TimeSinceStart != 0)
        writer.Transfer(m_TimeSinceStart, "t_since_start");
}
} // namespace Analytics
} // namespace VuruzEngine
