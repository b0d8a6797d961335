#pragma once
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"

// The object model's view of the managed runtime: its GC handles (vo2rod_engine_handle_new and the
// others) and whether the scripting manager exists. Without a predicate the scripting manager
// counts as present once the runtime has started.
ScriptingRuntimeHooks GetManagedRuntimeHooks(bool (*isScriptingManagerPresent)() = nullptr);
// Installs the table above (SetScriptingRuntimeHooks).
void InstallManagedRuntimeHooks(bool (*isScriptingManagerPresent)() = nullptr);
