#pragma once
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"

// The animatable settings of the trigger.
class TriggerModulePropertyBindings : public ParticleModulePropertyBindings
{
public:
    TriggerModulePropertyBindings();
};
