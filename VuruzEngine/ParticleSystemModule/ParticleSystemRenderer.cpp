/*
 * Exposes a particle renderer's mesh count to scripts by forwarding the getter to the engine
 * binding and registering it in the class definition.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystemRenderer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

int32_t ParticleSystemRenderer_get_meshCount(VuruzEngine_ParticleSystemRenderer* self)
{
    // The count is asked for on each call and nothing is cached here; the cast changes the
    // pointer's type, not the object.
    return Binding::ParticleSystemRenderer_Internal_GetMeshCount::Call(reinterpret_cast<ScriptingObject*>(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ParticleSystemRenderer, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "VuruzEngine",
                   "ParticleSystemRenderer", VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("get_meshCount", ParticleSystemRenderer_get_meshCount, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
