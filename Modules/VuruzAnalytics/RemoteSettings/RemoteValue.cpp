/*
 * Sets a value's kind together with the storage that kind uses. Text, items and members live
 * beside the scalar union, so a change of kind leaves the other storage as it was.
 */
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteValue.h"

RemoteValue::RemoteValue() : m_Kind(kNull)
{
    m_Scalar.u64 = 0;
}

RemoteValue::~RemoteValue() = default;

void RemoteValue::SetNull()
{
    m_Kind = kNull;
    m_Scalar.u64 = 0;
}

void RemoteValue::SetInt32(int32_t value)
{
    m_Kind = kInt32;
    // Widened with its sign, so -5 reads back as -5 through GetInt64 too.
    m_Scalar.i64 = value;
}

void RemoteValue::SetInt64(int64_t value)
{
    m_Kind = kInt64;
    m_Scalar.i64 = value;
}

void RemoteValue::SetUInt64(uint64_t value)
{
    m_Kind = kUInt64;
    m_Scalar.u64 = value;
}

void RemoteValue::SetDouble(double value)
{
    m_Kind = kDouble;
    m_Scalar.d = value;
}

void RemoteValue::SetBool(bool value)
{
    m_Kind = kBool;
    // The bool fills only part of the union, so the remaining bytes are zeroed first.
    m_Scalar.u64 = 0;
    m_Scalar.b = value;
}

void RemoteValue::SetText(const core::string& text)
{
    m_Kind = kString;
    m_Text = text;
}

RemoteValueArray& RemoteValue::SetArray(size_t count)
{
    m_Kind = kArray;
    m_Items.resize(count);
    return m_Items;
}

RemoteValueMap& RemoteValue::SetObject()
{
    m_Kind = kObject;
    return m_Members;
}
