#pragma once
#include <cstdint>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// An event that carries a free-form parameter object. With a parameter name the parameters are moved
// under that member when the event is written, so such an event is written once; without one they
// become the event's own fields and stay.
class BaseAnalyticsEventWithParam : public BaseAnalyticsEvent
{
public:
    // Parameters are added to the creator's writer, which must outlive the event.
    explicit BaseAnalyticsEventWithParam(JSONWrite* writer);
    BaseAnalyticsEventWithParam(const char* name, uint32_t flags);
    ~BaseAnalyticsEventWithParam() override;

    void WriteFields(JSONWrite& writer) override;

    // The writer parameters are added to; its root is an object.
    JSONWrite& GetParamWriter() { return *m_ParamWriter; }
    const core::string& GetParamName() const { return m_ParamName; }
    void SetParamName(const core::string& name) { m_ParamName = name; }

protected:
    JSONWrite m_Params;
    JSONWrite* m_ParamWriter;
    core::string m_ParamName;
};
} // namespace Analytics
} // namespace VuruzEngine
