#pragma once
#include <type_traits>
#include "Platform/VO2ROD/CorlibGeneric.h"

// The widgets' property writes: store only a real change and say whether there was one, so that a
// widget rebuilds only then.

// Null and null are the same; otherwise the current value's own (virtual) equality decides.
inline bool PropertySetHelper_SameReference(ScriptingObject* current, ScriptingObject* value)
{
    if (current == nullptr)
        return value == nullptr;
    return VirtualEquals(current, value);
}

template <typename T>
bool PropertySetHelper_SetClass(T& field, T value)
{
    static_assert(std::is_pointer_v<T>, "a reference type");
    if (PropertySetHelper_SameReference(reinterpret_cast<ScriptingObject*>(field),
                                        reinterpret_cast<ScriptingObject*>(value)))
        return false;
    field = value;
    return true;
}

// The default equality of T, as the generic collections use it. A value type with an Equals of its
// own (tolerant colours, engine-object references) declares a PropertySetHelper_Same overload for
// it beside the type; overload resolution then prefers that one.
template <typename T>
bool PropertySetHelper_Same(const T& current, const T& value)
{
    return ManagedEquals(current, value);
}

template <typename T>
bool PropertySetHelper_SetStruct(T& field, T value)
{
    static_assert(!std::is_pointer_v<T>, "a value type");
    if (PropertySetHelper_Same(field, value))
        return false;
    field = value;
    return true;
}

// Either kind, for setters that take both.
template <typename T>
bool PropertySetHelper_SetValue(T& field, T value)
{
    if constexpr (std::is_pointer_v<T>)
        return PropertySetHelper_SetClass(field, value);
    else
        return PropertySetHelper_SetStruct(field, value);
}
