#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

// The systems that new, dying or colliding particles start.
class SubModule : public ParticleSystemModule
{
public:
    explicit SubModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "SubModule"; }

    dynamic_array<int32_t> subEmitters;
};
