#pragma once
#include <cstring>
#include <vector>
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Modules/JSONSerialize/JsonValueForms.h"
#include "Modules/JSONSerialize/JsonValueRecords.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Scripting/SerializationCommand.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/CoreString.h"

// Bodies of the JSON read commands of managed fields, over the reader the command list runs with
// (the context's transfer). Each reads the member named after the field from the reader's current
// node; an absent member leaves the field, its array slot and every managed object as they were.
// T is the native record of the field's type, laid out as the managed value.
namespace json_managed_read
{
template <class Reader> Reader& ReaderOf(TransferCommandContext& context)
{
    return *static_cast<Reader*>(context.transfer);
}

inline TransferMetaFlags MetaFlagsOf(const SerializationCommand& command)
{
    return static_cast<TransferMetaFlags>(command.desc.metaFlags);
}
} // namespace json_managed_read

// Numbers, booleans (the reader's byte, not normalised) and the plain value types, read in place:
// members the node lacks keep the field's values.
template <class Reader, class T>
void ReadJSONField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    T value = T();
    if (at != nullptr)
        std::memcpy(&value, at, sizeof(T));
    reader.Transfer(value, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead() && at != nullptr)
        std::memcpy(at, &value, sizeof(T));
}

// Elements start from zero in a temporary, so the managed array holds exactly what the node gave.
template <class Reader, class T>
void ReadJSONArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    std::vector<T> values;
    reader.Transfer(values, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead())
        StorePlainElements(command, context, values.data(), values.size(), sizeof(T));
}

template <class Reader, class T>
void ReadJsonFixedBuffer(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    std::vector<T> values;
    reader.Transfer(values, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead())
        StoreFixedBufferPrefix(command, context, values.data(), values.size(), sizeof(T));
}

// The managed string is made straight from the document's text; only other kinds of member are
// formatted into a scratch string first.
template <class Reader> void ReadJsonStringField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    const auto* node = reader.FindTextMember(command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (node == nullptr)
        return;
    core::string_ref text;
    ScriptingStringPtr string = nullptr;
    if (reader.StringText(*node, text))
        string = scripting_string_new_len(text.data(), text.size());
    else
    {
        core::string scratch(kMemTempAlloc);
        reader.FormatText(*node, scratch);
        string = scripting_string_new_len(scratch.data(), scratch.size());
    }
    SetScriptingFieldObject(context, command.desc.offset, reinterpret_cast<ScriptingObjectPtr>(string));
}

template <class Reader>
void ReadJsonStringArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    std::vector<core::string> texts;
    reader.Transfer(texts, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead() && context.arraySlot != nullptr)
        StringsToScriptingStringArray(texts, *context.arraySlot, command.desc.valueClass);
}

// Curves, gradients and rect offsets: the whole record is copied into the field's object (created
// when null), so members the node lacks take the record's default, not the object's previous value.
template <class Reader, class T>
void ReadJsonWrapperField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    T value = T();
    reader.Transfer(value, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead())
        SetNativeValueOfField<T>(context, command.desc.offset, command.desc.typeClass, value);
}

template <class Reader, class T>
void ReadJsonWrapperArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    std::vector<T> values;
    reader.Transfer(values, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead() && context.arraySlot != nullptr)
        NativeValuesToScriptingArray(values, *context.arraySlot, command.desc.valueClass);
}

// Engine objects: the wrapper of the instance ID read (null when no object has it), found or loaded
// with the reader's transfer flags. A reference node without "m_FileID" gives null.
template <class Reader>
void ReadJsonObjectReferenceField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    JsonObjectReferenceRecord reference = {0};
    reader.Transfer(reference, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (reader.FieldWasRead())
        SetScriptingFieldObject(context, command.desc.offset,
                                GetScriptingWrapperForInstanceIDShim(reference.instanceID, command.desc.typeClass,
                                                                     nullptr, reader.GetFlags()));
}

template <class Reader>
void ReadJsonObjectReferenceArrayField(const SerializationCommand& command, TransferCommandContext& context)
{
    Reader& reader = json_managed_read::ReaderOf<Reader>(context);
    std::vector<JsonObjectReferenceRecord> references;
    reader.Transfer(references, command.desc.name, json_managed_read::MetaFlagsOf(command));
    if (!reader.FieldWasRead() || context.arraySlot == nullptr)
        return;
    std::vector<int32_t> ids(references.size());
    for (size_t i = 0; i < references.size(); ++i)
        ids[i] = references[i].instanceID;
    InstanceIDsToScriptingObjectArray(ids, *context.arraySlot, command.desc.valueClass, reader.GetFlags());
}
