#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Colour over each particle's lifetime.
class ColorModule : public ParticleSystemModule
{
public:
    explicit ColorModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ColorModule"; }

    MinMaxGradient gradient;
};
