#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

ScriptingBool InternalCalls::Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate()
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    return manager != nullptr && manager->Update() ? 1 : 0;
}
