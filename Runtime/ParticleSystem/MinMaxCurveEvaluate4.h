#pragma once
// The four-wide curve variants; only the module loops' .cpp files include this.
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

template <MinMaxCurveForm kForm>
inline Lane4f MinMaxCurve::Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const
{
    if (kForm == kMinMaxFormScalar)
        return Lane4Splat(scalar);
    if (kForm == kMinMaxFormTwoScalars)
        return Lane4Splat(minScalar) + RandomFromSeed4(seeds, offset) * Lane4Splat(scalar - minScalar);
    if (kForm == kMinMaxFormPolyCurve)
        return m_MaxBlock->polyCurve.Evaluate4(times);
    if (kForm == kMinMaxFormTwoPolyCurves)
    {
        const Lane4f low = m_MinBlock->polyCurve.Evaluate4(times);
        const Lane4f high = m_MaxBlock->polyCurve.Evaluate4(times);
        return low + RandomFromSeed4(seeds, offset) * (high - low);
    }
    // The keyframe form only draws when it picks between two curves.
    const Lane4f random = minMaxState == kMinMaxCurveTwoCurves ? RandomFromSeed4(seeds, offset) : Lane4Splat(0.0f);
    return EvaluateGeneral4(times, random);
}
