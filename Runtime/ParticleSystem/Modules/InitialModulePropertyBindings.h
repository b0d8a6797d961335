#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the main settings and the initial module.
class InitialModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    InitialModulePropertyBindings();
};
