/*
 * Hands the base class the string that ColorModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/ColorModulePropertyBindings.h"

ColorModulePropertyBindings::ColorModulePropertyBindings() : ParticleModulePropertyBindings("ColorModule")
{
}
