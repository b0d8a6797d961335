#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of force over lifetime.
class ForceModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ForceModulePropertyBindings();
};
