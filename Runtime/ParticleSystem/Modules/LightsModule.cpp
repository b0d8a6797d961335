#include "Runtime/ParticleSystem/Modules/LightsModule.h"

LightsModule::LightsModule(MemLabelId label) : rangeCurve(label), intensityCurve(label)
{
    rangeCurve.Reset(kMinMaxCurveScalar, 1.0f);
    intensityCurve.Reset(kMinMaxCurveScalar, 1.0f);
    random = Rand::FromSeed(0);
    light = 0;
    ResetToDefaults();
}

void LightsModule::ResetToDefaults()
{
    enabled = false;
    rangeCurve.Reset(kMinMaxCurveScalar, 1.0f);
    intensityCurve.Reset(kMinMaxCurveScalar, 1.0f);
    maxLights = 20;
}
