#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"

ExternalForcesModule::ExternalForcesModule(MemLabelId label) : influenceList(label)
{
    ResetToDefaults();
}

void ExternalForcesModule::ResetToDefaults()
{
    enabled = false;
    multiplier = 1.0f;
    influenceFilter = 0;
    influenceMask = 0xFFFFFFFFu;
    influenceList.clear_dealloc();
}
