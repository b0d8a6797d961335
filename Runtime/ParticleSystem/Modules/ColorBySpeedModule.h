#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// Colour by each particle's speed.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    explicit ColorBySpeedModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ColorBySpeedModule"; }

    MinMaxGradient gradient;
    Vector2f range;
};
