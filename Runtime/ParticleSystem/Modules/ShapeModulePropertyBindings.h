#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the emitter shape.
class ShapeModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ShapeModulePropertyBindings();
};
