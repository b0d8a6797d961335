#include "Modules/VuruzAnalytics/CoreStats/CustomEventRecord.h"
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// Each value as the parameter document would hold it and a writer would print it.
struct ParameterPrinter
{
    AnalyticsRecordPrinter& printer;

    void operator()(const core::string& key, const core::string& value) const
    {
        printer.Key(key);
        printer.String(value);
    }
    void operator()(const core::string& key, int32_t value) const
    {
        printer.Key(key);
        printer.Int(value);
    }
    void operator()(const core::string& key, uint32_t value) const
    {
        printer.Key(key);
        printer.Uint(value);
    }
    void operator()(const core::string& key, int64_t value) const
    {
        printer.Key(key);
        printer.Int64(value);
    }
    void operator()(const core::string& key, uint64_t value) const
    {
        printer.Key(key);
        printer.Uint64(value);
    }
    void operator()(const core::string& key, bool value) const
    {
        printer.Key(key);
        printer.Bool(value);
    }
    void operator()(const core::string& key, double value) const
    {
        printer.Key(key);
        printer.Double(value);
    }
};
} // namespace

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
    if (m_ParamName.empty())
    {
        // Without a name they are the record's own fields and stay for the next write.
        m_Data.VisitParameters(ParameterPrinter{printer});
        return;
    }
    m_ParamsTaken = true;
    printer.Key(m_ParamName);
    printer.StartObject();
    m_Data.VisitParameters(ParameterPrinter{printer});
    printer.EndObject();
}
} // namespace Analytics
} // namespace VuruzEngine
