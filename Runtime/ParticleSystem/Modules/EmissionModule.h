#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionData.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

// How many particles the system emits. Only enabled and the emission data; the counting comes later.
class EmissionModule : public ParticleSystemModule
{
public:
    explicit EmissionModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "EmissionModule"; }

    ParticleSystemEmissionData m_Data;
};
