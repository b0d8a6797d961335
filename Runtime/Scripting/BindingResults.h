#pragma once
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class Object;

// Result arrays of internal calls. Each is returned even when empty; an element class that cannot be
// found throws System.ArgumentException "Cannot unmarshal. No scripting class type for element!"
// before anything is allocated.

// Element i is the wrapper of object i (null for a null object or one that declines a wrapper).
ScriptingArrayPtr CreateScriptingArrayOfWrappers(Object* const* objects, size_t count, ScriptingClassPtr elementClass);
// One block copy: the managed and native element layouts are the same. Null elements leave the
// array zero-filled, for callers that write into it themselves.
ScriptingArrayPtr CreateScriptingArrayOfValues(const void* elements, size_t count, size_t elementSize,
                                               ScriptingClassPtr elementClass);
// The array alone, for the caller to fill in place (no staging copy).
ScriptingArrayPtr CreateScriptingArrayForValues(size_t count, size_t elementSize, ScriptingClassPtr elementClass);
ScriptingArrayPtr CreateScriptingArrayOfStrings(const core::string* strings, size_t count);
// The element class by assembly, namespace and name, or the throw above.
ScriptingClassPtr GetRequiredElementClass(const char* assembly, const char* namespaze, const char* name);
