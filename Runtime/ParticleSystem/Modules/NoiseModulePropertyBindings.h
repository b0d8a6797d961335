#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of noise.
class NoiseModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    NoiseModulePropertyBindings();
};
