#include "Runtime/ParticleSystem/Modules/SizeModule.h"

SizeModule::SizeModule(MemLabelId label) : curve(label), y(label), z(label)
{
    ResetToDefaults();
}

void SizeModule::ResetToDefaults()
{
    enabled = false;
    curve.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    separateAxes = false;
}
