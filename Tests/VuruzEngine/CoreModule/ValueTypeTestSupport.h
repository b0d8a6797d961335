#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// The name of the managed exception a call raises ("System.IndexOutOfRangeException"), or "" when it
// returns normally.
template <typename F> std::string ManagedExceptionRaisedBy(F call)
{
    try
    {
        call();
    }
    catch (const ManagedException& thrown)
    {
        ScriptingClass* klass = scripting_object_get_class(thrown.GetException());
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }
    return "";
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

template <typename T> ScriptingObject* BoxValue(ScriptingClass* klass, T value)
{
    return scripting_value_box(klass, &value);
}
