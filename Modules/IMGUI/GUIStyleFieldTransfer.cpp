#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include <vector>
#include "Modules/IMGUI/GUIStyleTransfer.h"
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

template <class T, Direction D> void StyleSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    T& transfer = *static_cast<T*>(context.transfer);
    GUIStyle value = StyleOf(GetScriptingFieldObject(context, command.desc.offset));
    transfer.Transfer(value, command.desc.name, command.desc.metaFlags);
    if (D == Direction::kLook)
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
    if (slot != nullptr && slot->array != nullptr && slot->count > 0)
    {
        const int32_t length = scripting_array_length32(slot->array);
        const int32_t count = slot->count < length ? slot->count : length;
        for (int32_t i = 0; i < count; ++i)
            values.push_back(StyleOf(Elements(slot->array)[i]));
    }
    transfer.Transfer(values, command.desc.name, command.desc.metaFlags);
    if (D == Direction::kLook || slot == nullptr || context.ownerAddress == nullptr)
        return;
    ScriptingArrayPtr array = ArrayForCount(*slot, command.desc.valueClass, sizeof(ScriptingObjectPtr),
                                            static_cast<int32_t>(values.size()));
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
