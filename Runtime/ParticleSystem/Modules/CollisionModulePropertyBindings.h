#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of collision.
class CollisionModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    CollisionModulePropertyBindings();
};
