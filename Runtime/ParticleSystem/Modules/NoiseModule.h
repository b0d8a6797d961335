#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Turbulence applied to the particles.
class NoiseModule : public ParticleSystemModule
{
public:
    explicit NoiseModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "NoiseModule"; }
};
