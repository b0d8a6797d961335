/*
 * Turns managed fields into JSON nodes. FillJSONWriteTransferer installs function pointers by kind
 * of field, and each function reads its value from managed memory through the
 * TransferCommandContext and passes it to the JSONWrite held in that same context. Single-value
 * functions find the field by the command's offset, while array functions read context.arraySlot
 * instead. Nested classes and class arrays open a node, run their sub-commands with a context of
 * their own and the same writer, then close the node, so nesting in the document follows nesting
 * in the command list.
 */
#include "Modules/JSONSerialize/JsonWriteCommands.h"
#include <cstring>
#include <vector>
#include "Modules/JSONSerialize/JsonValueRecords.h"
#include "Modules/JSONSerialize/JsonTableRows.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Writer flag bit that turns the before-serialize callbacks off, tested in
// WriteSerializationCallback.
constexpr uint32_t kSkipSerializationCallbacks = 0x80;

JSONWrite& Writer(TransferCommandContext& context)
{
    // context.transfer does not carry its type, so the cast holds only while these functions run
    // with a JSONWrite; another transfer would be misread as one.
    return *static_cast<JSONWrite*>(context.transfer);
}

// A view over managed storage: nothing is copied and destroying it frees nothing.
template <class T> dynamic_array<T> ViewOf(char* first, size_t count)
{
    dynamic_array<T> view(kMemTempAlloc);
    T* begin = reinterpret_cast<T*>(first);
    // The managed block must outlive the view and hold at least count elements of T. Null with
    // count 0 gives an empty range, which the callers use for missing arrays.
    view.assign_external(begin, begin + count);
    return view;
}

// Numbers, booleans and the plain value types, written from the field's memory. Without an owner the
// value type's default is written, so the document keeps its shape.
template <class T> void WritePlainField(const SerializationCommand& command, TransferCommandContext& context)
{
    // T() makes a number 0 and a bool false, which is what gets written when no address comes
    // back.
    T value = T();
    // Copied as bytes, so the field needs no particular alignment; T must have the same layout as
    // the managed value.
    if (const char* at = GetManagedFieldAddress(context, command.desc.offset))
        std::memcpy(&value, at, sizeof(T));
    Writer(context).Transfer(value, command.desc.name, command.desc.metaFlags);
}

// Hands the writer a view straight over the managed elements, with no conversion. The view steps
// by sizeof(T), so T must match the managed element's size and layout.
template <class T> void WritePlainArray(const SerializationCommand& command, TransferCommandContext& context)
{
    const ManagedArraySlot* slot = context.arraySlot;
    // A null slot, a null array and a count of 0 or below all become 0 before the conversion to
    // size_t, where a negative count would turn into a huge length.
    const size_t count = slot != nullptr && slot->array != nullptr && slot->count > 0 ? slot->count : 0;
    char* elements = count != 0 ? ScriptingArrayElements(slot->array) : nullptr;
    const dynamic_array<T> view = ViewOf<T>(elements, count);
    Writer(context).TransferArray(view, command.desc.name, command.desc.metaFlags);
}

// A fixed buffer lies inline in its owner and has no array object, so its length comes from the
// byte size of its value class: 32 bytes of 4-byte elements give 32 / 4 = 8. Trailing bytes too
// few for a whole T are left out.
template <class T> void WriteFixedBuffer(const SerializationCommand& command, TransferCommandContext& context)
{
    const uint32_t size = command.desc.typeClass != nullptr ? scripting_class_value_size(command.desc.typeClass) : 0;
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    // A missing owner gives count 0, so the writer receives an empty array and nothing is read
    // through null.
    const size_t count = at != nullptr ? size / sizeof(T) : 0;
    const dynamic_array<T> view = ViewOf<T>(at, count);
    Writer(context).TransferArray(view, command.desc.name, command.desc.metaFlags);
}

// A null managed string becomes empty text, so null and empty look alike to the writer. Passing
// the length explicitly keeps a zero character from cutting this copy short.
core::string ManagedText(ScriptingObjectPtr string)
{
    if (string == nullptr)
        return core::string();
    const std::string text = scripting_string_to_utf8(reinterpret_cast<ScriptingStringPtr>(string));
    return core::string(text.data(), text.size());
}

void WriteStringField(const SerializationCommand& command, TransferCommandContext& context)
{
    const core::string text = ManagedText(GetScriptingFieldObject(context, command.desc.offset));
    Writer(context).Transfer(text, command.desc.name, command.desc.metaFlags);
}

void WriteStringArray(const SerializationCommand& command, TransferCommandContext& context)
{
    // Stays empty without a slot, so the member is then written as an empty list.
    std::vector<core::string> texts;
    if (context.arraySlot != nullptr)
        ScriptingStringArrayToStrings(*context.arraySlot, texts);
    Writer(context).Transfer(texts, command.desc.name, command.desc.metaFlags);
}

// Curves, gradients and rect offsets: the record the field's object wraps (a fresh object's for a
// null field, which stays null).
template <class T> void WriteWrapperField(const SerializationCommand& command, TransferCommandContext& context)
{
    T value = T();
    GetNativeValueOfField<T>(context, command.desc.offset, command.desc.typeClass, value);
    Writer(context).Transfer(value, command.desc.name, command.desc.metaFlags);
}

