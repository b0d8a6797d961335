#include "Runtime/ParticleSystem/Modules/RotationBySpeedModulePropertyBindings.h"

RotationBySpeedModulePropertyBindings::RotationBySpeedModulePropertyBindings() : ParticleModulePropertyBindings("RotationBySpeedModule")
{
}
