#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of velocity over lifetime.
class VelocityModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    VelocityModulePropertyBindings();
};
