#include "Runtime/ParticleSystem/Modules/TrailModule.h"

TrailModule::TrailModule(MemLabelId label)
    : lifetime(label), colorOverLifetime(label), widthOverTrail(label), colorOverTrail(label)
{
    lifetime.Reset(kMinMaxCurveScalar, 1.0f);
    widthOverTrail.Reset(kMinMaxCurveScalar, 1.0f);
    colorOverLifetime.Reset(kMinMaxGradientColor);
    colorOverTrail.Reset(kMinMaxGradientColor);
    ResetToDefaults();
}

void TrailModule::ResetToDefaults()
{
    enabled = false;
    mode = 0;
    ratio = 1.0f;
    lifetime.Reset(kMinMaxCurveScalar, 1.0f);
    minVertexDistance = 0.2f;
    colorOverLifetime.Reset(kMinMaxGradientColor);
    widthOverTrail.Reset(kMinMaxCurveScalar, 1.0f);
    colorOverTrail.Reset(kMinMaxGradientColor);
}
