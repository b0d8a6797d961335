#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

EmissionModule::EmissionModule(MemLabelId label) : m_Data(label)
{
    ResetToDefaults();
}

void EmissionModule::ResetToDefaults()
{
    enabled = true;
    m_Data.ResetToDefaults();
}
