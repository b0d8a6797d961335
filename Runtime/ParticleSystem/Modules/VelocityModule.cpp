#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

VelocityModule::VelocityModule(MemLabelId label)
    : x(label), y(label), z(label), orbitalX(label), orbitalY(label), orbitalZ(label), orbitalOffsetX(label),
      orbitalOffsetY(label), orbitalOffsetZ(label), radial(label), speedModifier(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalX.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalY.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalZ.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetX.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetY.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetZ.Reset(kMinMaxCurveScalar, 1.0f);
    radial.Reset(kMinMaxCurveScalar, 1.0f);
    speedModifier.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void VelocityModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    z.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalX.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalY.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalZ.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetX.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetY.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetZ.Reset(kMinMaxCurveScalar, 0.0f);
    radial.Reset(kMinMaxCurveScalar, 0.0f);
    speedModifier.Reset(kMinMaxCurveScalar, 1.0f);
}
