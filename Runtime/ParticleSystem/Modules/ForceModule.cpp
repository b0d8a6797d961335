#include "Runtime/ParticleSystem/Modules/ForceModule.h"

ForceModule::ForceModule(MemLabelId label) : x(label), y(label), z(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    SeedRand4Alike(random, 0);
    ResetToDefaults();
}

void ForceModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    z.Reset(kMinMaxCurveScalar, 0.0f);
}
