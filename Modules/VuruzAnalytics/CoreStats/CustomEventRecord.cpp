#include "Modules/VuruzAnalytics/CoreStats/CustomEventRecord.h"
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

namespace VuruzEngine
{
namespace Analytics
{
CustomEventRecord::CustomEventRecord(const CustomEventData& data)
    : UserCustomEvent(data.GetName()), m_Data(data), m_ParamsTaken(false)
{
    AddParamsSize(data.GetByteTotal());
}

CustomEventRecord::~CustomEventRecord() = default;

void CustomEventRecord::WriteFields(JSONWrite& writer)
{
    if (!m_ParamsTaken)
    {
        m_ParamsTaken = true;
        m_Data.WriteParameters(GetParamWriter());
    }
    UserCustomEvent::WriteFields(writer);
}

void CustomEventRecord::PrintParams(AnalyticsRecordPrinter& printer)
{
    // Once in the document (or printed under their name), they are printed as the document has them.
    if (m_ParamsTaken)
    {
        UserCustomEvent::PrintParams(printer);
        return;
    }
    if (m_Data.GetParameterCount() == 0)
        return;
    const auto member = [&printer](const core::string& key, const auto& value)
    {
        printer.Key(key);
        printer.Scalar(value);
    };
    if (m_ParamName.empty())
    {
        // Without a name they are the record's own fields and stay for the next write.
        m_Data.VisitParameters(member);
        return;
    }
    m_ParamsTaken = true;
    printer.Key(m_ParamName);
    printer.StartObject();
    m_Data.VisitParameters(member);
    printer.EndObject();
}
} // namespace Analytics
} // namespace VuruzEngine
