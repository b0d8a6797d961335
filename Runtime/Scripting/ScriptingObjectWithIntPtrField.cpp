/*
 * Links a native record and its managed object both ways: the record's handle holds the object,
 * and the object's first field holds the record's address. Creation sets both links, and GetPtr
 * follows the second one back.
 */
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"

namespace
{
void** FirstField(ScriptingObjectPtr object)
{
    // Skips the two-pointer object header, which is 16 bytes with 8-byte pointers.
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + 2 * sizeof(void*));
}
} // namespace

ScriptingObjectPtr ScriptingObjectWithIntPtrField::GetOrCreateScriptingObject(ScriptingGCHandle* record,
                                                                             ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (record->HasTarget())
    {
        if (ScriptingObjectPtr existing = record->Resolve())
            return existing;
        // The handle has lost its target, so it is given back before a new one takes its place.
        record->Release();
    }
    ScriptingObjectPtr object = scripting_object_new(klass);
    if (object == nullptr)
        return nullptr;
    record->AcquireStrong(object);
    *FirstField(object) = record;
    return object;
}

void* ScriptingObjectWithIntPtrField::GetPtr(ScriptingObjectPtr object)
{
    return object != nullptr ? *FirstField(object) : nullptr;
}
