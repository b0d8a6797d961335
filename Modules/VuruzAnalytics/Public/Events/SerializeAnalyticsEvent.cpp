#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include <cstring>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/JSONSerialize/JsonWrite.h"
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
        if (prefix != nullptr)
        {
            type += prefix;
            type += ".";
        }
        type += event.GetName();
        type += ".v";
        type.append(at, static_cast<size_t>(end - at));
    }
    else
        type = event.GetName();

    // Only the event's fields become a document; the envelope around them is printed as it goes, which
    // spares a second object level, a copy of the type and their allocations.
    JSONWrite fields(0);
    event.WriteFields(fields);
    const JSONWrite::Value& root = fields.GetDocument();

    // The text and the printer's nesting live in a block on the stack; a long record spills over into
    // temporary memory.
    typedef rapidjson::MemoryPoolAllocator<JsonTempAllocator> Pool;
    typedef rapidjson::GenericStringBuffer<rapidjson::UTF8<>, Pool> Buffer;
    char block[2048];
    Pool pool(block, sizeof(block), 64 * 1024, &JsonTempAllocator::Shared());
    Buffer buffer(&pool, 512);
    rapidjson::Writer<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, Pool, rapidjson::kWriteNanAndInfFlag> printer(
        buffer, &pool, 8);
    // As the document would hold it: text after a zero byte is not part of a string member.
    const void* zero = std::memchr(type.data(), 0, type.size());
    const size_t typeLength = zero != nullptr ? static_cast<const char*>(zero) - type.data() : type.size();
    bool printed = printer.StartObject() && printer.Key("type", 4) &&
                   printer.String(type.data(), static_cast<rapidjson::SizeType>(typeLength));
    if (version != 0)
        printed = printed && printer.Key("msg", 3) && root.Accept(printer);
    else
    {
        for (JSONWrite::Value::ConstMemberIterator it = root.MemberBegin(); printed && it != root.MemberEnd(); ++it)
            printed = printer.Key(it->name.GetString(), it->name.GetStringLength()) && it->value.Accept(printer);
    }
    printed = printed && printer.EndObject();
    if (printed)
        output.assign(buffer.GetString(), buffer.GetSize());
    else
        output.clear();
    return type;
}
} // namespace Analytics
} // namespace VuruzEngine
