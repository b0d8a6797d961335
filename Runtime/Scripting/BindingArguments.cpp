#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"

Object& GetRequiredEngineObject(ScriptingObjectPtr wrapper)
{
    Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    if (object == nullptr)
        scripting_raise_exception(CreateNullReferenceException());
    return *object;
}

void* GetRequiredNativePointer(ScriptingObjectPtr wrapper)
{
    void* native = ScriptingObjectWithIntPtrField::GetPtr(wrapper);
    if (native == nullptr)
        scripting_raise_exception(CreateArgumentNullException("_vuruz_self"));
    return native;
}
