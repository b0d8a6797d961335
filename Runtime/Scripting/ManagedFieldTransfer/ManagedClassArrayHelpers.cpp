/*
 * Prepares arrays of serializable classes or structures for a transfer element by element: the
 * slot's array is first brought to the wanted length, then a context is made per index for field
 * commands to run on.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"

void ResizeClassArraySlot(ManagedArraySlot& slot, ScriptingClassPtr elementClass, int32_t count)
{
    if (count < 0)
        count = 0;
    // Compares the array's real length, not slot.count, so a longer backing array is replaced even
    // when slot.count already matches.
    if (slot.array != nullptr && scripting_array_length32(slot.array) == count)
    {
        slot.count = count;
        return;
    }
    ScriptingArrayPtr array = scripting_array_new(elementClass, 0, static_cast<uintptr_t>(count));
    slot.array = array;
    slot.count = array != nullptr ? count : -1;
}

TransferCommandContext MakeClassElementContext(const TransferCommandContext& owner, ScriptingArrayPtr array,
                                               ScriptingClassPtr elementClass, uint32_t index)
{
    TransferCommandContext element = owner;
    element.ownerClass = elementClass;
    element.arraySlot = nullptr;
    if (scripting_class_is_valuetype(elementClass))
    {
        const uint32_t size = scripting_class_value_size(elementClass);
        element.ownerIsReference = 0;
        element.ownerAddress = array;
        // GetManagedFieldAddress later subtracts the object header from field offsets: with
        // 12-byte elements, index 2 starts 24 bytes past the array header, and its field at offset
        // 20 lies 4 bytes further.
        element.valueBase = static_cast<int32_t>(kScriptingArrayHeaderSize + index * size);
        return element;
    }
    ScriptingObjectPtr* at =
        static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(ScriptingObjectPtr), index));
    if (*at == nullptr)
        *at = CreateConstructedScriptingObject(elementClass);
    element.ownerIsReference = 1;
    element.ownerAddress = *at;
    element.valueBase = -1;
    return element;
}
