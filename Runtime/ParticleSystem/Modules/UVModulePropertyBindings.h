#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the texture sheet.
class UVModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    UVModulePropertyBindings();
};
