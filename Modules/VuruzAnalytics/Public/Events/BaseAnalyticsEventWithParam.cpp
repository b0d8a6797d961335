#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"

namespace VuruzEngine
{
namespace Analytics
{
BaseAnalyticsEventWithParam::BaseAnalyticsEventWithParam(JSONWrite* writer) : m_Params(0), m_ParamWriter(writer) {}

BaseAnalyticsEventWithParam::BaseAnalyticsEventWithParam(const char* name, uint32_t flags)
    : BaseAnalyticsEvent(name, flags), m_Params(0), m_ParamWriter(&m_Params)
{
}

BaseAnalyticsEventWithParam::~BaseAnalyticsEventWithParam() = default;

void BaseAnalyticsEventWithParam::WriteFields(JSONWrite& writer)
{
    JSONWrite::Value& params = m_ParamWriter->GetDocument();
    JSONWrite::Value* target = writer.GetCurrentNode();
    // A parameter object moved out by an earlier write is null and writes nothing again.
    if (target != nullptr && params.IsObject() && params.MemberCount() > 0)
    {
        if (!m_ParamName.empty())
        {
            writer.AppendToNode(*target, m_ParamName.c_str(), params);
        }
        else
        {
            // Copied member by member, so that what the record already holds ("type") stays first.
            JSONWrite::Document::AllocatorType& allocator = writer.GetDocument().GetAllocator();
            for (JSONWrite::Value::ConstMemberIterator it = params.MemberBegin(); it != params.MemberEnd(); ++it)
            {
                JSONWrite::Value name(it->name, allocator);
                JSONWrite::Value value(it->value, allocator);
                target->AddMember(name, value, allocator);
            }
        }
    }
    BaseAnalyticsEvent::WriteFields(writer);
}
} // namespace Analytics
} // namespace VuruzEngine
