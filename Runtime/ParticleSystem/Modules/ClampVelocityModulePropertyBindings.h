#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the velocity limit.
class ClampVelocityModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ClampVelocityModulePropertyBindings();
};
