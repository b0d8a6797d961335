#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ManagedTransferer.h"

// Fills the class rows of a transfer table, which it clears first; a class that the loaded modules
// lack gets no row.
class ManagedTableRows
{
public:
    explicit ManagedTableRows(ManagedTransferer& table);

    // A class of the class library's System namespace, null when there is none of that name.
    ScriptingClassPtr System(const char* name) const;
    void Add(ScriptingClassPtr klass, SerializationCommandFunction single, SerializationCommandFunction array,
             SerializationCommandFunction fixedBuffer, uint32_t metaFlags);

private:
    ManagedTransferer& m_Table;
    ScriptingImage* m_Corlib;
};
