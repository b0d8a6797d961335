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

    // 0 the module's own planes, 1 the physics world.
    int32_t type;
    // 0 3D, 1 2D.
    int32_t collisionMode;
    // 0 high, 1 medium, 2 low: how world queries share the frame's budget.
    int32_t quality;
    bool collisionMessages;
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    dynamic_array<int32_t> m_Planes;
    Rand4 random;
};
