#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Mono/ScriptFieldFilter.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Scripting/SerializationCommand.h"

// Turns a script class into the command list of one transfer kind: the class's serialization
// callbacks around its fields, base classes first, nested serializable classes and arrays of them
// as inline ranges.
struct CommandBuilderContext
{
    ScriptingClassPtr klass;            // being walked
    ScriptingClassPtr mostDerivedClass; // the class the list is for
    const CoreScriptingClasses* core;
    int32_t depth;
    uint16_t kind;
    const ManagedTransferer* table;
};

// Appends the commands of the context's class. A base walk adds no callback commands; the fields of
// a base class have no enclosing field.
void TransferScriptingObjectClassHierarchy(const CommandBuilderContext& context, SerializationCommandList& list,
                                           bool isBaseWalk, const ManagedFieldInfo* enclosing);

// Fills the record of one field of the walked class and asks the field filter.
bool SetupManagedFieldInfo(ManagedFieldInfo& info, const ManagedFieldInfo* enclosing, ScriptingFieldPtr field,
                           ScriptingClassPtr klass, const CommandBuilderContext& context,
                           SerializationCommandList& list);

// Appends the commands of one accepted field. With the option set (references only), values that
// cannot hold object references get none, and neither do nested ranges that come out empty.
void AddFieldSerializationCommands(const ManagedTransferer& table, const ManagedFieldInfo& field,
                                   SerializationCommandList& list, uint8_t option);

// The row for values of the class: an enum by its underlying type (a 64-bit one is refused with the
// unsupported-enum error), else the first row of exactly the class, else the object-reference entry
// for classes derived from VuruzEngine.Object. Null for none.
const ManagedTransfererEntry* FindManagedTransfererEntry(const ManagedTransferer& table, ScriptingClassPtr klass,
                                                         ScriptingFieldPtr field);
