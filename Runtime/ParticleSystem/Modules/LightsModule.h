#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

// Lights that follow a share of the particles.
class LightsModule : public ParticleSystemModule
{
public:
    explicit LightsModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "LightsModule"; }

    MinMaxCurve rangeCurve;
    MinMaxCurve intensityCurve;
    Rand random;
    int32_t light;
    int32_t maxLights;
};
