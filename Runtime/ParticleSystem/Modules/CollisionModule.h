#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/Utilities/DynamicArray.h"

// Collisions with planes or the physics world.
class CollisionModule : public ParticleSystemModule
{
public:
    explicit CollisionModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "CollisionModule"; }

    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    dynamic_array<int32_t> m_Planes;
    Rand4 random;
};
