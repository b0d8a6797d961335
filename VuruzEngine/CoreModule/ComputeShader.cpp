/*
 * Registers the ComputeShader class with the scripting runtime and forwards its kernel lookup to
 * the engine binding.
 */
#include "VuruzEngine/CoreModule/ComputeShader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t ComputeShader_FindKernel(VuruzEngine_ComputeShader* self, ScriptingString* name)
{
    return Binding::ComputeShader_FindKernel::Call(reinterpret_cast<ScriptingObjectPtr>(self), name);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ComputeShader, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ComputeShader",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("FindKernel", ComputeShader_FindKernel, "System.Int32", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
