/*
 * Passes the base class the name that ForceModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/ForceModulePropertyBindings.h"

ForceModulePropertyBindings::ForceModulePropertyBindings() : ParticleModulePropertyBindings("ForceModule")
{
}
