#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Particles inside, outside, entering or leaving up to six collision shapes.
class TriggerModule : public ParticleSystemModule
{
public:
    static constexpr int kCollisionShapeCount = 6;

    explicit TriggerModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "TriggerModule"; }

    int32_t collisionShapes[kCollisionShapeCount];
    int32_t inside;
    int32_t outside;
    int32_t enter;
    int32_t exit;
    float radiusScale;
};
