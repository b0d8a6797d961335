#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;

// One sub-emitter: the system by instance id, when it fires (birth, collision, death, trigger,
// manual), what it inherits of the parent particle, and its chance per parent particle.
struct SubEmitterData
{
    int32_t emitter;
    int32_t type;
    uint32_t properties;
    float emitProbability;
};

// The systems that new, dying or colliding particles start.
class SubModule : public ParticleSystemModule
{
public:
    explicit SubModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "SubModule"; }

    // The entries whose system still exists, in list order; each index into subEmitters comes along.
    void GetValidSubEmitters(dynamic_array<ParticleSystem*>& systems, dynamic_array<int32_t>* entries = nullptr) const;

    dynamic_array<SubEmitterData> subEmitters;
};
