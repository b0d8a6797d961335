#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// Maps a C++ field type to its stored type name and to the transfer calls that visit it. Every
// transfer kind calls these with itself, so one class transfer function serves all kinds.
//
// Default: a structure with `static const char* GetTypeString()` and a member template
// `template<class TransferFunction> void Transfer(TransferFunction&)`.
template <class T> struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction> static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Basic values: one node with the common type name and the value's width as byte size.
#define VZ_BASIC_SERIALIZE_TRAITS(CppType, TypeName)                                                                   \
    template <> struct SerializeTraits<CppType>                                                                        \
    {                                                                                                                  \
        static const char* GetTypeString() { return TypeName; }                                                        \
        template <class TransferFunction> static void Transfer(CppType& data, TransferFunction& transfer)              \
        {                                                                                                              \
            transfer.TransferBasicData(data);                                                                          \
        }                                                                                                              \
    };

VZ_BASIC_SERIALIZE_TRAITS(bool, "bool")
VZ_BASIC_SERIALIZE_TRAITS(char, "char")
VZ_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
VZ_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
VZ_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
VZ_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
VZ_BASIC_SERIALIZE_TRAITS(int32_t, "int")
VZ_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
VZ_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")
VZ_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
VZ_BASIC_SERIALIZE_TRAITS(float, "float")
VZ_BASIC_SERIALIZE_TRAITS(double, "double")

#undef VZ_BASIC_SERIALIZE_TRAITS

class BinaryStreamReadTransfer;
class ConvertingReadTransfer;

// The kinds that fill the object from stored data, for transfer functions that fix up afterwards.
template <class TransferFunction> struct IsReadingTransfer : std::false_type
{
};
template <> struct IsReadingTransfer<BinaryStreamReadTransfer> : std::true_type
{
};
template <> struct IsReadingTransfer<ConvertingReadTransfer> : std::true_type
{
};

// Vector- and colour-valued fields: the node is written as one flow-style line in text forms.
constexpr TransferMetaFlags kTransferUsingFlowMappingStyle = 0x200000;

// Elements whose stream form is exactly their memory image (no padding, host byte order): arrays
// of them are read in one block. Structures opt in next to their transfer function.
template <class T> struct IsStreamMemoryImage : std::is_arithmetic<T>
{
};
// A damaged stream may hold any byte where a bool is stored, and only 0 and 1 are bools: each element
// is read on its own, as a single bool is.
template <> struct IsStreamMemoryImage<bool> : std::false_type
{
};

// The fewest bytes one element takes in the stream form. A stored count that the bytes left cannot
// hold at this size is corrupt and is refused before anything is allocated for it.
template <class T> struct MinimumStreamSize
{
    static constexpr uint64_t value = IsStreamMemoryImage<T>::value ? sizeof(T) : 1;
};
// Containers start with their 32-bit count.
template <> struct MinimumStreamSize<core::string>
{
    static constexpr uint64_t value = 4;
};
template <class T, class Allocator> struct MinimumStreamSize<std::vector<T, Allocator>>
{
    static constexpr uint64_t value = 4;
};
template <class T, size_t kAlignment> struct MinimumStreamSize<dynamic_array<T, kAlignment>>
{
    static constexpr uint64_t value = 4;
};
template <class First, class Second> struct MinimumStreamSize<std::pair<First, Second>>
{
    static constexpr uint64_t value = MinimumStreamSize<First>::value + MinimumStreamSize<Second>::value;
};

// Sizes an array exactly to a stored count before its elements are read: plain numbers and
// characters zero-filled, structures with a default constructor given their defaults (so fields
// the stored data lacks keep them), trivially constructible structures left uninitialised.
inline void ResizeForRead(core::string& data, size_t count)
{
    data.resize(count, false);
}
template <class T, class Allocator> void ResizeForRead(std::vector<T, Allocator>& data, size_t count)
{
    data.resize(count);
}
template <class T, size_t kAlignment> void ResizeForRead(dynamic_array<T, kAlignment>& data, size_t count)
{
    if constexpr (std::is_arithmetic<T>::value)
        data.resize_initialized(count, true);
    else if constexpr (std::is_trivially_default_constructible<T>::value)
        data.resize_uninitialized(count, true);
    else if constexpr (std::is_trivially_copyable<T>::value)
        // The array would zero-fill such elements instead of constructing them.
        data.resize_with_value(count, T(), true);
    else
        data.resize_initialized(count, true);
}

// A string is an array of char marked 1, aligned after its bytes.
template <> struct SerializeTraits<core::string>
{
    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction> static void Transfer(core::string& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        transfer.Align();
    }
};

template <class T, class Allocator> struct SerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same<T, bool>::value, "std::vector<bool> has no addressable elements");
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction> static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, size_t kAlignment> struct SerializeTraits<dynamic_array<T, kAlignment>>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(dynamic_array<T, kAlignment>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class First, class Second> struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};
