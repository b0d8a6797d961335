/*
 * Passes its base class the same name that NoiseModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/NoiseModulePropertyBindings.h"

NoiseModulePropertyBindings::NoiseModulePropertyBindings() : ParticleModulePropertyBindings("NoiseModule")
{
}
