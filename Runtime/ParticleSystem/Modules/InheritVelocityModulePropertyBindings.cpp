/*
 * Passes the base class the name that InheritVelocityModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/InheritVelocityModulePropertyBindings.h"

InheritVelocityModulePropertyBindings::InheritVelocityModulePropertyBindings() : ParticleModulePropertyBindings("InheritVelocityModule")
{
}
