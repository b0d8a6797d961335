#include "Runtime/Scripting/ReflectionSystemHooks.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Engine memory holds the managed instance only through a handle, so the collector keeps it.
ScriptingGCHandle s_Instance;
bool s_InstanceValid = false;

bool HasScriptingManager()
{
    return GetScriptingManagerHooks() != nullptr;
}
} // namespace

void CreateBuiltinReflectionSystem()
{
    if (!HasScriptingManager())
        return;
    // Without a slot each call logs its own exception.
    InvokeSetScriptableRuntimeReflectionSystem(InvokeBuiltinRuntimeReflectionSystemNew());
}

void RefreshReflectionSystemInstance()
{
    if (!HasScriptingManager())
        return;
    ScriptingObjectPtr instance = InvokeGetScriptableRuntimeReflectionSystemSettingsInstance();
    s_Instance.Release();
    s_Instance.AcquireStrong(instance);
    s_InstanceValid = true;
}

ScriptingObjectPtr GetReflectionSystemInstance()
{
    if (!s_InstanceValid)
        RefreshReflectionSystemInstance();
    return s_Instance.Resolve();
}

void DirtyReflectionSystemInstance()
{
    s_InstanceValid = false;
}

bool TickRealtimeProbes(ScriptingObjectPtr instance)
{
    if (instance == nullptr)
        return false;
    bool result = false;
    InvokeTickRealtimeProbes(instance, &result);
    return result;
}

void InstallReflectionSystemHooks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterInitializeEngineGraphics.Register(&CreateBuiltinReflectionSystem);
    callbacks.beforeFirstSceneLoad.Register(&CreateBuiltinReflectionSystem);
    callbacks.afterScriptingManagerLoaded.Register(&RefreshReflectionSystemInstance);
}

void RemoveReflectionSystemHooks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterScriptingManagerLoaded.Unregister(&RefreshReflectionSystemInstance);
    callbacks.beforeFirstSceneLoad.Unregister(&CreateBuiltinReflectionSystem);
    callbacks.afterInitializeEngineGraphics.Unregister(&CreateBuiltinReflectionSystem);
    s_Instance.Release();
    s_InstanceValid = false;
}
