#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"

// A managed object whose first field points to a native record that begins with the handle holding
// that managed object (events, coroutines and other non-Object natives seen from managed code).
struct ScriptingObjectWithIntPtrField
{
    // The record's managed object, made (without constructor) when the record holds none or its
    // target is gone; null for a null record. The record must start with a ScriptingGCHandle.
    static ScriptingObjectPtr GetOrCreateScriptingObject(ScriptingGCHandle* record, ScriptingClassPtr klass);
    // The record the managed object points to; null for a null object.
    static void* GetPtr(ScriptingObjectPtr object);
};
