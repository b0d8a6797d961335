#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem: what updates the real-time
// reflection probes each frame; disposable, so a replaced system can let go of its resources.
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_IScriptableRuntimeReflectionSystem);

// Interface calls through the object's class; a null system raises NullReferenceException.
bool IScriptableRuntimeReflectionSystem_TickRealtimeProbes(ScriptingObject* system);
void IScriptableRuntimeReflectionSystem_Dispose(ScriptingObject* system);
