#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of colour by speed.
class ColorBySpeedModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ColorBySpeedModulePropertyBindings();
};
