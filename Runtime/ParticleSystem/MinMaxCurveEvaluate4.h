#pragma once
// The four-wide curve variants; only the module loops' .cpp files include this.
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

template <MinMaxCurveForm kForm>
inline Lane4f MinMaxCurve::EvaluateWithRandom4(Lane4f times, Lane4f random) const
{
    if (kForm == kFormConstant)
        return Lane4Splat(scalar);
    if (kForm == kFormTwoConstants)
        return Lane4Splat(minScalar) + random * Lane4Splat(scalar - minScalar);
    if (kForm == kFormOptimizedCurve)
        return m_MaxBlock->polyCurve.Evaluate4(times);
    if (kForm == kFormOptimizedTwoCurves)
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
    const bool draws = kForm == kFormTwoConstants || kForm == kFormOptimizedTwoCurves ||
                       (kForm == kFormCurve && minMaxState == kMinMaxCurveTwoCurves);
    return EvaluateWithRandom4<kForm>(times, draws ? RandomFromSeed4(seeds, offset) : Lane4Splat(0.0f));
}

// A curve's four-wide evaluation with its constants and cubics read once: a loop storing through
// float pointers would otherwise reload them for every group, not knowing the stores miss them.
// The same bits as Evaluate4<kForm>.
template <MinMaxCurveForm kForm> class MinMaxCurveLanes
{
public:
    explicit MinMaxCurveLanes(const MinMaxCurve& curve)
        : m_Curve(curve), m_Low(Lane4Splat(curve.GetMinScalar())),
          m_Span(Lane4Splat(curve.GetScalar() - curve.GetMinScalar())), m_Scalar(Lane4Splat(curve.GetScalar())),
          m_Max(PolyOrEmpty(curve.GetMaxPolyCurve())), m_Min(PolyOrEmpty(curve.GetMinPolyCurve()))
    {
    }

    Lane4f Evaluate4(Lane4f times, Lane4u seeds, uint32_t offset) const
    {
        if (kForm == kFormConstant)
            return m_Scalar;
        if (kForm == kFormTwoConstants)
            return m_Low + RandomFromSeed4(seeds, offset) * m_Span;
        if (kForm == kFormOptimizedCurve)
            return m_Max.Evaluate4(times);
        if (kForm == kFormOptimizedTwoCurves)
        {
            const Lane4f low = m_Min.Evaluate4(times);
            const Lane4f high = m_Max.Evaluate4(times);
            return low + RandomFromSeed4(seeds, offset) * (high - low);
        }
        return m_Curve.Evaluate4<kForm>(times, seeds, offset);
    }

private:
    static PolynomialCurve PolyOrEmpty(const PolynomialCurve* curve)
    {
        const bool used = kForm == kFormOptimizedCurve || kForm == kFormOptimizedTwoCurves;
        return used && curve != nullptr ? *curve : PolynomialCurve{};
    }

    const MinMaxCurve& m_Curve;
    Lane4f m_Low, m_Span, m_Scalar;
    PolynomialCurve::Lanes m_Max, m_Min;
};
