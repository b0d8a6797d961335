#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

// Texture-sheet animation.
class UVModule : public ParticleSystemModule
{
public:
    explicit UVModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "UVModule"; }

    MinMaxCurve frameOverTime;
    MinMaxCurve startFrame;
    float fps;
    dynamic_array<int32_t> sprites;
    dynamic_array<int32_t> spriteFrames;
};
