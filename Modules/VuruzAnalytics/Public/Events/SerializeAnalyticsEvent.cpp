#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"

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
        // Joined by hand: a formatted print costs as much as the rest of a small record.
        char digits[12];
        char* end = digits + sizeof(digits);
        char* at = end;
        for (uint32_t rest = version; rest != 0; rest /= 10)
            *--at = static_cast<char>('0' + rest % 10);
        if (prefix != nullptr)
        {
            type += prefix;
            type += ".";
        }
        type += event.GetName();
        type += ".v";
        type.append(at, static_cast<size_t>(end - at));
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
