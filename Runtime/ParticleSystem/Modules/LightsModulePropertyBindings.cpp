/*
 * Hands the name "LightsModule" to the shared particle property bindings.
 */
#include "Runtime/ParticleSystem/Modules/LightsModulePropertyBindings.h"

LightsModulePropertyBindings::LightsModulePropertyBindings() : ParticleModulePropertyBindings("LightsModule")
{
}
