/*
 * Calls a managed reflection system from native code by looking up the interface method on the
 * object's class and casting it to a plain function pointer that takes the object as self.
 */
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"

bool IScriptableRuntimeReflectionSystem_TickRealtimeProbes(ScriptingObject* system)
{
    typedef bool (*Function)(ScriptingObject*);
    return reinterpret_cast<Function>(ResolveInterfaceMethod(
        system, VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_IScriptableRuntimeReflectionSystem), 0))(system);
}

void IScriptableRuntimeReflectionSystem_Dispose(ScriptingObject* system)
{
    typedef void (*Function)(ScriptingObject*);
    // Dispose is declared by System.IDisposable, so the slot is looked up there; slot 0 of the
    // reflection interface is TickRealtimeProbes.
    reinterpret_cast<Function>(ResolveInterfaceMethod(system, VO2ROD_CLASS(System_IDisposable), 0))(system);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_Experimental_Rendering_IScriptableRuntimeReflectionSystem, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Rendering", "IScriptableRuntimeReflectionSystem", kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_ABSTRACT_METHOD("TickRealtimeProbes", "System.Boolean", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
