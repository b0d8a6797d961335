#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

CollisionModule::CollisionModule(MemLabelId label)
    : m_Dampen(label), m_Bounce(label), m_EnergyLossOnCollision(label), m_Planes(label)
{
    m_Dampen.Reset(kMinMaxCurveScalar, 1.0f);
    m_Bounce.Reset(kMinMaxCurveScalar, 1.0f);
    m_EnergyLossOnCollision.Reset(kMinMaxCurveScalar, 1.0f);
    SeedRand4Alike(random, 0);
    ResetToDefaults();
}

void CollisionModule::ResetToDefaults()
{
    enabled = false;
    type = 0;
    collisionMode = 0;
    quality = 0;
    collisionMessages = false;
    m_Dampen.Reset(kMinMaxCurveScalar, 0.0f);
    m_Bounce.Reset(kMinMaxCurveScalar, 1.0f);
    m_EnergyLossOnCollision.Reset(kMinMaxCurveScalar, 0.0f);
}
