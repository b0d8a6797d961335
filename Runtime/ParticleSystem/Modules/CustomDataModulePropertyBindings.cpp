/*
 * Hands the base class the string that CustomDataModule::GetTypeString returns.
 */
#include "Runtime/ParticleSystem/Modules/CustomDataModulePropertyBindings.h"

CustomDataModulePropertyBindings::CustomDataModulePropertyBindings() : ParticleModulePropertyBindings("CustomDataModule")
{
}
