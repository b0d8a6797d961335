#pragma once
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"

// Element access on the contractual array layout: the elements start right after the length word.
// No bounds checks; callers check against scripting_array_length first.
void* ScriptingArrayElementPtr(ScriptingArrayPtr array, size_t index, size_t elementSize);
template <typename T> T& ScriptingArrayElement(ScriptingArrayPtr array, size_t index)
{
    return *static_cast<T*>(ScriptingArrayElementPtr(array, index, sizeof(T)));
}

// Reference elements are 8-byte slots written with a plain store.
void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr object);
ScriptingObjectPtr* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, size_t index);
ScriptingStringPtr* GetScriptingArrayStringElementPtr(ScriptingArrayPtr array, size_t index);

// A new array of the element class holding the objects in order; null when it cannot be made.
ScriptingArrayPtr CreateScriptingArrayFromObjects(const ScriptingObjectPtr* objects, size_t count,
                                                  ScriptingClassPtr elementClass);
