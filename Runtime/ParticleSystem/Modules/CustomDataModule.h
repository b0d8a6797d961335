#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Per-particle values handed to the shaders. Only enabled and the settings the core reads; the stages come later.
class CustomDataModule : public ParticleSystemModule
{
public:
    explicit CustomDataModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "CustomDataModule"; }
};
