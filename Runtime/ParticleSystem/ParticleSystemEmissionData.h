#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/IParticleSystemProperties.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionBurst.h"

// The emission settings: rates over time and distance and a fixed array of burst slots, of which the
// first m_BurstCount take part. The array never grows.
class ParticleSystemEmissionData : public IParticleSystemProperties
{
public:
    static constexpr int32_t kMaxBurstCount = 8;

    // Does not reset itself: the emission module resets it through its own reset.
    explicit ParticleSystemEmissionData(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    // Defined in ParticleSystemEmissionDataTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve rateOverTime;
    MinMaxCurve rateOverDistance;
    int32_t m_BurstCount;
    ParticleSystemEmissionBurst m_Bursts[kMaxBurstCount];
};
