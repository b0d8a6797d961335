/*
 * Collects the class rows of a transfer table; creating the object empties the table, so it comes
 * before the first Add and is not repeated for a table being filled.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"

ManagedTableRows::ManagedTableRows(ManagedTransferer& table) : m_Table(table), m_Corlib(scripting_get_corlib())
{
    m_Table.entries.clear_dealloc();
}

ScriptingClassPtr ManagedTableRows::System(const char* name) const
{
    return scripting_class_from_name(m_Corlib, "System", name);
}

void ManagedTableRows::Add(ScriptingClassPtr klass, SerializationCommandFunction single,
                           SerializationCommandFunction array, SerializationCommandFunction fixedBuffer,
                           uint32_t metaFlags)
{
    // A failed System lookup can therefore be passed straight in.
    if (klass != nullptr)
        m_Table.entries.push_back({klass, single, array, fixedBuffer, metaFlags, 0});
}
