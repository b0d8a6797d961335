#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"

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

void UserCustomEvent::PrintFields(AnalyticsRecordPrinter& printer)
{
    PrintParams(printer);
    printer.Key("ts", 2);
    printer.Uint64(m_Timestamp);
    if (m_TimeSinceStart != 0)
    {
        printer.Key("t_since_start", 13);
        printer.Uint64(m_TimeSinceStart);
    }
    printer.Key("name", 4);
    printer.String(m_EventName);
}

void UserCustomEvent::PrintParams(AnalyticsRecordPrinter& printer)
{
    // As WriteFields: a named parameter object moves out of the event, so only the first record has it.
    JSONWrite::Value& params = m_ParamWriter->GetDocument();
    if (params.IsObject() && params.MemberCount() > 0)
    {
        if (!m_ParamName.empty())
        {
            printer.Key(m_ParamName);
            printer.Value(params);
            params.SetNull();
        }
        else
        {
            for (JSONWrite::Value::ConstMemberIterator it = params.MemberBegin(); it != params.MemberEnd(); ++it)
            {
                printer.Key(it->name.GetString(), it->name.GetStringLength());
                printer.Value(it->value);
            }
        }
    }
}
} // namespace Analytics
} // namespace VuruzEngine
