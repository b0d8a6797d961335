#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionData.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

struct Rand;
struct ParticleSystemEmissionState;

// How many particles the system emits.
class EmissionModule : public ParticleSystemModule
{
public:
    // The particles of the stretch t0 to t1 of a cycle of duration seconds (a stretch that wraps is
    // counted in two parts), from the rate over time; the fraction left over stays in the state's
    // carry and the time between two particles, as a fraction of the stretch, in its spacing.
    // rateCount gets the part that came from the rate.
    static uint64_t CountOverTime(const ParticleSystemEmissionData& data, ParticleSystemEmissionState& state,
                                  float t0, float t1, float duration, uint64_t& rateCount);
    // One firing of a burst: its count, or 0 when the draw against its probability fails.
    static uint64_t EvaluateBurstCount(const ParticleSystemEmissionBurst& burst, Rand& random);

    explicit EmissionModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "EmissionModule"; }

    ParticleSystemEmissionData m_Data;
};
