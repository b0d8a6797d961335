/*
 * Lets scripts run the built-in reflection probe update and mark the reflection system instance
 * dirty.
 */
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/ReflectionSystemHooks.h"

ScriptingBool InternalCalls::Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate()
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    // Without a manager the answer is 0 and Update isn't called.
    return manager != nullptr && manager->Update() ? 1 : 0;
}

void InternalCalls::Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings_ScriptingDirtyReflectionSystemInstance()
{
    DirtyReflectionSystemInstance();
}
