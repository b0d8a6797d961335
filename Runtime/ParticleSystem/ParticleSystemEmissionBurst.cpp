#include "Runtime/ParticleSystem/ParticleSystemEmissionBurst.h"

ParticleSystemEmissionBurst::ParticleSystemEmissionBurst(MemLabelId label)
    : time(0.0f), countCurve(label), cycleCount(1), repeatInterval(0.01f), probability(1.0f)
{
    countCurve.Reset(kMinMaxCurveScalar, 1.0f);
}

void ParticleSystemEmissionBurst::ResetToDefaults()
{
    countCurve.Reset(kMinMaxCurveScalar, 30.0f);
    time = 0.0f;
    cycleCount = 1;
    repeatInterval = 0.01f;
    probability = 1.0f;
}
