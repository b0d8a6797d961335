#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// What the generic collections share. Each instantiation registers its class record at start-up
// the first time C++ code uses it; the open definitions are registered in CorlibCollections.cpp.
VO2ROD_DECLARE_CLASS(System_Collections_Generic_List_1);
VO2ROD_DECLARE_CLASS(System_Collections_Generic_Dictionary_2);

namespace vo2rod_collections
{
[[noreturn]] void RaiseArgumentOutOfRange(const char* parameter, const char* message);
[[noreturn]] void RaiseCollectionModified();
[[noreturn]] void RaiseArgument(const char* message);
[[noreturn]] void RaiseKeyNotFound();
[[noreturn]] void RaiseArgumentNull(const char* parameter);
[[noreturn]] void RaiseNullReference();
// The next capacity for a full array of this size; raises OutOfMemory past the int32 range.
int32_t GrowCapacity(int32_t current, int32_t minimum);

template <typename T>
inline ScriptingArray* NewArray(int32_t length)
{
    return scripting_array_new(ManagedTypeTraits<T>::Class(), static_cast<uint32_t>(sizeof(T)),
                               static_cast<uintptr_t>(length));
}

template <typename T>
inline T* Elements(ScriptingArray* array)
{
    return reinterpret_cast<T*>(ScriptingArrayElements(array));
}

template <typename T>
inline int32_t Capacity(ScriptingArray* array)
{
    return array != nullptr ? static_cast<int32_t>(array->length) : 0;
}

template <typename S>
inline S* NewObject(ScriptingClass* klass)
{
    ScriptingObject* object = scripting_object_new(klass);
    if (object == nullptr)
        RaiseOutOfMemory();
    return reinterpret_cast<S*>(object);
}
} // namespace vo2rod_collections
