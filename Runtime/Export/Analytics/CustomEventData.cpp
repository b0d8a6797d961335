/*
 * Collects an event's parameters in typed form and writes them out as JSON on request. The typed
 * Add methods reduce each value to 64 bits or a string and pass it to the common Add, which
 * refuses repeated keys and keeps the byte total; VisitParameters later restores the types for the
 * writer.
 */
#include "Runtime/Export/Analytics/CustomEventData.h"
#include <cstring>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// The zero start defines the bytes a narrower value leaves unwritten. FromBits copies the same
// leading bytes back, so an int32 of -1 returns as -1 on either byte order.
template <typename T> uint64_t ToBits(T value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(value));
    return bits;
}
} // namespace

CustomEventData::CustomEventData(const core::string& name) : m_Name(name), m_Parameters(kMemDefault), m_ByteTotal(0) {}

CustomEventData* CreateCustomEventData(const core::string& name)
{
    return VZ_NEW(CustomEventData, kMemDefault)(name);
}

void DestroyCustomEventData(CustomEventData* event)
{
    if (event != nullptr)
        VZ_DELETE(event, kMemDefault);
}

bool CustomEventData::HasParameter(const core::string& key) const
{
    // Written keys end at their first NUL, so keys compare the same way.
    const char* text = key.c_str();
    // A key holding "a", NUL, "b" therefore matches "a".
    for (const CustomEventParameter& parameter : m_Parameters)
        if (std::strcmp(parameter.key.c_str(), text) == 0)
            return true;
    return false;
}

bool CustomEventData::Add(const core::string& key, CustomEventParameterKind kind, uint64_t bits, size_t valueBytes,
                          const core::string* text)
{
    if (HasParameter(key))
        return false;
    CustomEventParameter& parameter = m_Parameters.emplace_back();
    parameter.key = key;
    if (text != nullptr)
        parameter.text = *text;
    parameter.kind = kind;
    parameter.bits = bits;
    // Counts the raw sizes, not the JSON text: key "level" with an int32 adds 5 + 4 = 9.
    m_ByteTotal += key.size() + valueBytes;
    return true;
}

bool CustomEventData::AddString(const core::string& key, const core::string& value)
{
    return Add(key, kParameterString, 0, value.size(), &value);
}

bool CustomEventData::AddInt32(const core::string& key, int32_t value)
{
    return Add(key, kParameterInt32, ToBits(value), sizeof(value));
}

bool CustomEventData::AddUInt32(const core::string& key, uint32_t value)
{
    return Add(key, kParameterUInt32, ToBits(value), sizeof(value));
}

bool CustomEventData::AddInt64(const core::string& key, int64_t value)
{
    return Add(key, kParameterInt64, ToBits(value), sizeof(value));
}

bool CustomEventData::AddUInt64(const core::string& key, uint64_t value)
{
    return Add(key, kParameterUInt64, value, sizeof(value));
}

bool CustomEventData::AddBool(const core::string& key, bool value)
{
    return Add(key, kParameterBool, value ? 1 : 0, 1);
}

bool CustomEventData::AddDouble(const core::string& key, double value)
{
    return Add(key, kParameterDouble, ToBits(value), sizeof(value));
}

void CustomEventData::WriteParameters(JSONWrite& writer) const
{
    // The generic lambda is instantiated per value type, so Transfer receives the type the value
    // was added with.
    VisitParameters([&writer](const core::string& key, const auto& value) { writer.Transfer(value, key.c_str()); });
}

core::string CustomEventData::GetParametersJSON() const
{
    JSONWrite writer;
    WriteParameters(writer);
    core::string text;
    writer.OutputToString(text);
    return text;
}
} // namespace Analytics
} // namespace VuruzEngine
