#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

// Force over each particle's lifetime.
class ForceModule : public ParticleSystemModule
{
public:
    explicit ForceModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ForceModule"; }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    Rand4 random;
};
