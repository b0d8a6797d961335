#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// The event a script sends: "custom" with the script's name and its parameters under "custom_params".
class UserCustomEvent : public BaseAnalyticsEventWithParam
{
public:
    explicit UserCustomEvent(const core::string& eventName);
    ~UserCustomEvent() override;

    // The parameters, the stamps, then "name".
    void WriteFields(JSONWrite& writer) override;
    // Every script event is printed this way: the same text without the document around it.
    bool PrintsFields() const override { return true; }
    void PrintFields(AnalyticsRecordPrinter& printer) override;

    const core::string& GetEventName() const { return m_EventName; }
    uint64_t GetParamsSize() const { return m_ParamsSize; }
    void AddParamsSize(uint64_t size) { m_ParamsSize += size; }

protected:
    // The parameter part of PrintFields: from the parameter document, as WriteFields has it.
    virtual void PrintParams(AnalyticsRecordPrinter& printer);

private:
    core::string m_EventName;
    uint64_t m_ParamsSize;
};
} // namespace Analytics
} // namespace VuruzEngine
