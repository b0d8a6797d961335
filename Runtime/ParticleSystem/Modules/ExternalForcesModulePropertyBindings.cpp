/*
 * Builds the external-forces bindings by handing the base class the name "ExternalForcesModule".
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModulePropertyBindings.h"

ExternalForcesModulePropertyBindings::ExternalForcesModulePropertyBindings() : ParticleModulePropertyBindings("ExternalForcesModule")
{
}
