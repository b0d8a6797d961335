#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/Format.h"

namespace VuruzEngine
{
namespace Analytics
{
core::string SerializeAnalyticsEvent(BaseAnalyticsEvent& event, core::string& output, uint32_t version,
                                     const char* prefix)
{
    JSONWrite writer(0);
    core::string type;
    if (version != 0)
    {
        if (prefix != nullptr)
            type = FormatString("%s.%s.v%u", prefix, event.GetName().c_str(), version);
        else
            type = FormatString("%s.v%u", event.GetName().c_str(), version);
        writer.Transfer(type, "type");
        JSONWrite::Field message;
        writer.BeginField(message, 0);
        event.WriteFields(writer);
        writer.EndField(message, "msg");
    }
    else
    {
        type = event.GetName();
        writer.Transfer(type, "type");
        event.WriteFields(writer);
    }
    writer.OutputToString(output);
    return type;
}
} // namespace Analytics
} // namespace VuruzEngine
