#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

Object& GetRequiredEngineObject(ScriptingObjectPtr wrapper)
{
    Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    if (object == nullptr)
        scripting_raise_exception(CreateNullReferenceException());
    return *object;
}

void* GetRequiredNativePointer(ScriptingObjectPtr wrapper)
{
    void* native = GetNativePointerField(wrapper);
    if (native == nullptr)
        scripting_raise_exception(CreateArgumentNullException("_vuruz_self"));
    return native;
}
