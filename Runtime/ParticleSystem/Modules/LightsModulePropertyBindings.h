#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of particle lights.
class LightsModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    LightsModulePropertyBindings();
};
