#include "Runtime/Mono/SerializationCommandBuilder.h"
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

namespace
{
const char* const kLogFile = "./Runtime/Mono/SerializationCommandBuilder";

int32_t TypeCodeOfClass(ScriptingClassPtr klass)
{
    ScriptingTypePtr type = klass != nullptr ? scripting_class_get_type(klass) : nullptr;
    return type != nullptr ? scripting_type_get_type(type) : kTypeKindEnd;
}

bool IsReferencesOnlySkip(uint8_t option, const ManagedTransfererEntry& entry)
{
    return option != 0 && entry.mayHoldReferences == 0;
}

bool IsArrayOrList(const ManagedFieldInfo& field)
{
    return field.typeCode == kTypeKindSZArray || IsGenericListClass(field.typeClass);
}

ScriptingClassPtr ElementClassOf(const ManagedFieldInfo& field)
{
    if (field.typeCode == kTypeKindSZArray)
        return scripting_class_get_element_class(field.typeClass);
    ScriptingFieldPtr items = GetGenericListItemsField(field.typeClass);
    ScriptingTypePtr itemsType = items != nullptr ? scripting_field_get_type(items) : nullptr;
    ScriptingClassPtr itemsClass = itemsType != nullptr ? scripting_class_from_type(itemsType) : nullptr;
    return itemsClass != nullptr ? scripting_class_get_element_class(itemsClass) : nullptr;
}

SerializationCommand MakeFieldCommand(const ManagedFieldInfo& field, SerializationCommandFunction function,
                                      uint32_t metaFlags, ScriptingClassPtr valueClass)
{
    SerializationCommand command = {};
    command.function = function;
    command.desc.field = field.field;
    command.desc.name = field.name;
    command.desc.typeName = field.typeClass != nullptr ? scripting_class_get_name(field.typeClass) : "";
    command.desc.typeClass = field.typeClass;
    command.desc.typeCode = field.typeCode;
    command.desc.offset = scripting_field_get_offset(field.field);
    command.desc.metaFlags = metaFlags;
    command.desc.valueClass = valueClass;
    command.desc.valueTypeCode = TypeCodeOfClass(valueClass);
    command.isValueType = field.typeClass != nullptr && scripting_class_is_valuetype(field.typeClass) ? 1 : 0;
    return command;
}

// The commands of a nested class or of the elements of an array of classes, built one level deeper
// with the field as their enclosing field. The list starts out as reported as the one it goes into.
void BuildNestedCommands(const ManagedTransferer& table, const ManagedFieldInfo& field, ScriptingClassPtr klass,
                         const SerializationCommandList& outer, SerializationCommandList& nested)
{
    nested.reported = outer.reported;
    const CommandBuilderContext context = {klass, klass, field.core, field.depth + 1, field.kind, &table};
    TransferScriptingObjectClassHierarchy(context, nested, false, &field);
}

void AppendCompound(SerializationCommandList& list, SerializationCommand command, const SerializationCommandList& nested)
{
    command.subCommandCount = static_cast<uint32_t>(nested.commands.size());
    list.commands.push_back(command);
    for (const SerializationCommand& sub : nested.commands)
        list.commands.push_back(sub);
}

void AppendSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod, ScriptingClassPtr interfaceClass,
                                        ScriptingClassPtr klass, SerializationCommandList& list,
                                        const ManagedTransferer& table, uint8_t afterDeserialize,
                                        uint8_t beforeSerialize)
{
    if (interfaceMethod == nullptr || interfaceClass == nullptr || klass == interfaceClass ||
        !scripting_class_is_subclass_of(klass, interfaceClass))
        return;
    // Only the runtime knows which method overrides the interface's; it answers for an instance.
    ScriptingObjectPtr probe = scripting_object_new(klass);
    ScriptingMethodPtr method = probe != nullptr ? scripting_object_get_virtual_method(probe, interfaceMethod) : nullptr;
    if (method == nullptr || method == interfaceMethod)
        return;
    SerializationCommand command = {};
    command.function = table.serializationCallback;
    command.callbackMethod = method;
    command.beforeSerialize = beforeSerialize;
    command.afterDeserialize = afterDeserialize;
    list.commands.push_back(command);
}

