#include "Runtime/Export/Analytics/CustomEventData.h"

namespace VuruzEngine
{
namespace Analytics
{
CustomEventData::CustomEventData(const core::string& name) : m_Name(name), m_ByteTotal(0) {}

bool CustomEventData::HasKey(const core::string& key) const
{
    const JSONWrite::Document& document = m_Parameters.GetDocument();
    // The writer stores keys as NUL-terminated texts, so the lookup must cut the same way.
    const rapidjson::GenericStringRef<char> name(key.c_str());
    return document.FindMember(name) != document.MemberEnd();
}

template <typename T> bool CustomEventData::Add(const core::string& key, const T& value, size_t valueBytes)
{
    if (HasKey(key))
        return false;
    m_Parameters.Transfer(value, key.c_str());
    m_ByteTotal += key.size() + valueBytes;
    return true;
}

bool CustomEventData::AddString(const core::string& key, const core::string& value)
{
    return Add(key, value, value.size());
}

bool CustomEventData::AddInt32(const core::string& key, int32_t value)
{
    return Add(key, value, sizeof(value));
}

bool CustomEventData::AddUInt32(const core::string& key, uint32_t value)
{
    return Add(key, value, sizeof(value));
}

bool CustomEventData::AddInt64(const core::string& key, int64_t value)
{
    return Add(key, value, sizeof(value));
}

bool CustomEventData::AddUInt64(const core::string& key, uint64_t value)
{
    return Add(key, value, sizeof(value));
}

bool CustomEventData::AddBool(const core::string& key, bool value)
{
    return Add(key, value, 1);
}

bool CustomEventData::AddDouble(const core::string& key, double value)
{
    return Add(key, value, sizeof(value));
}

size_t CustomEventData::GetParameterCount() const
{
    return m_Parameters.GetDocument().MemberCount();
}

core::string CustomEventData::GetParametersJSON() const
{
    core::string text;
    m_Parameters.OutputToString(text);
    return text;
}
} // namespace Analytics
} // namespace VuruzEngine
