#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/DynamicArray.h"

// One step of a script class's field transfer and the lists built of them. A list is flat: a compound
// command (a nested class, an array of classes) is followed by its sub-commands, so nesting is an
// inline range delimited by the sub-command count.
struct SerializationCommand;
struct TransferCommandContext;

// Every function of a transfer table takes the command it runs for and where the field's owner lies.
typedef void (*SerializationCommandFunction)(const SerializationCommand& command, TransferCommandContext& context);

// Meta flag of a fixed-size buffer command, added to the row's own flags.
constexpr uint32_t kSerializationMetaFixedBuffer = 0x8000000;

struct ManagedFieldDesc
{
    ScriptingFieldPtr field;
    const char* name;
    const char* typeName; // name of the field's type class
    ScriptingClassPtr typeClass;
    int32_t typeCode;
    uint32_t offset; // in the declaring class, object header counted
    uint32_t metaFlags;
    // Arrays and lists: the element class; otherwise the field's type class.
    ScriptingClassPtr valueClass;
    int32_t valueTypeCode;
    const char* elementClassName; // arrays and lists of classes only
};

struct SerializationCommand
{
    SerializationCommandFunction function;
    ManagedFieldDesc desc;
    // Array wrappers: the function that runs the elements.
    SerializationCommandFunction elementArrayFunction;
    // Nested classes and arrays of classes: the commands after this one that belong to it.
    uint32_t subCommandCount;
    uint8_t isValueType; // the field's type class is a value type
    // Serialization-callback commands only.
    ScriptingMethodPtr callbackMethod;
    uint8_t beforeSerialize;
    uint8_t afterDeserialize;
};

struct ManagedArraySlot
{
    ScriptingArrayPtr array;
    int32_t count; // -1: no array yet
};

struct TransferCommandContext
{
    uint8_t ownerIsReference; // 0: a value embedded in another object or array
    void* ownerAddress;
    ScriptingClassPtr ownerClass;
    int32_t valueBase; // position of the value in its container; -1 for reference owners
    const SerializationCommand* current;
    const SerializationCommand* next;
    const SerializationCommand* end;
    void* transfer;
    ManagedArraySlot* arraySlot; // set only while an array function runs
};

struct SerializationCommandList
{
    SerializationCommandList() : commands(kMemDynamicArray), reported(0) {}

    dynamic_array<SerializationCommand> commands;
    // Set once the depth warning was logged while the list (or one it grew from) was built, so a
    // composition cycle is reported once, not once per branch.
    uint8_t reported;
};
