#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the external forces.
class ExternalForcesModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    ExternalForcesModulePropertyBindings();
};
