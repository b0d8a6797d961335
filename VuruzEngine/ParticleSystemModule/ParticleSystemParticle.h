#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// ParticleSystem/Particle: one particle as the engine stores it, passed by reference. Rotations are
// kept in radians; the setters take degrees.
struct VuruzEngine_ParticleSystem_Particle
{
    VuruzEngine_Vector3 m_Position;
    VuruzEngine_Vector3 m_Velocity;
    // The engine's own: zero when a script emits; the emitter's velocity goes into the second.
    VuruzEngine_Vector3 m_AnimatedVelocity;
    VuruzEngine_Vector3 m_InitialVelocity;
    VuruzEngine_Vector3 m_AxisOfRotation;
    VuruzEngine_Vector3 m_Rotation;
    VuruzEngine_Vector3 m_AngularVelocity;
    VuruzEngine_Vector3 m_StartSize;
    VuruzEngine_Color32 m_StartColor;
    uint32_t m_RandomSeed;
    float m_Lifetime;
    float m_StartLifetime;
    // The engine's own: zero when a script emits.
    float m_EmitAccumulator0;
    float m_EmitAccumulator1;
    uint32_t m_Flags;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystem_Particle);

// Set in m_Flags when the three-axis rotation fields are in use.
constexpr uint32_t kParticleFlagUses3DRotation = 2;

void Particle_set_position(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 value);
void Particle_set_velocity(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 value);
void Particle_set_remainingLifetime(VuruzEngine_ParticleSystem_Particle* self, float value);
void Particle_set_startLifetime(VuruzEngine_ParticleSystem_Particle* self, float value);
void Particle_set_startColor(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Color32 value);
void Particle_set_randomSeed(VuruzEngine_ParticleSystem_Particle* self, uint32_t value);
// The same size on all three axes.
void Particle_set_startSize(VuruzEngine_ParticleSystem_Particle* self, float value);
void Particle_set_rotation3D(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 degrees);
void Particle_set_angularVelocity3D(VuruzEngine_ParticleSystem_Particle* self, VuruzEngine_Vector3 degreesPerSecond);
// The old name of remainingLifetime.
void Particle_set_lifetime(VuruzEngine_ParticleSystem_Particle* self, float value);
