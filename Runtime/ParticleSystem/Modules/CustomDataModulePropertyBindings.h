#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of custom data.
class CustomDataModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    CustomDataModulePropertyBindings();
};
