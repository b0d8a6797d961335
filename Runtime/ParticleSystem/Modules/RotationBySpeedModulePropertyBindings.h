#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of rotation by speed.
class RotationBySpeedModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    RotationBySpeedModulePropertyBindings();
};
