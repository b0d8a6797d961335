#include "VuruzEngine/CoreModule/BuiltinRuntimeReflectionSystem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
typedef VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem Self;

void BuiltinRuntimeReflectionSystem_ctor(Self*)
{
}

void BuiltinRuntimeReflectionSystem_Dispose_disposing(Self*, bool)
{
}

bool BuiltinRuntimeReflectionSystem_BuiltinUpdate()
{
    return Binding::Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate::Call() != 0;
}
} // namespace

bool BuiltinRuntimeReflectionSystem_TickRealtimeProbes(Self*)
{
    return BuiltinRuntimeReflectionSystem_BuiltinUpdate();
}

void BuiltinRuntimeReflectionSystem_Dispose(Self*)
{
}

Self* BuiltinRuntimeReflectionSystem_Internal_BuiltinRuntimeReflectionSystem_New()
{
    Self* self = vo2rod_collections::NewObject<Self>(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem));
    BuiltinRuntimeReflectionSystem_ctor(self);
    return self;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_BuiltinRuntimeReflectionSystem, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "BuiltinRuntimeReflectionSystem", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic)
    builder.Interface("VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem");
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrFinal;
    VO2ROD_METHOD(".ctor", BuiltinRuntimeReflectionSystem_ctor, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("TickRealtimeProbes", BuiltinRuntimeReflectionSystem_TickRealtimeProbes, "System.Boolean", "", member);
    VO2ROD_METHOD("Dispose", BuiltinRuntimeReflectionSystem_Dispose, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", BuiltinRuntimeReflectionSystem_Dispose_disposing, "System.Void", "System.Boolean",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("BuiltinUpdate", BuiltinRuntimeReflectionSystem_BuiltinUpdate, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Internal_BuiltinRuntimeReflectionSystem_New",
                  BuiltinRuntimeReflectionSystem_Internal_BuiltinRuntimeReflectionSystem_New,
                  "VuruzEngine.Experimental.Rendering.BuiltinRuntimeReflectionSystem", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
