#include "Runtime/ParticleSystem/Modules/RotationModule.h"

RotationModule::RotationModule(MemLabelId label) : x(label), y(label), curve(label)
{
    ResetToDefaults();
}

void RotationModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    curve.Reset(kMinMaxCurveScalar, 0.0f);
    separateAxes = false;
}
