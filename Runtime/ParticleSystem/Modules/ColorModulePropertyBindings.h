#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of colour over lifetime.
class ColorModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ColorModulePropertyBindings();
};
