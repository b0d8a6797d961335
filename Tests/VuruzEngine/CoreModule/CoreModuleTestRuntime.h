#pragma once
#include "Runtime/Export/InternalCallTable.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The test runtime with the engine's internal calls registered, as the player starts it.
inline bool EnsureCoreModuleTestRuntime()
{
    InstallInternalCallTable();
    return EnsureScriptingTestRuntime();
}
