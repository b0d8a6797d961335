/*
 * Connects the managed field commands to a JSONRead: the filled table maps field classes to read
 * functions, and a command run later finds its reader through the context's transfer pointer.
 * Nested objects and class arrays take their sub-commands, open their JSON node, run the
 * sub-commands against the managed target and close the node again. Once BeginTransfer is called,
 * EndTransfer follows even for an absent member, so the next command starts from the node this one
 * started from.
 */
#include "Modules/JSONSerialize/JsonReadCommands.h"
#include "Modules/JSONSerialize/JsonManagedRead.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonTableRows.h"
#include "Modules/JSONSerialize/JsonValueForms.h"
#include "Modules/JSONSerialize/JsonValueRecords.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"

namespace
{
// Tested against the reader's own flags: a JSONRead created with this bit set runs no
// after-deserialize callbacks.
constexpr uint32_t kSkipSerializationCallbacks = 0x80;

// The cast is unchecked: these functions belong in a table that is run with a JSONRead as the
// context's transfer.
JSONRead& Reader(TransferCommandContext& context)
{
    return *static_cast<JSONRead*>(context.transfer);
}

// The result goes to the reader as the type name, its key for former field names, so it must not
// be null.
const char* ClassNameOr(const char* name)
{
    return name != nullptr ? name : "Generic Mono";
}

// A class field reached without an owner has no object to fill: its commands are passed over.
void ReadJSONNestedObject(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    // Comes before the owner check, so that an object that is passed over has its sub-commands
    // taken as well.
    TakeSubCommands(command, context, begin, end);
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    if (nested.ownerAddress == nullptr)
        return;
    JSONRead& reader = Reader(context);
    const JSONRead::OpenRead open =
        reader.BeginTransfer(command.desc.name, ClassNameOr(command.desc.typeName), command.desc.metaFlags, false);
    // For an absent member no sub-command runs, and the nested object's fields are not touched
    // from here.
    if (open.found)
        RunSerializationSubCommands(begin, end, reader, nested);
    reader.EndTransfer(open);
}

// Elements of a kept array are filled in place; a null element node leaves its element as it was.
void ReadJSONNestedArray(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    JSONRead& reader = Reader(context);
    // Stands in when the context brings no slot. Its count of -1 matches no real element count, so
    // with an owner present even an empty JSON array goes through the resize.
    ManagedArraySlot scratch = {nullptr, -1};
    ManagedArraySlot& slot = context.arraySlot != nullptr ? *context.arraySlot : scratch;
    ScriptingClassPtr elementClass = command.desc.valueClass;
    const JSONRead::OpenRead open = reader.BeginTransfer(command.desc.name, "Array", command.desc.metaFlags, false);
    if (open.found)
    {
        const JsonValue* arrayNode = reader.GetCurrentNode();
        const int32_t count = reader.BeginArrayElements();
        // A slot of 3 elements is kept for a JSON array of 3 and resized for one of 5. A count of
        // -1, from a node that is no array, leaves the slot alone.
        if (count >= 0 && context.ownerAddress != nullptr && slot.count != count)
        {
            // The resize gets a slot that no longer refers to the old array.
            slot.array = nullptr;
            ResizeClassArraySlot(slot, elementClass, count);
        }
        const char* elementTypeName = ClassNameOr(command.desc.elementClassName);
        for (int32_t i = 0; i < count; ++i)
        {
            reader.SetElementNode(arrayNode, static_cast<size_t>(i), elementTypeName);
            // Without an array the element context has a null owner, so the test below skips the
            // sub-commands while the loop still walks the nodes.
            TransferCommandContext element =
                slot.array != nullptr
                    ? MakeClassElementContext(context, slot.array, elementClass, static_cast<uint32_t>(i))
                    : TransferCommandContext{1,       nullptr, elementClass, -1,     nullptr,
                                             nullptr, nullptr, context.transfer, nullptr};
            if (element.ownerAddress != nullptr)
                RunSerializationSubCommands(begin, end, reader, element);
        }
        // With a count of -1 the loop did not run and the current node never moved, so there is
        // nothing to put back.
        if (count >= 0)
            reader.EndArrayElements(arrayNode);
    }
    reader.EndTransfer(open);
}

void ReadSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    if (command.afterDeserialize && (Reader(context).GetFlags() & kSkipSerializationCallbacks) == 0)
        InvokeSerializationCallback(command, context);
}
// AddJsonTableRows takes Single, Array and Fixed from one of these kinds for each row. A null
// Fixed registers the class without a fixed-buffer function.
struct ReadRows
{
    template <class T> struct Plain
    {
        static constexpr SerializationCommandFunction Single = &ReadJSONField<JSONRead, T>;
        static constexpr SerializationCommandFunction Array = &ReadJSONArrayField<JSONRead, T>;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
    // Inherits Single and Array; its own Fixed hides the null one of Plain.
    template <class T> struct Number : Plain<T>
    {
        static constexpr SerializationCommandFunction Fixed = &ReadJsonFixedBuffer<JSONRead, T>;
    };
    template <class T> struct Wrapper
    {
        static constexpr SerializationCommandFunction Single = &ReadJsonWrapperField<JSONRead, T>;
        static constexpr SerializationCommandFunction Array = &ReadJsonWrapperArrayField<JSONRead, T>;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
    struct Text
    {
        static constexpr SerializationCommandFunction Single = &ReadJsonStringField<JSONRead>;
        static constexpr SerializationCommandFunction Array = &ReadJsonStringArrayField<JSONRead>;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
};
} // namespace

void FillJSONReadTransferer(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
    AddJsonTableRows<ReadRows>(rows, core);

    table.serializationCallback = &ReadSerializationCallback;
    table.arrayWrapper = &ReadArrayField;
    table.nestedClass = &ReadJSONNestedObject;
    table.arrayOfClass = &ReadJSONNestedArray;
    // Object references get an entry of their own beside the rows, again without a fixed-buffer
    // function.
    table.objectReference = {core.object, &ReadJsonObjectReferenceField<JSONRead>,
                             &ReadJsonObjectReferenceArrayField<JSONRead>, nullptr, 0, 1};
}
