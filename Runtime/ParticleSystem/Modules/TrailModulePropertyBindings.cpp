/*
 * Builds the shared bindings base under the module name "TrailModule".
 */
#include "Runtime/ParticleSystem/Modules/TrailModulePropertyBindings.h"

TrailModulePropertyBindings::TrailModulePropertyBindings() : ParticleModulePropertyBindings("TrailModule")
{
}
