/*
 * Selects the rows of the shared property list that are named VelocityModule.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModulePropertyBindings.h"

VelocityModulePropertyBindings::VelocityModulePropertyBindings() : ParticleModulePropertyBindings("VelocityModule")
{
}
