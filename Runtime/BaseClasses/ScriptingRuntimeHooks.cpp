/*
 * Stores the runtime's hook table by value; setting it replaces every entry together.
 */
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"

namespace
{
ScriptingRuntimeHooks s_Hooks = {};
}

void SetScriptingRuntimeHooks(const ScriptingRuntimeHooks& hooks)
{
    s_Hooks = hooks;
}

const ScriptingRuntimeHooks& GetScriptingRuntimeHooks()
{
    return s_Hooks;
}
