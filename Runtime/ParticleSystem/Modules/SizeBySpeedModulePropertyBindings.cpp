/*
 * Passes the module's name to the base class and adds nothing.
 */
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModulePropertyBindings.h"

SizeBySpeedModulePropertyBindings::SizeBySpeedModulePropertyBindings() : ParticleModulePropertyBindings("SizeBySpeedModule")
{
}
