#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

// A field of a managed object named by a dotted path, resolved once: the runtime's type code of the
// field (2 bool, 12 float, 13 double accepted) and its byte offset from the object's start.
struct ManagedFieldBinding
{
    int32_t kind = 0;
    int32_t offset = 0;
    int32_t reserved = 0;
};

// `stopClasses` end the upward search of each level (the managed PlayableBehaviour and
// ScriptableObject): their fields and those above them are not considered. Null entries are skipped.
bool ResolveFieldPath(const char* path, ScriptingClassPtr klass, ManagedFieldBinding& binding);
bool ResolveFieldPath(const char* path, ScriptingClassPtr klass, ScriptingClassPtr const* stopClasses,
                      int stopClassCount, ManagedFieldBinding& binding);
void WriteFieldValue(const ManagedFieldBinding& binding, void* object, float value);
