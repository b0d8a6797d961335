/*
 * Forwards play, emit and start colour requests for a particle system to the engine, and registers
 * them as managed methods. Short overloads supply defaults and call the fuller ones. The start
 * colour goes through the main module view as a constant gradient, while an emit from loose values
 * first builds a whole particle and then takes the single-particle path. The simulation itself
 * lives in the engine, so nothing is cached here.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

namespace
{
ScriptingObject* Self(VuruzEngine_ParticleSystem* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// These wrappers give each overload a distinct name for the class definition at the end, and add
// no behaviour.
void PlayWithChildren(VuruzEngine_ParticleSystem* self, bool withChildren)
{
    ParticleSystem_Play(self, withChildren);
}

void PlayDefault(VuruzEngine_ParticleSystem* self)
{
    ParticleSystem_Play(self);
}

void EmitCount(VuruzEngine_ParticleSystem* self, int32_t count)
{
    ParticleSystem_Emit(self, count);
}

void EmitWithParams(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_EmitParams emitParams, int32_t count)
{
    ParticleSystem_Emit(self, emitParams, count);
}

void EmitParticle(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_Particle particle)
{
    ParticleSystem_Emit(self, particle);
}

void EmitLoose(VuruzEngine_ParticleSystem* self, VuruzEngine_Vector3 position, VuruzEngine_Vector3 velocity, float size,
               float lifetime, VuruzEngine_Color32 color)
{
    ParticleSystem_Emit(self, position, velocity, size, lifetime, color);
}
} // namespace

VuruzEngine_ParticleSystem_MainModule ParticleSystem_get_main(VuruzEngine_ParticleSystem* self)
{
    return VuruzEngine_ParticleSystem_MainModule{self};
}

void ParticleSystem_set_startColor(VuruzEngine_ParticleSystem* self, VuruzEngine_Color value)
{
    // The view is a temporary holding just the system pointer, so setting through this copy still
    // reaches the same system.
    VuruzEngine_ParticleSystem_MainModule main = ParticleSystem_get_main(self);
    MainModule_set_startColor(&main, MinMaxGradient_op_Implicit(value));
}

void ParticleSystem_Play(VuruzEngine_ParticleSystem* self, bool withChildren)
{
    Binding::ParticleSystem_Play::Call(Self(self), withChildren ? 1 : 0);
}

void ParticleSystem_Play(VuruzEngine_ParticleSystem* self)
{
    // Child systems are included unless the caller says otherwise.
    ParticleSystem_Play(self, true);
}

void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, int32_t count)
{
    Binding::ParticleSystem_Emit_Internal::Call(Self(self), count);
}

void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_EmitParams emitParams,
                         int32_t count)
{
    // The struct arrives by value and the engine gets the address of this local copy, which is
    // valid only until the function returns. Anything written to it does not reach the caller.
    Binding::ParticleSystem_Emit_Injected::Call(Self(self), &emitParams, count);
}

void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_Particle particle)
{
    // A bare particle has its own engine entry point, separate from the one for emit params, and
    // carries no flags saying which fields are set.
    Binding::ParticleSystem_Internal_EmitOld::Call(Self(self), &particle);
}

void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_Vector3 position, VuruzEngine_Vector3 velocity,
                         float size, float lifetime, VuruzEngine_Color32 color)
{
    // Zeroing matters: fields with no setter call below, such as the animated velocity, go to the
    // engine as zero, and the rotation setters OR into the flags, which must start from a known
    // value.
    VuruzEngine_ParticleSystem_Particle particle = {};
    Particle_set_position(&particle, position);
    Particle_set_velocity(&particle, velocity);
    Particle_set_startSize(&particle, size);
    // Both lifetimes get the same value, so the particle starts unaged: a lifetime of 2 gives 2
    // remaining out of 2.
    Particle_set_remainingLifetime(&particle, lifetime);
    Particle_set_startLifetime(&particle, lifetime);
    // Through the degree setters, which also switch the particle to three-axis rotation.
    Particle_set_rotation3D(&particle, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // Zero is already stored by the initializer; the call counts for the flag it sets.
    Particle_set_angularVelocity3D(&particle, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    Particle_set_startColor(&particle, color);
    Particle_set_randomSeed(&particle, kParticleSystemLooseEmitSeed);
    // The argument type selects the single-particle overload, so this must come after all the
    // setters, as the particle is copied here.
    ParticleSystem_Emit(self, particle);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ParticleSystem, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "VuruzEngine", "ParticleSystem",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t method = kMethodAttrPublic;
    // The special-name flag is the metadata mark carried by property accessors, so get_main and
    // set_startColor use it and the ordinary methods do not.
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_main", ParticleSystem_get_main, "VuruzEngine.ParticleSystem/MainModule", "", accessor);
    VO2ROD_METHOD("set_startColor", ParticleSystem_set_startColor, "System.Void", "VuruzEngine.Color", accessor);
    VO2ROD_METHOD("Play", PlayWithChildren, "System.Void", "System.Boolean", method);
    VO2ROD_METHOD("Play", PlayDefault, "System.Void", "", method);
    // The four Emit entries are told apart by their parameter lists alone.
    VO2ROD_METHOD("Emit", EmitCount, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("Emit", EmitWithParams, "System.Void", "VuruzEngine.ParticleSystem/EmitParams,System.Int32", method);
    VO2ROD_METHOD("Emit", EmitParticle, "System.Void", "VuruzEngine.ParticleSystem/Particle", method);
    VO2ROD_METHOD("Emit", EmitLoose, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Vector3,System.Single,System.Single,VuruzEngine.Color32", method);
VO2ROD_CLASS_END()