bool AddArrayCommands(const ManagedTransferer& table, const ManagedFieldInfo& field, SerializationCommandList& list,
                      uint8_t option)
{
    ScriptingClassPtr element = ElementClassOf(field);
    if (element == nullptr)
        return false;
    const ManagedTransfererEntry* entry = FindManagedTransfererEntry(table, element, field.field);
    if (entry != nullptr && entry->array != nullptr)
    {
        if (IsReferencesOnlySkip(option, *entry))
            return true;
        SerializationCommand command = MakeFieldCommand(field, table.arrayWrapper, entry->metaFlags, element);
        command.elementArrayFunction = entry->array;
        list.commands.push_back(command);
        return true;
    }
    const int32_t elementCode = TypeCodeOfClass(element);
    if ((elementCode != kTypeKindValueType && elementCode != kTypeKindClass) || scripting_class_is_enum(element) ||
        !IsSerializableScriptClass(element))
        return false;
    SerializationCommandList nested;
    BuildNestedCommands(table, field, element, list, nested);
    list.reported |= nested.reported;
    if (option != 0 && nested.commands.empty())
        return true;
    SerializationCommand command = MakeFieldCommand(field, table.arrayWrapper, 0, element);
    command.elementArrayFunction = table.arrayOfClass;
    command.desc.elementClassName = scripting_class_get_name(element);
    AppendCompound(list, command, nested);
    return true;
}

bool IsFixedBufferField(const ManagedFieldInfo& field)
{
    if (field.typeCode != kTypeKindValueType || field.enclosing == nullptr)
        return false;
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    return common != nullptr && common->fixedBufferAttribute != nullptr &&
           scripting_field_has_attribute(field.enclosing->typeClass, field.field, common->fixedBufferAttribute);
}

void AddFixedBufferCommand(const ManagedTransferer& table, const ManagedFieldInfo& field, SerializationCommandList& list)
{
    ScriptingFieldPtr elementField = scripting_class_get_field_from_name(field.typeClass, "FixedElementField");
    ScriptingTypePtr elementType = elementField != nullptr ? scripting_field_get_type(elementField) : nullptr;
    ScriptingClassPtr element = elementType != nullptr ? scripting_class_from_type(elementType) : nullptr;
    for (const ManagedTransfererEntry& entry : table.entries)
    {
        if (entry.klass != element)
            continue;
        if (entry.fixedBuffer != nullptr)
            list.commands.push_back(MakeFieldCommand(field, entry.fixedBuffer,
                                                     entry.metaFlags | kSerializationMetaFixedBuffer, element));
        return;
    }
}

bool IsNestedValueCandidate(const ManagedFieldInfo& field)
{
    if (field.typeCode == kTypeKindValueType || field.typeCode == kTypeKindClass)
        return !scripting_class_is_enum(field.typeClass);
    if (field.typeCode != kTypeKindGenericInst)
        return false;
    ScriptingClassPtr exposedReference = field.core->exposedReference_1;
    return exposedReference != nullptr &&
           std::strcmp(scripting_class_get_name(field.typeClass), scripting_class_get_name(exposedReference)) == 0;
}
} // namespace

const ManagedTransfererEntry* FindManagedTransfererEntry(const ManagedTransferer& table, ScriptingClassPtr klass,
                                                         ScriptingFieldPtr field)
{
    if (klass == nullptr)
        return nullptr;
    if (scripting_class_is_enum(klass))
    {
        ScriptingTypePtr underlying = scripting_class_enum_basetype(klass);
        const int32_t code = underlying != nullptr ? scripting_type_get_type(underlying) : kTypeKindEnd;
        if (code == kTypeKindI8 || code == kTypeKindU8)
        {
            DebugStringToFile(FormatUnsupportedEnumTypeMessage(field).c_str(), kLogFile, 0, kLogModeError);
            return nullptr;
        }
        klass = underlying != nullptr ? scripting_class_from_type(underlying) : nullptr;
    }
    for (const ManagedTransfererEntry& entry : table.entries)
        if (entry.klass == klass)
            return &entry;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (TypeCodeOfClass(klass) == kTypeKindClass && ScriptingClassIsOrDerivesFrom(klass, core.object))
        return &table.objectReference;
    return nullptr;
}

