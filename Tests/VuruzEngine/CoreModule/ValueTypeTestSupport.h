#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

// The name of the managed exception a call raises ("System.IndexOutOfRangeException"), or "" when it
// returns normally.
template <typename F> std::string ManagedExceptionRaisedBy(F call)
{
    return RaisedBy(call).klass;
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
