#include "Runtime/Scripting/ScriptingArguments.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

ScriptingArguments::ScriptingArguments() : m_Count(0)
{
    for (void*& argument : m_Arguments)
        argument = nullptr;
}

ScriptingArguments::ScriptingArguments(const ScriptingArguments& other) : m_Count(0)
{
    for (void*& argument : m_Arguments)
        argument = nullptr;
    CopyFrom(other);
}

ScriptingArguments& ScriptingArguments::operator=(const ScriptingArguments& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool ScriptingArguments::HasRoom() const
{
    if (m_Count < kMaxArgs)
        return true;
    // Writing past the fixed block would overrun the caller's stack.
    ErrorString("A scripting invocation takes at most 12 arguments; the 13th was not added.");
    return false;
}

void ScriptingArguments::AddBoolean(bool value)
{
    if (!HasRoom())
        return;
    // Only the first byte belongs to the argument.
    reinterpret_cast<uint8_t*>(&m_Values[m_Count])[0] = value ? 1 : 0;
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgBoolean;
}

void ScriptingArguments::AddInt(int32_t value)
{
    if (!HasRoom())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgInt;
}

void ScriptingArguments::AddFloat(float value)
{
    if (!HasRoom())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgFloat;
}

void ScriptingArguments::AddString(const char* utf8)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = utf8 != nullptr ? scripting_string_new(utf8) : nullptr;
    m_Types[m_Count++] = kArgString;
}

void ScriptingArguments::AddManagedString(ScriptingStringPtr string)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = string;
    m_Types[m_Count++] = kArgString;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = object;
    m_Types[m_Count++] = kArgObject;
}

void ScriptingArguments::AddStruct(void* address)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = address;
    m_Types[m_Count++] = kArgStruct;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = array;
    m_Types[m_Count++] = kArgArray;
}

void ScriptingArguments::AddEnum(int32_t value)
{
    if (!HasRoom())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgEnum;
}

void ScriptingArguments::AddInt64(int64_t value)
{
    if (!HasRoom())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgInt64;
}

void ScriptingArguments::AddIntPtr(void* value)
{
    if (!HasRoom())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgIntPtr;
}

void ScriptingArguments::AddUInt64(uint64_t value)
{
    if (!HasRoom())
        return;
    m_Values[m_Count] = value;
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count++] = kArgUInt64;
}

void ScriptingArguments::AddOutArgument(void* address)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = address;
    m_Types[m_Count++] = kArgOutArgument;
}

bool ScriptingArguments::GetBooleanAt(int index) const
{
    return reinterpret_cast<const uint8_t*>(&m_Values[index])[0] == 1;
}

int ScriptingArguments::AdjustArgumentCount(ScriptingMethodPtr method)
{
    const int parameters = static_cast<int>(scripting_method_get_param_count(method));
    if (parameters < m_Count)
        m_Count = parameters;
    return parameters;
}

bool ScriptingArguments::MatchesParameterCount(ScriptingMethodPtr method) const
{
    return m_Count == static_cast<int>(scripting_method_get_param_count(method));
}

void ScriptingArguments::CopyFrom(const ScriptingArguments& other)
{
    // A copy never points into the source's value slots.
    const int count = other.m_Count < kMaxArgs ? other.m_Count : static_cast<int>(kMaxArgs);
    m_Count = 0;
    for (int i = 0; i < count; ++i)
    {
        const int32_t type = other.m_Types[i];
        m_Types[i] = type;
        switch (type)
        {
        case kArgString:
        case kArgObject:
        case kArgStruct:
        case kArgArray:
        case kArgOutArgument:
            m_Arguments[i] = other.m_Arguments[i];
            break;
        case kArgBoolean:
            reinterpret_cast<uint8_t*>(&m_Values[i])[0] =
                reinterpret_cast<const uint8_t*>(&other.m_Values[i])[0] == 1 ? 1 : 0;
            m_Arguments[i] = &m_Values[i];
            break;
        default:
            m_Values[i] = other.m_Values[i];
            m_Arguments[i] = &m_Values[i];
            break;
        }
        ++m_Count;
    }
}
