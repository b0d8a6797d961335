#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Turbulence applied to the particles. Only enabled and the settings the core reads; the stages come later.
class NoiseModule : public ParticleSystemModule
{
public:
    explicit NoiseModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "NoiseModule"; }
};