bool SetupManagedFieldInfo(ManagedFieldInfo& info, const ManagedFieldInfo* enclosing, ScriptingFieldPtr field,
                           ScriptingClassPtr klass, const CommandBuilderContext& context,
                           SerializationCommandList& list)
{
    info.field = field;
    info.type = scripting_field_get_type(field);
    info.typeClass = info.type != nullptr ? scripting_class_from_type(info.type) : nullptr;
    info.typeCode = info.type != nullptr ? scripting_type_get_type(info.type) : kTypeKindEnd;
    info.attributeFlags = scripting_field_get_flags(field);
    info.name = scripting_field_get_name(field);
    info.kind = context.kind;
    info.metaFlags = 0;
    info.depth = context.depth;
    info.core = context.core;
    info.enclosing = enclosing;
    return ShouldSerializeScriptField(list, klass, context.depth, info, *context.core);
}

void AddFieldSerializationCommands(const ManagedTransferer& table, const ManagedFieldInfo& field,
                                   SerializationCommandList& list, uint8_t option)
{
    if (field.typeClass == nullptr)
        return;
    if (IsArrayOrList(field))
    {
        AddArrayCommands(table, field, list, option);
        return;
    }
    if (IsFixedBufferField(field))
    {
        AddFixedBufferCommand(table, field, list);
        return;
    }
    const ManagedTransfererEntry* entry = FindManagedTransfererEntry(table, field.typeClass, field.field);
    if (entry != nullptr && entry->single != nullptr)
    {
        if (!IsReferencesOnlySkip(option, *entry))
            list.commands.push_back(MakeFieldCommand(field, entry->single, entry->metaFlags, field.typeClass));
        return;
    }
    if (!IsNestedValueCandidate(field) || !IsSerializableScriptClass(field.typeClass))
        return;
    SerializationCommandList nested;
    BuildNestedCommands(table, field, field.typeClass, list, nested);
    list.reported |= nested.reported;
    if (option != 0 && nested.commands.empty())
        return;
    AppendCompound(list, MakeFieldCommand(field, table.nestedClass, 0, field.typeClass), nested);
}

void TransferScriptingObjectClassHierarchy(const CommandBuilderContext& context, SerializationCommandList& list,
                                           bool isBaseWalk, const ManagedFieldInfo* enclosing)
{
    const CoreScriptingClasses& core = *context.core;
    const ManagedTransferer& table = *context.table;
    if (!isBaseWalk)
        AppendSerializationCallbackCommand(core.iSerializationCallbackReceiver_OnBeforeSerialize,
                                           core.iSerializationCallbackReceiver, context.klass, list, table, 0, 1);

    ScriptingClassPtr parent = scripting_class_get_parent(context.klass);
    if (parent != nullptr && parent != core.monoBehaviour && parent != core.scriptableObject && parent != core.object &&
        !IsGenericDictionaryClass(parent))
    {
        CommandBuilderContext base = context;
        base.klass = parent;
        TransferScriptingObjectClassHierarchy(base, list, true, nullptr);
    }

    std::vector<ScriptingFieldPtr> fields;
    scripting_class_get_fields(context.klass, fields);
    const uint8_t option = GetManagedTransferOption(context.kind);
    for (ScriptingFieldPtr field : fields)
    {
        ManagedFieldInfo info;
        if (SetupManagedFieldInfo(info, enclosing, field, context.klass, context, list))
            AddFieldSerializationCommands(table, info, list, option);
    }

    if (!isBaseWalk)
        AppendSerializationCallbackCommand(core.iSerializationCallbackReceiver_OnAfterDeserialize,
                                           core.iSerializationCallbackReceiver, context.klass, list, table, 1, 0);
}
