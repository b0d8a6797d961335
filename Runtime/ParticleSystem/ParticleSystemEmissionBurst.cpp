/*
 * Sets a burst slot to one of three states: one particle as constructed, thirty after a reset, or
 * blank.
 */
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

void ParticleSystemEmissionBurst::MakeBlank()
{
    // A fresh curve releases the blocks of the old one.
    countCurve = MinMaxCurve(countCurve.GetMemoryLabel());
    countCurve.Reset(kMinMaxCurveScalar, 1.0f);
    time = 0.0f;
    // Zero cycles would mean repeating without end, so the zero probability below is what keeps a
    // blank slot silent.
    cycleCount = 0;
    repeatInterval = 0.0f;
    probability = 0.0f;
}
