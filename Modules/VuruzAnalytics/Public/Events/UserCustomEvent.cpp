#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"

namespace VuruzEngine
{
namespace Analytics
{
UserCustomEvent::UserCustomEvent(const core::string& eventName)
    : BaseAnalyticsEventWithParam("custom", 0), m_EventName(eventName), m_ParamsSize(0)
{
    m_ParamName = "custom_params";
}

UserCustomEvent::~UserCustomEvent() = default;

void UserCustomEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEventWithParam::WriteFields(writer);
    writer.Transfer(m_EventName, "name");
}
} // namespace Analytics
} // namespace VuruzEngine
