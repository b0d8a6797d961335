#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemParticle.h"

// ParticleSystem/EmitParams: a particle and which of its fields replace the system's own values.
struct VuruzEngine_ParticleSystem_EmitParams
{
    VuruzEngine_ParticleSystem_Particle m_Particle;
    bool m_PositionSet;
    bool m_VelocitySet;
    bool m_AxisOfRotationSet;
    bool m_RotationSet;
    bool m_AngularVelocitySet;
    bool m_StartSizeSet;
    bool m_StartColorSet;
    bool m_RandomSeedSet;
    bool m_StartLifetimeSet;
    bool m_ApplyShapeToPosition;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystem_EmitParams);
