/*
 * Turns a transfer context into memory addresses and steps down from an owner to the objects,
 * structures and arrays inside it. A context is either a reference owner, addressed from the
 * object's start, or a value owner, addressed from the containing object or array plus valueBase.
 * GetManagedFieldAddress resolves both forms, and the other functions build contexts for it or
 * store through it. A null ownerAddress means there is nowhere to store, and such stores are
 * skipped.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include <cstring>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

char* GetManagedFieldAddress(const TransferCommandContext& context, uint32_t fieldOffset)
{
    char* owner = static_cast<char*>(context.ownerAddress);
    if (owner == nullptr)
        return nullptr;
    if (context.ownerIsReference)
        return owner + fieldOffset;
    // Example: a structure with valueBase 40 whose field has offset 20 gives owner + 40 + 20 - 16
    // = owner + 44.
    return owner + context.valueBase + fieldOffset - kScriptingObjectHeaderSize;
}

ScriptingObjectPtr CreateConstructedScriptingObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr object = scripting_object_new_and_construct(klass, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
    return object;
}

TransferCommandContext CreateScriptingFieldInstanceIfNull(ScriptingFieldPtr field, const TransferCommandContext& owner,
                                                          bool store)
{
    // Copying the owner keeps the transfer and command pointers; the four owner fields are reset
    // so that the early return describes an absent object.
    TransferCommandContext result = owner;
    result.ownerIsReference = 1;
    result.ownerAddress = nullptr;
    result.ownerClass = nullptr;
    result.valueBase = -1;
    char* address = GetManagedFieldAddress(owner, scripting_field_get_offset(field));
    if (address == nullptr)
        return result;
    ScriptingTypePtr type = scripting_field_get_type(field);
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_type(type) : nullptr;
    ScriptingObjectPtr object = nullptr;
    std::memcpy(&object, address, sizeof(object));
    if (object == nullptr)
    {
        object = CreateConstructedScriptingObject(klass);
        // Without store the new instance lives only in the returned context and the field stays
        // null.
        if (store && object != nullptr)
            std::memcpy(address, &object, sizeof(object));
    }
    result.ownerAddress = object;
    // The field's declared class, which may be a base of the object's own class.
    result.ownerClass = klass;
    return result;
}

TransferCommandContext MakeNestedClassContext(const SerializationCommand& command, const TransferCommandContext& owner)
{
    ScriptingClassPtr klass = command.desc.typeClass;
    if (!command.isValueType)
    {
        TransferCommandContext nested = CreateScriptingFieldInstanceIfNull(command.desc.field, owner, true);
        nested.ownerClass = klass;
        return nested;
    }
    TransferCommandContext nested = owner;
    nested.ownerClass = klass;
    if (owner.ownerAddress == nullptr)
    {
        // Nothing to hold the value: a boxed scratch copy keeps the stream in step.
        nested.ownerIsReference = 1;
        // Field offsets already count the header of a boxed object, so the scratch copy is
        // addressed as a reference owner.
        nested.ownerAddress = scripting_object_new(klass);
        nested.valueBase = -1;
        return nested;
    }
    nested.ownerIsReference = 0;
    // No object is created for a structure, only the base moves. Offset 40 in a reference owner
    // gives base 40; a structure at offset 24 inside that one gives 40 + 24 - 16 = 48.
    nested.valueBase = owner.ownerIsReference ? static_cast<int32_t>(command.desc.offset)
                                              : owner.valueBase + static_cast<int32_t>(command.desc.offset) -
                                                    static_cast<int32_t>(kScriptingObjectHeaderSize);
    return nested;
}

uint32_t ManagedElementSize(ScriptingClassPtr klass, uint32_t storedSize)
{
    const uint32_t size =
        klass != nullptr && scripting_class_is_valuetype(klass) ? scripting_class_value_size(klass) : 0;
    return size != 0 ? size : storedSize;
}

ScriptingArrayPtr ArrayForCount(ManagedArraySlot& slot, ScriptingClassPtr elementClass, uint32_t elementSize,
                                int32_t count)
{
    if (slot.array == nullptr || slot.count != count)
        slot.array = scripting_array_new(elementClass, elementSize, static_cast<uintptr_t>(count));
    // -1 marks a failed allocation; the former array is no longer in the slot by then.
    slot.count = slot.array != nullptr ? count : -1;
    return slot.array;
}

void StorePlainElements(const SerializationCommand& command, TransferCommandContext& context, const void* values,
                        size_t count, uint32_t storedSize)
{
    ManagedArraySlot* slot = context.arraySlot;
    if (slot == nullptr || context.ownerAddress == nullptr)
        return;
    const uint32_t stride = ManagedElementSize(command.desc.valueClass, storedSize);
    ScriptingArrayPtr array = ArrayForCount(*slot, command.desc.valueClass, stride, static_cast<int32_t>(count));
    if (array == nullptr)
        return;
    char* elements = ScriptingArrayElements(array);
    const char* source = static_cast<const char*>(values);
    // Source and target advance separately: with 4 stored bytes and a 1-byte managed element,
    // element 3 goes from source + 12 to elements + 3 and only its first byte is copied. A wider
    // managed element keeps its remaining bytes.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(elements + i * stride, source + i * storedSize, stride < storedSize ? stride : storedSize);
}

void StoreFixedBufferPrefix(const SerializationCommand& command, const TransferCommandContext& context, const void* values,
                            size_t count, uint32_t elementSize)
{
    const uint32_t size = command.desc.typeClass != nullptr ? scripting_class_value_size(command.desc.typeClass) : 0;
    // Example: a 16-byte buffer of 4-byte elements has room for 4, so 6 values store 4 and 2
    // values store 2. A null class or a zero element size gives capacity 0 and nothing is written.
    const size_t capacity = elementSize != 0 ? size / elementSize : 0;
    const size_t copied = count < capacity ? count : capacity;
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    if (at != nullptr && copied != 0)
        std::memcpy(at, values, copied * elementSize);
}

void InvokeSerializationCallback(const SerializationCommand& command, const TransferCommandContext& context)
{
    if (context.ownerAddress == nullptr || command.callbackMethod == nullptr)
        return;
    // A structure's method receives the address of its first data byte. valueBase already points
    // there, so no object header is subtracted as it is for a field offset.
    void* receiver =
        context.ownerIsReference ? context.ownerAddress : static_cast<char*>(context.ownerAddress) + context.valueBase;
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(command.callbackMethod, receiver, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
}
