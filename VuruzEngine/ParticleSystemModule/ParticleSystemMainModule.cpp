/*
 * Sets the start colour of a particle system through a small view struct, and registers that
 * struct as a managed nested type. The view carries only the system pointer, so copies of it all
 * act on the same system.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystemMainModule.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

void MainModule_set_startColor(VuruzEngine_ParticleSystem_MainModule* self,
                               VuruzEngine_ParticleSystem_MinMaxGradient value)
{
    // The engine receives the owning system, not the view, and the address of a local gradient
    // copy that lives only for this call.
    Binding::ParticleSystem_MainModule_SetStartColor::Call(reinterpret_cast<ScriptingObject*>(self->m_ParticleSystem),
                                                           &value);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ParticleSystem_MainModule, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "", "MainModule",
                       kTypeAttrNestedPublic | kTypeAttrSequentialLayout)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_ParticleSystem));
    VO2ROD_FIELD(m_ParticleSystem, "VuruzEngine.ParticleSystem", kFieldAttrPrivate);
    VO2ROD_METHOD("set_startColor", MainModule_set_startColor, "System.Void", "VuruzEngine.ParticleSystem/MinMaxGradient",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
