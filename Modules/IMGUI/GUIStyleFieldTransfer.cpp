#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include <type_traits>
#include <vector>
#include "Modules/IMGUI/GUIStyleJsonForm.h"
#include "Modules/IMGUI/GUIStyleTransfer.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// What a transfer does with the values it visits: a read stores them into the field's objects and
// tells them, a remap stores them back, a write or a type-tree pass only looks.
enum class Direction
{
    kLook,
    kRead,
    kRemap,
};

GUIStyle* NativeStyle(ScriptingObjectPtr style)
{
    return static_cast<GUIStyle*>(ScriptingObjectWithIntPtrField::GetPtr(style));
}

// The style a field or element holds; a null one gives the defaults of a new style.
GUIStyle StyleOf(ScriptingObjectPtr style)
{
    const GUIStyle* native = style != nullptr ? NativeStyle(style) : nullptr;
    return native != nullptr ? *native : GUIStyle();
}

ScriptingObjectPtr StoreStyle(ScriptingObjectPtr style, ScriptingClassPtr klass, const GUIStyle& value)
{
    if (style == nullptr)
        style = CreateConstructedScriptingObject(klass);
    if (GUIStyle* native = style != nullptr ? NativeStyle(style) : nullptr)
        *native = value;
    return style;
}

// The managed style refreshes what it caches of its record; a thrown exception is logged and reading
// goes on.
void AfterRead(ScriptingObjectPtr style)
{
    if (style == nullptr)
        return;
    ScriptingMethodPtr method = nullptr;
    for (ScriptingClassPtr klass = scripting_object_get_class(style); klass != nullptr && method == nullptr;
         klass = scripting_class_get_parent(klass))
        method = scripting_class_get_method_from_name(klass, "InternalOnAfterDeserialize", 0);
    if (method == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(method, style, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
}

// How one transfer moves a style and a list of styles, and whether it found them. The engine's own
// readers visit every member and start from what the field holds; the JSON reader may find nothing,
// and starts from a default record, so members the text lacks take the default.
template <class T> constexpr bool StartsFromField()
{
    return !std::is_same<T, JSONRead>::value;
}
template <class T> bool StyleFound(T&)
{
    return true;
}
bool StyleFound(JSONRead& reader)
{
    return reader.FieldWasRead();
}
template <class T> void TransferStyle(T& transfer, GUIStyle& value, const SerializationCommand& command)
{
    transfer.Transfer(value, command.desc.name, command.desc.metaFlags);
}
void TransferStyle(JSONWrite& writer, GUIStyle& value, const SerializationCommand& command)
{
    WriteGUIStyleJson(writer, value, command.desc.name, command.desc.metaFlags);
}
template <class T> void TransferStyles(T& transfer, std::vector<GUIStyle>& values, const SerializationCommand& command)
{
    transfer.Transfer(values, command.desc.name, command.desc.metaFlags);
}
void TransferStyles(JSONWrite& writer, std::vector<GUIStyle>& values, const SerializationCommand& command)
{
    WriteGUIStylesJson(writer, values, command.desc.name, command.desc.metaFlags);
}

template <class T, Direction D> void StyleSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    T& transfer = *static_cast<T*>(context.transfer);
    GUIStyle value = StartsFromField<T>() ? StyleOf(GetScriptingFieldObject(context, command.desc.offset)) : GUIStyle();
    TransferStyle(transfer, value, command);
    if (D == Direction::kLook || !StyleFound(transfer))
        return;
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    if (at == nullptr)
        return;
    ScriptingObjectPtr style = StoreStyle(LoadScriptingObjectAt(at), command.desc.typeClass, value);
    StoreScriptingObjectAt(at, style);
    if (D == Direction::kRead)
        AfterRead(style);
}

ScriptingObjectPtr* Elements(ScriptingArrayPtr array)
{
    return reinterpret_cast<ScriptingObjectPtr*>(ScriptingArrayElements(array));
}

template <class T, Direction D> void StyleArray(const SerializationCommand& command, TransferCommandContext& context)
{
    T& transfer = *static_cast<T*>(context.transfer);
    ManagedArraySlot* slot = context.arraySlot;
    std::vector<GUIStyle> values;
    if (StartsFromField<T>() && slot != nullptr && slot->array != nullptr && slot->count > 0)
    {
        const int32_t length = scripting_array_length32(slot->array);
        const int32_t count = slot->count < length ? slot->count : length;
        for (int32_t i = 0; i < count; ++i)
            values.push_back(StyleOf(Elements(slot->array)[i]));
    }
    TransferStyles(transfer, values, command);
    if (D == Direction::kLook || !StyleFound(transfer) || slot == nullptr || context.ownerAddress == nullptr)
        return;
    ScriptingArrayPtr array =
        ArrayForCount(*slot, command.desc.valueClass, sizeof(ScriptingObjectPtr), static_cast<int32_t>(values.size()));
    if (array == nullptr)
        return;
    for (size_t i = 0; i < values.size(); ++i)
    {
        // A new array's elements start null and are made here.
        Elements(array)[i] = StoreStyle(Elements(array)[i], command.desc.valueClass, values[i]);
        if (D == Direction::kRead)
            AfterRead(Elements(array)[i]);
    }
}

template <class T, Direction D> void AddRow(uint16_t kind, ScriptingClassPtr styleClass)
{
    ManagedTransferer* table = GetManagedTransferer(kind);
    if (table == nullptr)
        return;
    for (const ManagedTransfererEntry& entry : table->entries)
        if (entry.klass == styleClass)
            return;
    table->entries.push_back({styleClass, &StyleSingle<T, D>, &StyleArray<T, D>, nullptr, 0, 1});
}

void AddRows()
{
    // Before the tables exist the class handles may not be looked up yet either.
    if (GetManagedTransferer(kManagedTransferBinaryRead) == nullptr)
        return;
    ScriptingClassPtr styleClass = GetIMGUIScriptingClasses().guiStyle;
    if (styleClass == nullptr)
        return;
    AddRow<BinaryStreamReadTransfer, Direction::kRead>(kManagedTransferBinaryRead, styleClass);
    AddRow<BinaryStreamWriteTransfer, Direction::kLook>(kManagedTransferBinaryWrite, styleClass);
    AddRow<ConvertingReadTransfer, Direction::kRead>(kManagedTransferConvertingRead, styleClass);
    AddRow<TypeTreeGenerateTransfer, Direction::kLook>(kManagedTransferTypeTreeGenerate, styleClass);
    AddRow<PPtrRemapTransfer, Direction::kRemap>(kManagedTransferPPtrRemap, styleClass);
    // The JSON tables exist only with their module; it loads before this one, so it makes them earlier
    // in the same call.
    AddRow<JSONRead, Direction::kRead>(kManagedTransferJsonRead, styleClass);
    AddRow<JSONWrite, Direction::kLook>(kManagedTransferJsonWrite, styleClass);
}
} // namespace

void InstallGUIStyleFieldTransfer()
{
    GetManagedTransferersCreatedCallbacks().Register(&AddRows);
    AddRows();
}

void RemoveGUIStyleFieldTransfer()
{
    GetManagedTransferersCreatedCallbacks().Unregister(&AddRows);
}
