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
    // What a slot holds when it is not in use: one particle that never fires.
    void MakeBlank();

    static const char* GetTypeString() { return "ParticleSystemEmissionBurst"; }
    // Defined in ParticleSystemEmissionDataTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float time;
    MinMaxCurve countCurve;
    int32_t cycleCount;
    float repeatInterval;
    float probability;
};
