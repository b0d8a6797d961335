#include "VuruzEngine/CoreModule/Shader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void Shader_ctor(VuruzEngine_Shader*)
{
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

VuruzEngine_Shader* Shader_Find(ScriptingString* name)
{
    return reinterpret_cast<VuruzEngine_Shader*>(Binding::Shader_Find::Call(name));
}

int32_t Shader_PropertyToID(ScriptingString* name)
{
    return Binding::Shader_PropertyToID::Call(name);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Shader, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Shader", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", Shader_ctor, "System.Void", "", kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("Find", Shader_Find, "VuruzEngine.Shader", "System.String", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("PropertyToID", Shader_PropertyToID, "System.Int32", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
