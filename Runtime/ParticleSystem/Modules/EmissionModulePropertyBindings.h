#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of emission.
class EmissionModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    EmissionModulePropertyBindings();
};
