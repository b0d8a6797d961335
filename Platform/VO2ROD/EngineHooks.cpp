#include "Platform/VO2ROD/EngineHooks.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"

namespace
{
constexpr int64_t kNoEngineHandle = -1;

// Engine handles that cannot have come from the runtime name nothing.
bool ToRuntimeHandle(int64_t handle, uint32_t& runtimeHandle)
{
    if (handle <= 0 || handle > static_cast<int64_t>(UINT32_MAX))
        return false;
    runtimeHandle = static_cast<uint32_t>(handle);
    return true;
}

int64_t NewHandle(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
{
    if (object == nullptr)
        return kNoEngineHandle;
    // Weak records do not track resurrection; every other weakness holds the object pinned.
    const uint32_t handle =
        weakness == kGCHandleWeak ? scripting_gchandle_new_weakref(object, false) : scripting_gchandle_new(object, true);
    return handle != 0 ? static_cast<int64_t>(handle) : kNoEngineHandle;
}

void FreeHandle(int64_t handle)
{
    uint32_t runtimeHandle;
    if (ToRuntimeHandle(handle, runtimeHandle))
        scripting_gchandle_free(runtimeHandle);
}

ScriptingObjectPtr GetHandleTarget(int64_t handle)
{
    uint32_t runtimeHandle;
    return ToRuntimeHandle(handle, runtimeHandle) ? scripting_gchandle_get_target(runtimeHandle) : nullptr;
}
} // namespace

ScriptingRuntimeHooks vo2rod_get_engine_hooks(bool (*isScriptingManagerPresent)())
{
    ScriptingRuntimeHooks hooks = {};
    hooks.newHandle = &NewHandle;
    hooks.freeHandle = &FreeHandle;
    hooks.getHandleTarget = &GetHandleTarget;
    hooks.isScriptingManagerPresent = isScriptingManagerPresent != nullptr ? isScriptingManagerPresent : &vo2rod_is_initialized;
    return hooks;
}

void vo2rod_install_engine_hooks(bool (*isScriptingManagerPresent)())
{
    SetScriptingRuntimeHooks(vo2rod_get_engine_hooks(isScriptingManagerPresent));
}
