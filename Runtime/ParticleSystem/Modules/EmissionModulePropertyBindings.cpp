/*
 * Builds the emission bindings by handing the base class the name "EmissionModule".
 */
#include "Runtime/ParticleSystem/Modules/EmissionModulePropertyBindings.h"

EmissionModulePropertyBindings::EmissionModulePropertyBindings() : ParticleModulePropertyBindings("EmissionModule")
{
}
