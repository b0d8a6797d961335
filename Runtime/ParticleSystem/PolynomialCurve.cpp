/*
 * Fits a short curve into two cubics that meet at the middle key and integrates them in closed
 * form. Build comes first, then one call of Integrate or DoubleIntegrate, which rewrite the
 * coefficients in place, then the evaluation that matches. The second cubic runs on time since the
 * split, so its share is added to what the first reaches there.
 */
#include "Runtime/ParticleSystem/PolynomialCurve.h"
#include <algorithm>
#include <cmath>

namespace
{
const float kEndTolerance = 1e-4f;

void Scale(float* c, float s3, float s2, float s1, float s0)
{
    c[0] *= s3;
    c[1] *= s2;
    c[2] *= s1;
    c[3] *= s0;
}

// x times the integrated polynomial: the integral from the segment's start.
float Integral(const float* c, float x)
{
    return x * (c[3] + x * (c[2] + x * (c[1] + x * c[0])));
}

float DoubleIntegral(const float* c, float x)
{
    return x * x * (c[3] + x * (c[2] + x * (c[1] + x * c[0])));
}
} // namespace

bool PolynomialCurve::Build(const AnimationCurve& curve, float multiplier)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount > 3 || curve.HasWeightedKeys())
        return false;
    if (keyCount >= 2)
    {
        const dynamic_array<Keyframe>& keys = curve.GetKeys();
        if (std::fabs(keys[0].time) > kEndTolerance || std::fabs(keys[keyCount - 1].time - 1.0f) > kEndTolerance)
            return false;
    }
    std::fill(&segments[0][0], &segments[0][0] + 8, 0.0f);
    splitTime = 1.0f;
    if (keyCount == 0)
        return true;
    if (keyCount == 1)
    {
        const float value = curve.GetKeys()[0].value * multiplier;
        segments[0][3] = value;
        segments[1][3] = value;
        return true;
    }
    float starts[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        if (i + 1 < keyCount)
        {
            AnimationCurve::Cache cache;
            curve.CalculateCacheData(cache, i, i + 1, 0.0f);
            for (int k = 0; k < 4; ++k)
                segments[i][k] = cache.coeff[k];
            starts[i] = curve.GetKeys()[i].time;
        }
        else
        {
            // Reached with two keys only, for the second segment. The split lands at 1, so times
            // within 0..1 stay on the first.
            std::copy(segments[i - 1], segments[i - 1] + 4, segments[i]);
            starts[i] = 1.0f;
        }
    }
    splitTime = starts[1];
    for (float& c : segments[0])
        c *= multiplier;
    for (float& c : segments[1])
        c *= multiplier;
    return true;
}

void PolynomialCurve::Integrate()
{
    for (float* c : segments)
        Scale(c, 0.25f, 1.0f / 3.0f, 0.5f, 1.0f);
}

void PolynomialCurve::DoubleIntegrate()
{
    const float* c = segments[0];
    const float s = splitTime;
    // Taken before the scaling below overwrites the plain coefficients.
    integralAtSplit = s * (c[3] + s * (c[2] * 0.5f + s * (c[1] / 3.0f + s * c[0] * 0.25f)));
    for (float* segment : segments)
        Scale(segment, 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 0.5f);
}

float PolynomialCurve::EvaluateIntegrated(float t) const
{
    if (t <= splitTime)
        return Integral(segments[0], t);
    return Integral(segments[0], splitTime) + Integral(segments[1], t - splitTime);
}

float PolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    // Up to the split this is 0 and the last two terms vanish. For a constant 2 split at 0.5, t =
    // 1 gives 0.25 + 0.5 * 1 + 0.25 = 1, which is t squared.
    const float after = std::max(t - splitTime, 0.0f);
    return DoubleIntegral(segments[0], std::min(t, splitTime)) + after * integralAtSplit +
           DoubleIntegral(segments[1], after);
}
