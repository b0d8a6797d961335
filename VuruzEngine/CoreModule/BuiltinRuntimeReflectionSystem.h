#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.BuiltinRuntimeReflectionSystem: the default reflection system,
// which hands the tick to the engine's own real-time probe update. Holds nothing to dispose.
struct VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem);

bool BuiltinRuntimeReflectionSystem_TickRealtimeProbes(VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem* self);
void BuiltinRuntimeReflectionSystem_Dispose(VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem* self);
// Engine entry: a new system.
VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem* BuiltinRuntimeReflectionSystem_Internal_BuiltinRuntimeReflectionSystem_New();
