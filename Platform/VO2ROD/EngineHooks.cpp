/*
 * Translates between the engine's 64-bit handles and the runtime's 32-bit ones. Creation widens
 * the runtime's value, while free and lookup narrow it through one shared range check, so a handle
 * outside 1 to UINT32_MAX is ignored by the first and reads as null in the second.
 */
#include "Platform/VO2ROD/EngineHooks.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
constexpr int64_t kNoEngineHandle = -1;

// Engine handles that cannot have come from the runtime name nothing.
bool ToRuntimeHandle(int64_t handle, uint32_t& runtimeHandle)
{
    // Without this test the cast would turn -1 into 0xFFFFFFFF, which no longer looks like "none".
    if (handle <= 0 || handle > static_cast<int64_t>(UINT32_MAX))
        return false;
    runtimeHandle = static_cast<uint32_t>(handle);
    return true;
}
} // namespace

int64_t vo2rod_engine_handle_new(ScriptingObjectPtr object, bool weak)
{
    if (object == nullptr)
        return kNoEngineHandle;
    const uint32_t handle = weak ? scripting_gchandle_new_weakref(object, false) : scripting_gchandle_new(object, true);
    return handle != 0 ? static_cast<int64_t>(handle) : kNoEngineHandle;
}

void vo2rod_engine_handle_free(int64_t handle)
{
    uint32_t runtimeHandle;
    if (ToRuntimeHandle(handle, runtimeHandle))
        scripting_gchandle_free(runtimeHandle);
}

ScriptingObjectPtr vo2rod_engine_handle_get_target(int64_t handle)
{
    uint32_t runtimeHandle;
    return ToRuntimeHandle(handle, runtimeHandle) ? scripting_gchandle_get_target(runtimeHandle) : nullptr;
}
