#pragma once
// The four-wide curve variants; only the module loops' .cpp files include this.
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

template <MinMaxCurveForm kForm>
inline Lane4f MinMaxCurve::EvaluateWithRandom4(Lane4f times, Lane4f random) const
{
    if (kForm == kMinMaxFormScalar)
        return Lane4Splat(scalar);
    if (kForm == kMinMaxFormTwoScalars)
        return Lane4Splat(minScalar) + random * Lane4Splat(scalar - minScalar);
    if (kForm == kMinMaxFormPolyCurve)
        return m_MaxBlock->polyCurve.Evaluate4(times);
    if (kForm == kMinMaxFormTwoPolyCurves)
    {
        const Lane4f low = m_MinBlock->polyCurve.Evaluate4(times);
        const Lane4f high = m_MaxBlock->polyCurve.Evaluate4(times);
        return low + random * (high - low);
    }
    return EvaluateGeneral4(times, random);
}

template <MinMaxCurveForm kForm>
inline Lane4f MinMaxCurve::Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const
{
    // Only the forms that pick between two values draw.
    const bool draws = kForm == kMinMaxFormTwoScalars || kForm == kMinMaxFormTwoPolyCurves ||
                       (kForm == kMinMaxFormGeneral && minMaxState == kMinMaxCurveTwoCurves);
    return EvaluateWithRandom4<kForm>(times, draws ? RandomFromSeed4(seeds, offset) : Lane4Splat(0.0f));
}
