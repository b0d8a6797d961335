#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Trails behind the particles. Only enabled and the settings the core reads; the stages come later.
class TrailModule : public ParticleSystemModule
{
public:
    explicit TrailModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "TrailModule"; }

    int32_t mode;
    float ratio;
    MinMaxCurve lifetime;
    float minVertexDistance;
    MinMaxGradient colorOverLifetime;
    MinMaxCurve widthOverTrail;
    MinMaxGradient colorOverTrail;
};
