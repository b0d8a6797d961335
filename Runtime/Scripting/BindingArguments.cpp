/*
 * Provides the out-of-line checks for receivers: one raises for a missing engine object, the other
 * returns the wrapper's native pointer or raises when it is null.
 */
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"

void RaiseMissingRequiredEngineObject()
{
    scripting_raise_exception(CreateNullReferenceException());
}

void* GetRequiredNativePointer(ScriptingObjectPtr wrapper)
{
    void* native = ScriptingObjectWithIntPtrField::GetPtr(wrapper);
    if (native == nullptr)
        scripting_raise_exception(CreateArgumentNullException("_vuruz_self"));
    return native;
}
