/*
 * Passes the fixed name "UVModule" to the shared bindings base.
 */
#include "Runtime/ParticleSystem/Modules/UVModulePropertyBindings.h"

UVModulePropertyBindings::UVModulePropertyBindings() : ParticleModulePropertyBindings("UVModule")
{
}
