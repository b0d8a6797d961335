#pragma once
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The test runtime with the engine's internal calls registered, as the player starts it. The runtime
// registers the table when it starts: when another fixture of the program started it without the
// table, the calls are registered now.
inline bool EnsureInternalCallTestRuntime()
{
    InstallInternalCallTable();
    const bool runtimeWasUp = vo2rod_is_initialized();
    if (!EnsureScriptingTestRuntime())
        return false;
    if (runtimeWasUp)
        RegisterAllInternalCalls();
    return true;
}
