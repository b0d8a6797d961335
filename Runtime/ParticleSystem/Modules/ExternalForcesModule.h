#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

// The wind and force fields that act on the particles.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    explicit ExternalForcesModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ExternalForcesModule"; }

    float multiplier;
    int32_t influenceFilter;
    uint32_t influenceMask;
    dynamic_array<int32_t> influenceList;
};
