/*
 * Builds the emission settings on one memory label and resets them to a rate of 10 over time, none
 * over distance and no bursts.
 */
#include "Runtime/ParticleSystem/ParticleSystemEmissionData.h"

ParticleSystemEmissionData::ParticleSystemEmissionData(MemLabelId label)
    : rateOverTime(label), rateOverDistance(label),
      m_BurstCount(0), m_Bursts{ParticleSystemEmissionBurst(label), ParticleSystemEmissionBurst(label),
                                ParticleSystemEmissionBurst(label), ParticleSystemEmissionBurst(label),
                                ParticleSystemEmissionBurst(label), ParticleSystemEmissionBurst(label),
                                ParticleSystemEmissionBurst(label), ParticleSystemEmissionBurst(label)}
{
    rateOverTime.Reset(kMinMaxCurveScalar, 1.0f);
    rateOverDistance.Reset(kMinMaxCurveScalar, 1.0f);
}

void ParticleSystemEmissionData::ResetToDefaults()
{
    rateOverTime.Reset(kMinMaxCurveScalar, 10.0f);
    rateOverDistance.Reset(kMinMaxCurveScalar, 0.0f);
    m_BurstCount = 0;
    // Resets the slots beyond m_BurstCount too, so that raising the count later brings in default
    // bursts and not old values.
    for (ParticleSystemEmissionBurst& burst : m_Bursts)
        burst.ResetToDefaults();
}
