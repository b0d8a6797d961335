#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"

// The object model's view of the runtime. The runtime's handles are 32-bit with 0 for none; the
// object model's are 64-bit with -1 for none.
ScriptingRuntimeHooks vo2rod_get_engine_hooks(bool (*isScriptingManagerPresent)() = nullptr);
// Installs the table above. Without a predicate the scripting manager counts as present once the
// runtime has started.
void vo2rod_install_engine_hooks(bool (*isScriptingManagerPresent)() = nullptr);
