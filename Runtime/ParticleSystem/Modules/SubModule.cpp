#include "Runtime/ParticleSystem/Modules/SubModule.h"

SubModule::SubModule(MemLabelId label) : subEmitters(label)
{
    ResetToDefaults();
}

void SubModule::ResetToDefaults()
{
    enabled = false;
    subEmitters.clear_dealloc();
}
