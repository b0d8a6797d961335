#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of size over lifetime.
class SizeModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    SizeModulePropertyBindings();
};
