#pragma once
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

// The override of a base-class method on the receiver's own class, called as compiled code calls a
// virtual: straight through the method's native body, so an exception continues in the caller.
template <typename Function>
Function ResolveAudioVirtual(ScriptingObject* receiver, ScriptingClass* baseClass, const char* name, int parameterCount)
{
    if (receiver == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    ScriptingMethodPtr declared = scripting_class_get_method_from_name(baseClass, name, parameterCount);
    return reinterpret_cast<Function>(scripting_object_get_virtual_method(receiver, declared)->nativeFunction);
}
