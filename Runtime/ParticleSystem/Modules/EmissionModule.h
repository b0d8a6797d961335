#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionData.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

struct Vector3f;
struct ParticleSystemEmissionState;

// How many particles the system emits. The counts draw from the accumulator's generator and
// carry its fraction of a particle from call to call.
class EmissionModule : public ParticleSystemModule
{
public:
    // The particles of the playback stretch from to to of a cycle of length seconds (a stretch
    // that wraps is counted in two parts): the rate's whole particles go to rateCount, the bursts
    // that fire in the stretch are added to the result.
    static uint64_t EmitOverTime(ParticleSystemEmissionState& acc, uint64_t& rateCount,
                                 const ParticleSystemEmissionData& data, float from, float to, float length);
    // The summed counts of the bursts that fire in [start, end); repeats lets a burst fire again
    // at the repeat boundaries after its first time.
    static uint64_t EmitBursts(ParticleSystemEmissionState& acc, const ParticleSystemEmissionData& data, bool repeats,
                               float length, float start, float end);
    // One firing of a burst at normalised time u: its count, or 0 when its probability draw fails.
    static uint32_t EvaluateBurstCount(ParticleSystemEmissionState& acc, const ParticleSystemEmissionBurst& burst,
                                       float u);
    // The particles owed for moving at velocity for dt seconds at playback time t.
    static uint64_t EmitOverDistance(ParticleSystemEmissionState& acc, const ParticleSystemEmissionData& data,
                                     const Vector3f& velocity, float t, float dt, float length);

    explicit EmissionModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    // Every slot, in use or not, fires inside the cycle and repeats at most a hundred times a second.
    void CheckConsistency(float length);
    static const char* GetTypeString() { return "EmissionModule"; }
    // Defined in EmissionModuleTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    ParticleSystemEmissionData m_Data;
};
