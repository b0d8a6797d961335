#pragma once
#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"

namespace VuruzEngine
{
namespace Analytics
{
class CustomEventData;

// A script's custom event as the client queues it. Its parameters stay in the script's bag, which
// must outlive the record, and are printed from there; only a document write copies them into the
// parameter document. Either way the first write alone has them, as for any named parameter object.
class CustomEventRecord : public UserCustomEvent
{
public:
    explicit CustomEventRecord(const CustomEventData& data);
    ~CustomEventRecord() override;

    void WriteFields(JSONWrite& writer) override;

protected:
    void PrintParams(AnalyticsRecordPrinter& printer) override;

private:
    const CustomEventData& m_Data;
    // The bag's parameters were copied into the document or printed under the parameter name.
    bool m_ParamsTaken;
};
} // namespace Analytics
} // namespace VuruzEngine
