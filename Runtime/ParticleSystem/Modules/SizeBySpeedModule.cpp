#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"

SizeBySpeedModule::SizeBySpeedModule(MemLabelId label) : curve(label), y(label), z(label)
{
    ResetToDefaults();
}

void SizeBySpeedModule::ResetToDefaults()
{
    enabled = false;
    curve.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    range = Vector2f(0.0f, 1.0f);
    separateAxes = false;
}
