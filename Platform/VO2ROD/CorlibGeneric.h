#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"

// What the generic collections need to know of an argument type: its managed full name (for the
// instance's record), its class (for arrays of it), and default equality and hashing.
template <typename T>
struct ManagedTypeTraits; // specialised per type with VO2ROD_MANAGED_TYPE

#define VO2ROD_MANAGED_TYPE(CType, fullName, Token)                                 \
    template <>                                                                    \
    struct ManagedTypeTraits<CType>                                                \
    {                                                                              \
        static constexpr const char* kName = fullName;                             \
        static ScriptingClass* Class() { return VO2ROD_CLASS(Token); }             \
    }

// C++ scalars stand for the primitive of the same width; char and IntPtr use their structs.
VO2ROD_MANAGED_TYPE(bool, "System.Boolean", System_Boolean);
VO2ROD_MANAGED_TYPE(int8_t, "System.SByte", System_SByte);
VO2ROD_MANAGED_TYPE(uint8_t, "System.Byte", System_Byte);
VO2ROD_MANAGED_TYPE(int16_t, "System.Int16", System_Int16);
VO2ROD_MANAGED_TYPE(uint16_t, "System.UInt16", System_UInt16);
VO2ROD_MANAGED_TYPE(int32_t, "System.Int32", System_Int32);
VO2ROD_MANAGED_TYPE(uint32_t, "System.UInt32", System_UInt32);
VO2ROD_MANAGED_TYPE(int64_t, "System.Int64", System_Int64);
VO2ROD_MANAGED_TYPE(uint64_t, "System.UInt64", System_UInt64);
VO2ROD_MANAGED_TYPE(float, "System.Single", System_Single);
VO2ROD_MANAGED_TYPE(double, "System.Double", System_Double);
VO2ROD_MANAGED_TYPE(System_Char, "System.Char", System_Char);
VO2ROD_MANAGED_TYPE(System_IntPtr, "System.IntPtr", System_IntPtr);
VO2ROD_MANAGED_TYPE(System_UIntPtr, "System.UIntPtr", System_UIntPtr);
// The primitive structs themselves.
VO2ROD_MANAGED_TYPE(System_Boolean, "System.Boolean", System_Boolean);
VO2ROD_MANAGED_TYPE(System_SByte, "System.SByte", System_SByte);
VO2ROD_MANAGED_TYPE(System_Byte, "System.Byte", System_Byte);
VO2ROD_MANAGED_TYPE(System_Int16, "System.Int16", System_Int16);
VO2ROD_MANAGED_TYPE(System_UInt16, "System.UInt16", System_UInt16);
VO2ROD_MANAGED_TYPE(System_Int32, "System.Int32", System_Int32);
VO2ROD_MANAGED_TYPE(System_UInt32, "System.UInt32", System_UInt32);
VO2ROD_MANAGED_TYPE(System_Int64, "System.Int64", System_Int64);
VO2ROD_MANAGED_TYPE(System_UInt64, "System.UInt64", System_UInt64);
VO2ROD_MANAGED_TYPE(System_Single, "System.Single", System_Single);
VO2ROD_MANAGED_TYPE(System_Double, "System.Double", System_Double);

VO2ROD_MANAGED_TYPE(ScriptingString*, "System.String", System_String);
VO2ROD_MANAGED_TYPE(ScriptingObject*, "System.Object", System_Object);

// Field-wise equality and hash of two unboxed values of a value-type class.
bool ValueTypeValuesEqual(ScriptingClass* klass, const void* a, const void* b);
int32_t ValueTypeValueHash(ScriptingClass* klass, const void* value);
// Equality of two unboxed values as the default comparer sees it: the type's own Equals where it has
// one, else field-wise.
bool ValueTypeEquals(ScriptingClass* klass, const void* a, const void* b);

template <typename T>
inline bool ManagedEquals(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else if constexpr (std::is_arithmetic_v<T>)
        return a == b;
    else if constexpr (std::is_same_v<T, ScriptingString*>)
        return StringEquals(a, b);
    else if constexpr (std::is_pointer_v<T>)
        return ObjectStaticEquals(reinterpret_cast<ScriptingObject*>(a), reinterpret_cast<ScriptingObject*>(b));
    else
        return ValueTypeEquals(ManagedTypeTraits<T>::Class(), &a, &b);
}

template <typename T>
inline int32_t ManagedHash(const T& value)
{
    if constexpr (std::is_same_v<T, float>)
        return SingleHash(value);
    else if constexpr (std::is_same_v<T, double>)
        return DoubleHash(value);
    else if constexpr (std::is_same_v<T, bool>)
        return value ? 1 : 0;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return static_cast<int32_t>(static_cast<uint64_t>(value)) ^ static_cast<int32_t>(static_cast<uint64_t>(value) >> 32);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<int32_t>(value);
    else if constexpr (std::is_same_v<T, ScriptingString*>)
        return value != nullptr ? StringHash(value) : 0;
    else if constexpr (std::is_pointer_v<T>)
        return value != nullptr ? VirtualGetHashCode(reinterpret_cast<ScriptingObject*>(value)) : 0;
    else
        return ValueTypeValueHash(ManagedTypeTraits<T>::Class(), &value);
}

// Null checks for reference arguments; value types are never null.
template <typename T>
inline bool ManagedIsNull(const T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value == nullptr;
    else
        return false;
}
