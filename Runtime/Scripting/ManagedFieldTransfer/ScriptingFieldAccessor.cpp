/*
 * Gives the array-field commands one view of two shapes: a plain array field, and a list object
 * that holds an item array and a count. The constructor decides the shape and sets m_Holder to the
 * object that contains the array reference: the owner for an array, the list for a list. GetArray
 * and SetValue then work through m_Holder, and ReadArrayField and WriteArrayField wrap them around
 * a command's element function.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include <cstring>
#include "Platform/VO2ROD/ScriptingType.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
ScriptingClassPtr ClassOfFieldType(ScriptingFieldPtr field)
{
    ScriptingTypePtr type = field != nullptr ? scripting_field_get_type(field) : nullptr;
    return type != nullptr ? scripting_class_from_type(type) : nullptr;
}
} // namespace

ScriptingFieldAccessor::ScriptingFieldAccessor(const TransferCommandContext& owner, ScriptingFieldPtr field)
    : m_ArrayField(field), m_Holder(owner), m_ElementClass(nullptr), m_IsList(0), m_ListField(nullptr),
      m_ListOwner(owner)
{
    ScriptingTypePtr type = scripting_field_get_type(field);
    ScriptingClassPtr klass = ClassOfFieldType(field);
    if (type != nullptr && scripting_type_get_type(type) == kTypeKindSZArray)
    {
        m_ElementClass = klass != nullptr ? scripting_class_get_element_class(klass) : nullptr;
        return;
    }
    // A field type other than a single-dimension array is taken to be a list. From here
    // m_ArrayField is the list's item-array field, and m_ListField keeps the field in the owner.
    m_IsList = 1;
    m_ListField = field;
    m_ArrayField = GetGenericListItemsField(klass);
    ScriptingClassPtr items = ClassOfFieldType(m_ArrayField);
    m_ElementClass = items != nullptr ? scripting_class_get_element_class(items) : nullptr;
    if (owner.ownerAddress != nullptr)
        m_Holder = CreateScriptingFieldInstanceIfNull(field, owner, false);
    else
        m_Holder = {1, nullptr, klass, -1, owner.current, owner.next, owner.end, owner.transfer, nullptr};
}

ManagedArraySlot ScriptingFieldAccessor::GetArray() const
{
    // A count of -1 means no array was found, which callers tell apart from an empty array with
    // count 0.
    ManagedArraySlot slot = {nullptr, -1};
    if (m_ArrayField == nullptr)
        return slot;
    const char* at = GetManagedFieldAddress(m_Holder, scripting_field_get_offset(m_ArrayField));
    if (at == nullptr)
        return slot;
    std::memcpy(&slot.array, at, sizeof(slot.array));
    if (slot.array == nullptr)
        return slot;
    if (!m_IsList)
    {
        slot.count = scripting_array_length32(slot.array);
        return slot;
    }
    // The element count is the 32-bit field after the item-array reference; never more than the
    // item array holds.
    int32_t size = 0;
    std::memcpy(&size, at + sizeof(ScriptingArrayPtr), sizeof(size));
    const int32_t capacity = scripting_array_length32(slot.array);
    // With a capacity of 4, a stored size of 5 gives 4 and a stored size of -2 gives 0.
    slot.count = size < 0 ? 0 : size > capacity ? capacity : size;
    return slot;
}

void ScriptingFieldAccessor::SetValue(const ManagedArraySlot& slot)
{
    if (m_ArrayField == nullptr)
        return;
    char* at = GetManagedFieldAddress(m_Holder, scripting_field_get_offset(m_ArrayField));
    if (at == nullptr)
        return;
    std::memcpy(at, &slot.array, sizeof(slot.array));
    if (!m_IsList)
        return;
    // The count must follow the array, or the list would pair new items with its old length; -1 is
    // stored as 0.
    const int32_t count = slot.count < 0 ? 0 : slot.count;
    std::memcpy(at + sizeof(ScriptingArrayPtr), &count, sizeof(count));
    char* listAt = GetManagedFieldAddress(m_ListOwner, scripting_field_get_offset(m_ListField));
    // Puts the list itself into the owner, which is what makes a list created by the constructor
    // reachable.
    if (listAt != nullptr)
        std::memcpy(listAt, &m_Holder.ownerAddress, sizeof(void*));
}

void ReadArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    ScriptingFieldAccessor accessor(context, command.desc.field);
    ManagedArraySlot slot = {nullptr, -1};
    if (context.ownerAddress != nullptr)
        slot = accessor.GetArray();
    context.arraySlot = &slot;
    command.elementArrayFunction(command, context);
    context.arraySlot = nullptr;
    if (slot.count != -1 && context.ownerAddress != nullptr)
        accessor.SetValue(slot);
}

void WriteArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    ScriptingFieldAccessor accessor(context, command.desc.field);
    ManagedArraySlot slot = {nullptr, -1};
    if (context.ownerAddress != nullptr)
        slot = accessor.GetArray();
    // Turns the missing-array count of -1 into 0, so the element function sees a valid empty
    // array.
    if (slot.array == nullptr)
        slot = {nullptr, 0};
    context.arraySlot = &slot;
    command.elementArrayFunction(command, context);
    context.arraySlot = nullptr;
}
