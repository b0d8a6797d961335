#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/IParticleSystemProperties.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"

// One burst slot: countCurve particles at time, cycleCount times (0 without end) every
// repeatInterval seconds, each firing drawn against probability.
class ParticleSystemEmissionBurst : public IParticleSystemProperties
{
public:
    explicit ParticleSystemEmissionBurst(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;

    float time;
    MinMaxCurve countCurve;
    int32_t cycleCount;
    float repeatInterval;
    float probability;
};
