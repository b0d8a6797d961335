/*
 * Registers the managed description of the emit parameters struct: one particle followed by the
 * booleans that qualify it. It holds no logic; the struct is filled elsewhere and handed to the
 * engine by address when emitting.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystemEmitParams.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

// The namespace is empty because a nested type takes its scope from the declaring type named
// below.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ParticleSystem_EmitParams, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "", "EmitParams",
                       kTypeAttrNestedPublic | kTypeAttrSequentialLayout)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_ParticleSystem));
    const uint32_t field = kFieldAttrPrivate;
    // Sequential layout makes declaration order significant, so these entries follow the order of
    // the struct's members.
    VO2ROD_FIELD(m_Particle, "VuruzEngine.ParticleSystem/Particle", field);
    VO2ROD_FIELD(m_PositionSet, "System.Boolean", field);
    VO2ROD_FIELD(m_VelocitySet, "System.Boolean", field);
    VO2ROD_FIELD(m_AxisOfRotationSet, "System.Boolean", field);
    VO2ROD_FIELD(m_RotationSet, "System.Boolean", field);
    VO2ROD_FIELD(m_AngularVelocitySet, "System.Boolean", field);
    VO2ROD_FIELD(m_StartSizeSet, "System.Boolean", field);
    VO2ROD_FIELD(m_StartColorSet, "System.Boolean", field);
    VO2ROD_FIELD(m_RandomSeedSet, "System.Boolean", field);
    VO2ROD_FIELD(m_StartLifetimeSet, "System.Boolean", field);
    VO2ROD_FIELD(m_ApplyShapeToPosition, "System.Boolean", field);
VO2ROD_CLASS_END()
