#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include <cstring>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"

namespace VuruzEngine
{
namespace Analytics
{
core::string SerializeAnalyticsEvent(BaseAnalyticsEvent& event, core::string& output, uint32_t version,
                                     const char* prefix)
{
    core::string type;
    if (version != 0)
    {
        // Joined by hand: a formatted print costs as much as the rest of a small record.
        char digits[12];
        char* end = digits + sizeof(digits);
        char* at = end;
        for (uint32_t rest = version; rest != 0; rest /= 10)
            *--at = static_cast<char>('0' + rest % 10);
        // Sized once and filled in place.
        const core::string& name = event.GetName();
        const size_t prefixLength = prefix != nullptr ? std::strlen(prefix) : 0;
        const size_t digitCount = static_cast<size_t>(end - at);
        const size_t length = (prefix != nullptr ? prefixLength + 1 : 0) + name.size() + 2 + digitCount;
        type.resize(length);
        // A failed allocation leaves the type empty rather than writing past it.
        char* out = type.size() == length ? type.begin() : nullptr;
        if (out != nullptr && prefix != nullptr)
        {
            std::memcpy(out, prefix, prefixLength);
            out += prefixLength;
            *out++ = '.';
        }
        if (out != nullptr)
        {
            std::memcpy(out, name.data(), name.size());
            out += name.size();
            *out++ = '.';
            *out++ = 'v';
            std::memcpy(out, at, digitCount);
        }
    }
    else
        type = event.GetName();

    // The envelope is printed as it goes, which spares a second object level, a copy of the type and
    // their allocations; the fields too when the event prints itself, else only they become a document.
    AnalyticsRecordPrinter printer;
    printer.StartObject();
    printer.Key("type", 4);
    printer.String(type);
    if (event.PrintsFields())
    {
        if (version != 0)
        {
            printer.Key("msg", 3);
            printer.StartObject();
        }
        event.PrintFields(printer);
        if (version != 0)
            printer.EndObject();
    }
    else
    {
        JSONWrite fields(0);
        event.WriteFields(fields);
        const JSONWrite::Value& root = fields.GetDocument();
        if (version != 0)
        {
            printer.Key("msg", 3);
            printer.Value(root);
        }
        else
        {
            for (JSONWrite::Value::ConstMemberIterator it = root.MemberBegin(); it != root.MemberEnd(); ++it)
            {
                printer.Key(it->name.GetString(), it->name.GetStringLength());
                printer.Value(it->value);
            }
        }
    }
    printer.EndObject();
    if (printer.IsOk())
        output.assign(printer.GetString(), printer.GetSize());
    else
        output.clear();
    return type;
}
} // namespace Analytics
} // namespace VuruzEngine
