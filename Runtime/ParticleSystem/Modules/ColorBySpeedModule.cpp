#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"

ColorBySpeedModule::ColorBySpeedModule(MemLabelId label) : gradient(label)
{
    gradient.Reset(kMinMaxGradientColor);
    ResetToDefaults();
}

void ColorBySpeedModule::ResetToDefaults()
{
    enabled = false;
    gradient.Reset(kMinMaxGradientGradient);
    range = Vector2f(0.0f, 1.0f);
}
