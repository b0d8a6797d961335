#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

class Object;

// How the native side of an internal call turns its receiver and object arguments into native
// objects. Null and destroyed wrappers are one case: "m_CachedPtr" is cleared on destruction.

// Receiver or required argument: System.NullReferenceException (empty message) when null or destroyed.
// Inline: every internal call on an engine object starts with it.
[[noreturn]] void RaiseMissingRequiredEngineObject();
inline Object& GetRequiredEngineObject(ScriptingObjectPtr wrapper)
{
    Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    if (object == nullptr)
        RaiseMissingRequiredEngineObject();
    return *object;
}
template <typename T>
T& GetRequiredEngineObject(ScriptingObjectPtr wrapper)
{
    // The managed class stands for the native one, so no type check is made.
    return static_cast<T&>(GetRequiredEngineObject(wrapper));
}
// Optional argument: null for a null or destroyed wrapper.
inline Object* GetOptionalEngineObject(ScriptingObjectPtr wrapper)
{
    return GetCachedPtrFromScriptingWrapper(wrapper);
}
template <typename T>
T* GetOptionalEngineObject(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(GetCachedPtrFromScriptingWrapper(wrapper));
}

// Receiver of a managed class that owns a native object through its first field: throws
// System.ArgumentNullException for "_vuruz_self" when the wrapper is null or the field is zero.
void* GetRequiredNativePointer(ScriptingObjectPtr wrapper);
template <typename T>
T& GetRequiredNativePointer(ScriptingObjectPtr wrapper)
{
    return *static_cast<T*>(GetRequiredNativePointer(wrapper));
}

