#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"

// Access to an array or generic-list field of an owner. For a list the array is the list's item array
// and the count the list's element count; a missing list is created but only stored by SetValue, so
// a writer never leaves a new list behind.
class ScriptingFieldAccessor
{
public:
    ScriptingFieldAccessor(const TransferCommandContext& owner, ScriptingFieldPtr field);

    ManagedArraySlot GetArray() const;
    void SetValue(const ManagedArraySlot& slot);
    ScriptingClassPtr GetClass() const { return m_ElementClass; }

private:
    ScriptingFieldPtr m_ArrayField;
    TransferCommandContext m_Holder;
    ScriptingClassPtr m_ElementClass;
    uint32_t m_IsList;
    ScriptingFieldPtr m_ListField;
    TransferCommandContext m_ListOwner;
};

// The array-field command of the reading kinds: the field's array (none without an owner) goes to
// the element function, and what that made is stored unless it left the count at -1.
void ReadArrayField(const SerializationCommand& command, TransferCommandContext& context);
// The writing kinds' array-field command: an absent array (or owner) is written as an empty one and
// nothing is stored.
void WriteArrayField(const SerializationCommand& command, TransferCommandContext& context);
