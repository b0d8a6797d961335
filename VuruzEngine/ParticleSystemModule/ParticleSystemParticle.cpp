/*
 * Fills in the fields of a single particle and registers the struct with its setters as a managed
 * nested type. Setters write straight into the struct passed in and never call the engine, so a
 * change takes effect only when the particle is later emitted. Angles come in as degrees and are
 * stored as radians, and the two rotation setters also share a flag bit that marks three-axis
 * rotation.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystemParticle.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

namespace
{
// Pi divided by 180, in single precision.
const float kDegreesToRadians = 0.017453292f;

// Converts each axis on its own: (90, 0, 180) becomes about (1.5708, 0, 3.1416).
VuruzEngine_Vector3 ToRadians(VuruzEngine_Vector3 degrees)
{
    return VuruzEngine_Vector3{degrees.x * kDegreesToRadians, degrees.y * kDegreesToRadians,
                               degrees.z * kDegreesToRadians};
}
} // namespace

void Particle_set_position(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 value)
{
    self->m_Position = value;
}

void Particle_set_velocity(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 value)
{
    self->m_Velocity = value;
}

// The field called m_Lifetime holds the time left, not the total; the total is m_StartLifetime,
// which this leaves alone.
void Particle_set_remainingLifetime(VuruzEngine_ParticleSystem_Particle* self, float value)
{
    self->m_Lifetime = value;
}

void Particle_set_startLifetime(VuruzEngine_ParticleSystem_Particle* self, float value)
{
    self->m_StartLifetime = value;
}

void Particle_set_startColor(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Color32 value)
{
    self->m_StartColor = value;
}

void Particle_set_randomSeed(VuruzEngine_ParticleSystem_Particle* self, uint32_t value)
{
    self->m_RandomSeed = value;
}

// The size is stored per axis, so one number is spread over all three: 2 becomes (2, 2, 2).
void Particle_set_startSize(VuruzEngine_ParticleSystem_Particle* self, float value)
{
    self->m_StartSize = VuruzEngine_Vector3{value, value, value};
}

// The flag is set even for a zero rotation, and no setter here clears it. OR keeps the other flag
// bits, so the flags must hold a defined value before the call.
void Particle_set_rotation3D(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 degrees)
{
    self->m_Rotation = ToRadians(degrees);
    self->m_Flags |= kParticleFlagUses3DRotation;
}

// Takes degrees per second and stores radians per second. It sets the same flag as the rotation
// setter, so either call alone switches the mode and their order does not matter.
void Particle_set_angularVelocity3D(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 degreesPerSecond)
{
    self->m_AngularVelocity = ToRadians(degreesPerSecond);
    self->m_Flags |= kParticleFlagUses3DRotation;
}

// Another name for the remaining lifetime; the start lifetime stays as it was.
void Particle_set_lifetime(VuruzEngine_ParticleSystem_Particle* self, float value)
{
    Particle_set_remainingLifetime(self, value);
}

// Nested in the particle system type, which is why the namespace is empty and the declaring type
// is set first.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ParticleSystem_Particle, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "", "Particle",
                       kTypeAttrNestedPublic | kTypeAttrSequentialLayout)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_ParticleSystem));
    const uint32_t field = kFieldAttrPrivate;
    // With sequential layout the order of these entries is part of the struct's layout, so a field
    // cannot be moved or inserted on its own.
    VO2ROD_FIELD(m_Position, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_Velocity, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_AnimatedVelocity, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_InitialVelocity, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_AxisOfRotation, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_Rotation, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_AngularVelocity, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_StartSize, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(m_StartColor, "VuruzEngine.Color32", field);
    VO2ROD_FIELD(m_RandomSeed, "System.UInt32", field);
    // Registered under the native member name, although the matching public setter is
    // set_remainingLifetime.
    VO2ROD_FIELD(m_Lifetime, "System.Single", field);
    VO2ROD_FIELD(m_StartLifetime, "System.Single", field);
    VO2ROD_FIELD(m_EmitAccumulator0, "System.Single", field);
    VO2ROD_FIELD(m_EmitAccumulator1, "System.Single", field);
    VO2ROD_FIELD(m_Flags, "System.UInt32", field);
    // All the entries below are property setters, so they share the special-name flag.
    const uint32_t setter = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("set_position", Particle_set_position, "System.Void", "VuruzEngine.Vector3", setter);
    VO2ROD_METHOD("set_velocity", Particle_set_velocity, "System.Void", "VuruzEngine.Vector3", setter);
    VO2ROD_METHOD("set_remainingLifetime", Particle_set_remainingLifetime, "System.Void", "System.Single", setter);
    VO2ROD_METHOD("set_startLifetime", Particle_set_startLifetime, "System.Void", "System.Single", setter);
    VO2ROD_METHOD("set_startColor", Particle_set_startColor, "System.Void", "VuruzEngine.Color32", setter);
    VO2ROD_METHOD("set_randomSeed", Particle_set_randomSeed, "System.Void", "System.UInt32", setter);
    VO2ROD_METHOD("set_startSize", Particle_set_startSize, "System.Void", "System.Single", setter);
    VO2ROD_METHOD("set_rotation3D", Particle_set_rotation3D, "System.Void", "VuruzEngine.Vector3", setter);
    VO2ROD_METHOD("set_angularVelocity3D", Particle_set_angularVelocity3D, "System.Void", "VuruzEngine.Vector3",
                  setter);
    // Both lifetime names stay callable from managed code and end in the same field.
    VO2ROD_METHOD("set_lifetime", Particle_set_lifetime, "System.Void", "System.Single", setter);
VO2ROD_CLASS_END()
