/*
 * Fills the table of functions through which the object model reaches the runtime's GC handles,
 * and installs it on request.
 */
#include "Runtime/ScriptingBackend/ManagedRuntimeHooks.h"
#include "Platform/VO2ROD/EngineHooks.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"

namespace
{
// Turns the weakness value into the runtime's flag: only kGCHandleWeak makes a weak handle, any
// other value a strong one.
int64_t NewHandle(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
{
    return vo2rod_engine_handle_new(object, weakness == kGCHandleWeak);
}
} // namespace

ScriptingRuntimeHooks GetManagedRuntimeHooks(bool (*isScriptingManagerPresent)())
{
    // Starts from zero, so a member not assigned below stays null.
    ScriptingRuntimeHooks hooks = {};
    hooks.newHandle = &NewHandle;
    hooks.freeHandle = &vo2rod_engine_handle_free;
    hooks.getHandleTarget = &vo2rod_engine_handle_get_target;
    hooks.isScriptingManagerPresent = isScriptingManagerPresent != nullptr ? isScriptingManagerPresent : &vo2rod_is_initialized;
    return hooks;
}

void InstallManagedRuntimeHooks(bool (*isScriptingManagerPresent)())
{
    SetScriptingRuntimeHooks(GetManagedRuntimeHooks(isScriptingManagerPresent));
}
