#include "Runtime/ParticleSystem/Modules/ColorModule.h"

ColorModule::ColorModule(MemLabelId label) : gradient(label)
{
    gradient.Reset(kMinMaxGradientColor);
    ResetToDefaults();
}

void ColorModule::ResetToDefaults()
{
    enabled = false;
    gradient.Reset(kMinMaxGradientGradient);
}
