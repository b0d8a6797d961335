#include "Runtime/ParticleSystem/Modules/TriggerModule.h"

TriggerModule::TriggerModule(MemLabelId)
{
    for (int32_t& shape : collisionShapes)
        shape = 0;
    ResetToDefaults();
}

void TriggerModule::ResetToDefaults()
{
    enabled = false;
    inside = 1;
    outside = 0;
    enter = 0;
    exit = 0;
    radiusScale = 1.0f;
}
