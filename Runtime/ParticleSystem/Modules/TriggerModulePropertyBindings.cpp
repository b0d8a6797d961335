/*
 * Hands the type name "TriggerModule" to the base constructor for bindings.
 */
#include "Runtime/ParticleSystem/Modules/TriggerModulePropertyBindings.h"

TriggerModulePropertyBindings::TriggerModulePropertyBindings() : ParticleModulePropertyBindings("TriggerModule")
{
}
