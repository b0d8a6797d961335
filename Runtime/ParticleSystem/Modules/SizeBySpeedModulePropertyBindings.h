#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of size by speed.
class SizeBySpeedModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    SizeBySpeedModulePropertyBindings();
};
