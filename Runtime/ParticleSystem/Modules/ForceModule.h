#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

// Force over each particle's lifetime. Only enabled and the settings the core reads; the stages come later.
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
