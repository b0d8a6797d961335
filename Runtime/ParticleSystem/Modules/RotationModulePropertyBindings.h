#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of rotation over lifetime.
class RotationModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    RotationModulePropertyBindings();
};