// The managed elements are references to wrapping objects, not flat values, so they are gathered
// into native copies first instead of being viewed in place as WritePlainArray does.
template <class T> void WriteWrapperArray(const SerializationCommand& command, TransferCommandContext& context)
{
    std::vector<T> values;
    if (context.arraySlot != nullptr)
        ScriptingArrayToNativeValues<T>(*context.arraySlot, values);
    Writer(context).TransferArray(values, command.desc.name, command.desc.metaFlags);
}

// The reference is written as a record holding the instance ID; none of the referenced object's
// own fields are followed.
void WriteObjectReferenceField(const SerializationCommand& command, TransferCommandContext& context)
{
    const JsonObjectReferenceRecord reference = {
        GetInstanceIDFromScriptingWrapper(GetScriptingFieldObject(context, command.desc.offset))};
    Writer(context).Transfer(reference, command.desc.name, command.desc.metaFlags);
}

void WriteObjectReferenceArray(const SerializationCommand& command, TransferCommandContext& context)
{
    std::vector<int32_t> ids;
    if (context.arraySlot != nullptr)
        ScriptingObjectArrayToInstanceIDs(*context.arraySlot, ids);
    // One record per ID in the same order, so positions in the document match the ID list.
    std::vector<JsonObjectReferenceRecord> references(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        references[i].instanceID = ids[i];
    Writer(context).TransferArray(references, command.desc.name, command.desc.metaFlags);
}

// The nested class's fields as one object; a null class field gets its instance first, stored.
void WriteNestedObject(const SerializationCommand& command, TransferCommandContext& context)
{
    // The sub-command range is taken before BeginField can refuse the field, so it is taken on
    // every path through the function.
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    JSONWrite& writer = Writer(context);
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    JSONWrite::Field field;
    if (!writer.BeginField(field, command.desc.metaFlags))
        return;
    // Without an object to read from, the member stays an empty object.
    if (nested.ownerAddress != nullptr)
        RunSerializationSubCommands(begin, end, writer, nested);
    // Reached only for a field that BeginField accepted; the member's name is given here, at the
    // close.
    writer.EndField(field, command.desc.name);
}

// One object per element; a null class element is replaced in the array by a new instance.
void WriteNestedArray(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    JSONWrite& writer = Writer(context);
    JSONWrite::Field field;
    if (!writer.BeginField(field, command.desc.metaFlags))
        return;
    // The opened node becomes an array before elements are added, so a null or empty managed array
    // still comes out as an empty array.
    writer.GetCurrentNode()->SetArray();
    const ManagedArraySlot* slot = context.arraySlot;
    const int32_t count = slot != nullptr && slot->array != nullptr && slot->count > 0 ? slot->count : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Sub-command offsets are the same for each element, so each one needs its own context,
        // built from its index, for them to resolve against.
        TransferCommandContext element =
            MakeClassElementContext(context, slot->array, command.desc.valueClass, static_cast<uint32_t>(i));
        JSONWrite::Field elementField;
        if (!writer.BeginField(elementField, 0))
            continue;
        // An element without an address is still opened and closed, so later elements keep their
        // positions.
        if (element.ownerAddress != nullptr)
            RunSerializationSubCommands(begin, end, writer, element);
        writer.EndField(elementField, "data");
    }
    writer.EndField(field, command.desc.name);
}

// Calls back only for a command marked beforeSerialize, and only with the skip bit clear: writer
// flags 0x81 & 0x80 give 0x80 and skip the call, 0x01 gives 0 and lets it run.
void WriteSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    if (command.beforeSerialize && (Writer(context).GetFlags() & kSkipSerializationCallbacks) == 0)
        InvokeSerializationCallback(command, context);
}
// Compile-time set of functions that AddJsonTableRows is instantiated with. Each nested struct
// offers the same three names, Single, Array and Fixed, with a null Fixed where there is no
// fixed-buffer writer.
struct WriteRows
{
    template <class T> struct Plain
    {
        static constexpr SerializationCommandFunction Single = &WritePlainField<T>;
        static constexpr SerializationCommandFunction Array = &WritePlainArray<T>;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
    // Takes Single and Array from Plain and hides its null Fixed, so WriteFixedBuffer is reachable
    // only for types listed as Number.
    template <class T> struct Number : Plain<T>
    {
        static constexpr SerializationCommandFunction Fixed = &WriteFixedBuffer<T>;
    };
    template <class T> struct Wrapper
    {
        static constexpr SerializationCommandFunction Single = &WriteWrapperField<T>;
        static constexpr SerializationCommandFunction Array = &WriteWrapperArray<T>;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
    struct Text
    {
        static constexpr SerializationCommandFunction Single = &WriteStringField;
        static constexpr SerializationCommandFunction Array = &WriteStringArray;
        static constexpr SerializationCommandFunction Fixed = nullptr;
    };
};
} // namespace

void FillJSONWriteTransferer(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
    AddJsonTableRows<WriteRows>(rows, core);

    // These entries are set directly on the table, outside the rows added above.
    table.serializationCallback = &WriteSerializationCallback;
    table.arrayWrapper = &WriteArrayField;
    table.nestedClass = &WriteNestedObject;
    table.arrayOfClass = &WriteNestedArray;
    // Keyed on the core object class; the null stands where a fixed-buffer function would go.
    table.objectReference = {core.object, &WriteObjectReferenceField, &WriteObjectReferenceArray, nullptr, 0, 1};
}
