#pragma once
#include <type_traits>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"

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

// Colours compare channel by channel with plain float equality, not the colour's tolerant Equals: a
// tiny fade step still dirties, and a NaN channel never equals itself, so it always counts.
inline bool PropertySetHelper_SetColor(VuruzEngine_Color& field, VuruzEngine_Color value)
{
    if (field.r == value.r && field.g == value.g && field.b == value.b && field.a == value.a)
        return false;
    field = value;
    return true;
}
