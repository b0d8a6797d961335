#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.ScriptableRuntimeReflectionSystemWrapper: the slot through which
// the engine ticks whichever reflection system is current (none: nothing updates).
struct VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemWrapper
{
    ScriptingObject header;
    ScriptingObject* implementation; // IScriptableRuntimeReflectionSystem
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemWrapper);
typedef VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemWrapper ReflectionSystemWrapper;

ReflectionSystemWrapper* ScriptableRuntimeReflectionSystemWrapper_New();
ScriptingObject* ScriptableRuntimeReflectionSystemWrapper_get_implementation(ReflectionSystemWrapper* self);
void ScriptableRuntimeReflectionSystemWrapper_set_implementation(ReflectionSystemWrapper* self, ScriptingObject* value);
// Engine entries: true when a system is set and its tick says so; the first also writes the result.
bool ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes(
    ReflectionSystemWrapper* self, bool* result);
bool ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes_ReturnResult(
    ReflectionSystemWrapper* self);
