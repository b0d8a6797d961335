/*
 * Builds the shared bindings base under the module name "SizeModule".
 */
#include "Runtime/ParticleSystem/Modules/SizeModulePropertyBindings.h"

SizeModulePropertyBindings::SizeModulePropertyBindings() : ParticleModulePropertyBindings("SizeModule")
{
}
