/*
 * Keeps one process-wide copy of the hook table, so the caller's table need not outlive the set
 * call; null clears the copy.
 */
#include "Runtime/Scripting/ScriptingManagerHooks.h"

namespace
{
ScriptingManagerHooks s_Hooks = {};
bool s_Installed = false;
} // namespace

void SetScriptingManagerHooks(const ScriptingManagerHooks* hooks)
{
    s_Installed = hooks != nullptr;
    s_Hooks = hooks != nullptr ? *hooks : ScriptingManagerHooks{};
}

const ScriptingManagerHooks* GetScriptingManagerHooks()
{
    return s_Installed ? &s_Hooks : nullptr;
}
