#include "Runtime/ParticleSystem/Modules/NoiseModule.h"

NoiseModule::NoiseModule(MemLabelId)
{
    ResetToDefaults();
}

void NoiseModule::ResetToDefaults()
{
    enabled = false;
}
