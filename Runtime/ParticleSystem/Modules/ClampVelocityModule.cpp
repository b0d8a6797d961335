#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"

ClampVelocityModule::ClampVelocityModule(MemLabelId label) : x(label), y(label), z(label), magnitude(label), drag(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    magnitude.Reset(kMinMaxCurveScalar, 1.0f);
    drag.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void ClampVelocityModule::ResetToDefaults()
{
    enabled = false;
    drag.Reset(kMinMaxCurveScalar, 0.0f);
}
