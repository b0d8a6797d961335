#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of trails.
class TrailModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    TrailModulePropertyBindings();
};
