#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of inherited velocity.
class InheritVelocityModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    InheritVelocityModulePropertyBindings();
};
