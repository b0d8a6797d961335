#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

// A virtual or interface member as the receiver's class implements it. The declared record is found
// once per call site (a function-local static), so a call costs one method-table read.
inline ScriptingMethodPtr UIDeclaredMethod(ScriptingClassPtr declaring, const char* name, int parameterCount)
{
    return scripting_class_get_method_from_name(declaring, name, parameterCount);
}

template <typename F>
F UIOverrideOf(const void* receiver, ScriptingMethodPtr declared)
{
    ScriptingObject* object = static_cast<ScriptingObject*>(const_cast<void*>(receiver));
    return reinterpret_cast<F>(scripting_object_get_virtual_method(object, declared)->nativeFunction);
}

#define UI_VIRTUAL(F, receiver, declaringClass, name, parameterCount)                                   \
    ([](const void* r) {                                                                               \
        static const ScriptingMethodPtr s_Declared = UIDeclaredMethod(declaringClass, name, parameterCount); \
        return UIOverrideOf<F>(r, s_Declared);                                                         \
    }(receiver))
