#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"
#include "Runtime/Utilities/CoreString.h"

struct CoreScriptingClasses;

// Fields of a class, at depth 8 or more, whose class, array or list type is no longer followed.
constexpr int32_t kScriptSerializationDepthLimit = 7;

// The record of one field as the class walk meets it.
struct ManagedFieldInfo
{
    ScriptingFieldPtr field;
    ScriptingClassPtr typeClass;
    ScriptingTypePtr type;
    int32_t typeCode;
    uint32_t attributeFlags;
    const char* name;
    uint16_t kind;
    uint32_t metaFlags;
    int32_t depth; // 0 for the script class's own fields
    const CoreScriptingClasses* core;
    // The field whose class declares this one; null at the top and in a base-class walk.
    const ManagedFieldInfo* enclosing;
};

// Whether the walked class's field takes part in the transfer. The first field refused for the depth
// limit while a list is built logs the depth warning and marks the list.
bool ShouldSerializeScriptField(SerializationCommandList& list, ScriptingClassPtr klass, int32_t depth,
                                ManagedFieldInfo& field, const CoreScriptingClasses& core);

// Serializable as a nested value: marked serializable, neither abstract nor an interface, and from one
// of the script assemblies the scripting manager lists (never the core library).
bool IsSerializableScriptClass(ScriptingClassPtr klass);

// "Namespace::Class.field", or "Class.field" without a namespace, by the field's declaring class.
core::string FormatScriptFieldPath(const ManagedFieldInfo& field);
