/*
 * Passes the base class the name that InitialModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/InitialModulePropertyBindings.h"

InitialModulePropertyBindings::InitialModulePropertyBindings() : ParticleModulePropertyBindings("InitialModule")
{
}
