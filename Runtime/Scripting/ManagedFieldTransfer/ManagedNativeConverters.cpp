/*
 * Converts managed strings, engine-object wrappers and objects owning a native value to engine
 * values and back, for single fields and for array slots. Field access goes through
 * GetManagedFieldAddress, so reference and value owners work alike. Array readers take their
 * element count from SlotCount, while array writers get a fitting array from ArrayForCount and
 * then store by index. Objects that own a native value are kept where they exist and have that
 * value overwritten, whereas strings and wrappers are replaced by reference.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include <cstring>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// The step is the size of a reference, so this suits arrays of classes and strings but not arrays
// of structures.
ScriptingObjectPtr ElementAt(ScriptingArrayPtr array, size_t index)
{
    return LoadScriptingObjectAt(ScriptingArrayElements(array) + index * sizeof(ScriptingObjectPtr));
}

void StoreElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value)
{
    StoreScriptingObjectAt(ScriptingArrayElements(array) + index * sizeof(ScriptingObjectPtr), value);
}

// Elements of a slot that a reader may visit: none without an array.
size_t SlotCount(const ManagedArraySlot& slot)
{
    // A count of -1, left by a failed allocation, also reads as empty.
    if (slot.array == nullptr || slot.count <= 0)
        return 0;
    const int32_t length = scripting_array_length32(slot.array);
    // The smaller number wins: a count of 3 in a list's array of 4 visits 3 elements, and a count
    // of 5 over an array of 4 stops at 4.
    return static_cast<size_t>(slot.count < length ? slot.count : length);
}

// The engine value an object owns; null for a null object or one whose value is already released.
template <class T> T* NativeValue(ScriptingObjectPtr object)
{
    return static_cast<T*>(ScriptingObjectWithIntPtrField::GetPtr(object));
}

template <class T> void CopyOut(ScriptingObjectPtr object, T& value)
{
    // Without a native value the target keeps what it held, which lets callers prepare a default
    // beforehand.
    if (const T* native = NativeValue<T>(object))
        value = *native;
}

template <class T> void CopyIn(ScriptingObjectPtr object, const T& value)
{
    // Assigns into the value the object already owns, so its pointer and ownership stay as they
    // are and other references to that object see the new value.
    if (T* native = NativeValue<T>(object))
        *native = value;
}
} // namespace

ScriptingObjectPtr LoadScriptingObjectAt(const char* at)
{
    ScriptingObjectPtr value = nullptr;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void StoreScriptingObjectAt(char* at, ScriptingObjectPtr value)
{
    std::memcpy(at, &value, sizeof(value));
}

ScriptingObjectPtr GetScriptingFieldObject(const TransferCommandContext& owner, uint32_t offset)
{
    const char* at = GetManagedFieldAddress(owner, offset);
    // Null stands for both a null field and a missing owner.
    return at != nullptr ? LoadScriptingObjectAt(at) : nullptr;
}

void SetScriptingFieldObject(const TransferCommandContext& owner, uint32_t offset, ScriptingObjectPtr value)
{
    if (char* at = GetManagedFieldAddress(owner, offset))
        StoreScriptingObjectAt(at, value);
}

void SetScriptingStringField(const TransferCommandContext& owner, uint32_t offset, const core::string& text)
{
    // The string is created before the address is known, so without an owner it is made and then
    // dropped.
    SetScriptingFieldObject(owner, offset, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(text)));
}

void ScriptingStringArrayToStrings(const ManagedArraySlot& slot, std::vector<core::string>& texts)
{
    const size_t count = SlotCount(slot);
    texts.clear();
    texts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        texts.push_back(ScriptingStringToCppString(reinterpret_cast<ScriptingStringPtr>(ElementAt(slot.array, i))));
}

void StringsToScriptingStringArray(const std::vector<core::string>& texts, ManagedArraySlot& slot,
                                   ScriptingClassPtr elementClass)
{
    ScriptingArrayPtr array =
        ArrayForCount(slot, elementClass, sizeof(ScriptingStringPtr), static_cast<int32_t>(texts.size()));
    if (array == nullptr)
        return;
    // Only the first texts.size() elements are written; spare capacity in a kept list array
    // retains its old references.
    for (size_t i = 0; i < texts.size(); ++i)
        StoreElement(array, i, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(texts[i])));
}

void ScriptingObjectArrayToInstanceIDs(const ManagedArraySlot& slot, std::vector<int32_t>& ids)
{
    const size_t count = SlotCount(slot);
    // Earlier ids need no clearing, since the loop overwrites every element that remains.
    ids.resize(count);
    for (size_t i = 0; i < count; ++i)
        ids[i] = GetInstanceIDFromScriptingWrapper(ElementAt(slot.array, i));
}

void InstanceIDsToScriptingObjectArray(const std::vector<int32_t>& ids, ManagedArraySlot& slot,
                                       ScriptingClassPtr elementClass, uint32_t transferFlags)
{
    ScriptingArrayPtr array =
        ArrayForCount(slot, elementClass, sizeof(ScriptingObjectPtr), static_cast<int32_t>(ids.size()));
    if (array == nullptr)
        return;
    // The result is stored even when it is null, so a kept array does not retain an old reference
    // at that index.
    for (size_t i = 0; i < ids.size(); ++i)
        StoreElement(array, i, GetScriptingWrapperForInstanceIDShim(ids[i], elementClass, nullptr, transferFlags));
}

template <class T>
void GetNativeValueOfField(const TransferCommandContext& owner, uint32_t offset, ScriptingClassPtr klass, T& value)
{
    ScriptingObjectPtr object = GetScriptingFieldObject(owner, offset);
    // The temporary instance supplies the defaults set by the class's constructor. If it cannot be
    // created, CopyOut leaves value as the caller passed it.
    if (object == nullptr)
        object = CreateConstructedScriptingObject(klass);
    CopyOut(object, value);
}

template <class T>
void SetNativeValueOfField(const TransferCommandContext& owner, uint32_t offset, ScriptingClassPtr klass,
                           const T& value)
{
    char* at = GetManagedFieldAddress(owner, offset);
    // Checked before anything is created, so a missing owner causes no allocation.
    if (at == nullptr)
        return;
    ScriptingObjectPtr object = LoadScriptingObjectAt(at);
    if (object == nullptr)
    {
        object = CreateConstructedScriptingObject(klass);
        StoreScriptingObjectAt(at, object);
    }
    CopyIn(object, value);
}

template <class T> void ScriptingArrayToNativeValues(const ManagedArraySlot& slot, std::vector<T>& values)
{
    const size_t count = SlotCount(slot);
    // Filling with T() first is what gives null elements and released values their default,
    // because CopyOut skips them.
    values.assign(count, T());
    for (size_t i = 0; i < count; ++i)
        CopyOut(ElementAt(slot.array, i), values[i]);
}

template <class T>
void NativeValuesToScriptingArray(const std::vector<T>& values, ManagedArraySlot& slot, ScriptingClassPtr elementClass)
{
    // A new array's elements start null and are made below.
    ScriptingArrayPtr array =
        ArrayForCount(slot, elementClass, sizeof(ScriptingObjectPtr), static_cast<int32_t>(values.size()));
    if (array == nullptr)
        return;
    for (size_t i = 0; i < values.size(); ++i)
    {
        ScriptingObjectPtr element = ElementAt(array, i);
        if (element == nullptr)
        {
            // Only null elements are constructed; in a kept array the present objects remain, so
            // references to them held elsewhere stay connected to the array.
            element = CreateConstructedScriptingObject(elementClass);
            StoreElement(array, i, element);
        }
        CopyIn(element, values[i]);
    }
}

#define VUZ_NATIVE_VALUE_CONVERTERS(T)                                                                                 \
    template void GetNativeValueOfField<T>(const TransferCommandContext&, uint32_t, ScriptingClassPtr, T&);            \
    template void SetNativeValueOfField<T>(const TransferCommandContext&, uint32_t, ScriptingClassPtr, const T&);      \
    template void ScriptingArrayToNativeValues<T>(const ManagedArraySlot&, std::vector<T>&);                           \
    template void NativeValuesToScriptingArray<T>(const std::vector<T>&, ManagedArraySlot&, ScriptingClassPtr);
// The four templates are defined in this file, so a further value type has to be listed here
// before other files can link against it.
VUZ_NATIVE_VALUE_CONVERTERS(AnimationCurve)
VUZ_NATIVE_VALUE_CONVERTERS(Gradient)
VUZ_NATIVE_VALUE_CONVERTERS(RectOffset)
#undef VUZ_NATIVE_VALUE_CONVERTERS
