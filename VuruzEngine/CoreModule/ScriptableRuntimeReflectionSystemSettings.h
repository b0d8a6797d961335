#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystemWrapper.h"

// VuruzEngine.Experimental.Rendering.ScriptableRuntimeReflectionSystemSettings: holds the one wrapper
// the engine ticks, and replaces the reflection system inside it.
struct VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings
{
    ScriptingObject header;
};
struct VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings_StaticFields
{
    ReflectionSystemWrapper* s_Instance;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings);

// Engine entries. A different system disposes the current one first; the same one set again stays.
void ScriptableRuntimeReflectionSystemSettings_set_Internal_ScriptableRuntimeReflectionSystemSettings_system(
    ScriptingObject* value);
ReflectionSystemWrapper* ScriptableRuntimeReflectionSystemSettings_get_Internal_ScriptableRuntimeReflectionSystemSettings_instance();
// Tells the engine that the instance changed.
void ScriptableRuntimeReflectionSystemSettings_ScriptingDirtyReflectionSystemInstance();
