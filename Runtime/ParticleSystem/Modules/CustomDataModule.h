#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Per-particle values handed to the shaders.
class CustomDataModule : public ParticleSystemModule
{
public:
    explicit CustomDataModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "CustomDataModule"; }
};
