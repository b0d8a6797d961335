#include "Runtime/ParticleSystem/Modules/RotationModulePropertyBindings.h"

RotationModulePropertyBindings::RotationModulePropertyBindings() : ParticleModulePropertyBindings("RotationModule")
{
}
