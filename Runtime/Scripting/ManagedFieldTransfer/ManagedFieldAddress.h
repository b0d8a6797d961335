#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"

// Where a field lies for a command: reference owners add the field offset to the object; value owners
// (a structure inside an object or an array) add the value's base and subtract the 16-byte object
// header that the runtime counts in value-type field offsets but an unboxed value does not have.
char* GetManagedFieldAddress(const TransferCommandContext& context, uint32_t fieldOffset);

// The context of the object held by a reference-type field. A null field gets a new instance of the
// field's class (parameterless constructor run, its exception logged), stored into the field when
// store is set. Without an owner: {1, null, no class, -1}.
TransferCommandContext CreateScriptingFieldInstanceIfNull(ScriptingFieldPtr field, const TransferCommandContext& owner,
                                                          bool store);

// The context whose fields a nested-class command's sub-commands run on.
TransferCommandContext MakeNestedClassContext(const SerializationCommand& command, const TransferCommandContext& owner);

// A new instance through the runtime with its parameterless constructor; a thrown exception is logged
// (instance id 0) and the instance kept. Null when the runtime cannot create one.
ScriptingObjectPtr CreateConstructedScriptingObject(ScriptingClassPtr klass);

// The managed size of an element of the class: a value type's own size, otherwise the stored size.
uint32_t ManagedElementSize(ScriptingClassPtr klass, uint32_t storedSize);

// The slot's array when its count matches (a list keeps its item array, spare capacity and all), else
// a new one of the element class with exactly that length.
ScriptingArrayPtr ArrayForCount(ManagedArraySlot& slot, ScriptingClassPtr elementClass, uint32_t elementSize,
                                int32_t count);

// Plain values read into an array field: count elements of storedSize bytes each, into the slot's
// array kept or replaced as ArrayForCount does. Nothing without a slot or an owner.
void StorePlainElements(const SerializationCommand& command, TransferCommandContext& context, const void* values,
                        size_t count, uint32_t storedSize);
// A fixed-size buffer field takes the first values it has room for; the rest of it keeps its values.
void StoreFixedBufferPrefix(const SerializationCommand& command, const TransferCommandContext& context, const void* values,
                            size_t count, uint32_t elementSize);

// Calls the command's callback method on the context's owner; a thrown exception is logged and the
// transfer goes on. Nothing without an owner or a method.
void InvokeSerializationCallback(const SerializationCommand& command, const TransferCommandContext& context);
