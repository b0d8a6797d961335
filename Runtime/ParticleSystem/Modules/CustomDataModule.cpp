#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"

CustomDataModule::CustomDataModule(MemLabelId)
{
    ResetToDefaults();
}

void CustomDataModule::ResetToDefaults()
{
    enabled = false;
}
