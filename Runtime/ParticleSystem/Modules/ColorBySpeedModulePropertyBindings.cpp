/*
 * Hands the base class the string that ColorBySpeedModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModulePropertyBindings.h"

ColorBySpeedModulePropertyBindings::ColorBySpeedModulePropertyBindings() : ParticleModulePropertyBindings("ColorBySpeedModule")
{
}
