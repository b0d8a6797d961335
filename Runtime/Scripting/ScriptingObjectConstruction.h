#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// Managed objects made by native code with their parameterless constructor run. A constructor that
// throws is logged with no context object; the object is returned (or kept) all the same.
ScriptingObjectPtr NewObjectLoggingException(ScriptingClassPtr klass);
// Null does nothing.
void scripting_object_invoke_default_ctor(ScriptingObjectPtr object);
