#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"

RotationBySpeedModule::RotationBySpeedModule(MemLabelId label) : x(label), y(label), curve(label)
{
    ResetToDefaults();
}

void RotationBySpeedModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    curve.Reset(kMinMaxCurveScalar, 0.0f);
    range = Vector2f(0.0f, 1.0f);
    separateAxes = false;
}
