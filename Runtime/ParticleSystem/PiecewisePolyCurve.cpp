/*
 * Turns an animation curve into cubic pieces and evaluates its first or second integral from time
 * 0. Build comes first, then either Integrate or DoubleIntegrate, once, since both overwrite the
 * coefficients in place, then the evaluation that matches. Each piece is a polynomial in the time
 * since its own start, and the start arrays carry what the pieces before it have added up.
 */
#include "Runtime/ParticleSystem/PiecewisePolyCurve.h"
#include <algorithm>

namespace
{
// Time 1 must fall inside the last piece whatever the rounding of the key times.
const float kLastEndTime = 1.01f;

bool Loops(int32_t wrapMode)
{
    return wrapMode == kInternalWrapModeRepeat || wrapMode == kInternalWrapModePingPong;
}

// Needs at least one key. Keys at 0.2, 0.5 and 0.8 give two spans plus a constant piece at each
// end, so 4.
int PieceCount(const AnimationCurve& curve)
{
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    int count = static_cast<int>(keys.size()) - 1;
    if (keys[0].time != 0.0f)
        ++count;
    if (keys.back().time != 1.0f)
        ++count;
    return count;
}

void SetConstant(float* c, float value)
{
    c[0] = c[1] = c[2] = 0.0f;
    c[3] = value;
}

template <class Evaluate>
void Evaluate4(const PiecewisePolyCurve& curve, const float times[4], float out[4], Evaluate evaluate)
{
    for (int i = 0; i < 4; ++i)
    {
        // A time exactly on a piece's end belongs to that piece, not to the next.
        int k = 0;
        while (k < curve.segmentCount && curve.endTimes[k] < times[i])
            ++k;
        if (k == curve.segmentCount)
        {
            std::fill(out, out + 4, 1.0f);
            return;
        }
        out[i] = evaluate(k, times[i] - curve.SegmentStart(k));
    }
}
} // namespace

int CountPolySegments(const AnimationCurve& curve)
{
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    if (keys.empty())
        return 0;
    // A wrap mode matters only on a side where the keys stop short of the 0..1 range, and the
    // front is tested first: 1 wins when both sides loop.
    int count = static_cast<int>(keys.size()) - 1;
    if (keys[0].time != 0.0f)
    {
        if (Loops(curve.GetPreInfinityInternal()))
            return 1;
        ++count;
    }
    if (keys.back().time != 1.0f)
    {
        if (Loops(curve.GetPostInfinityInternal()))
            return 2;
        ++count;
    }
    return count < 9 ? 0 : 3;
}

bool PiecewisePolyCurve::Build(const AnimationCurve& curve, float scale)
{
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    // Tested before the first write, so a refused curve leaves the old form intact. Fewer than two
    // keys always fit, as one constant piece.
    if (keys.size() >= 2 && PieceCount(curve) > kMaxSegments)
        return false;
    std::fill(&segments[0][0], &segments[0][0] + kMaxSegments * 4, 0.0f);
    std::fill(integralStarts, integralStarts + kMaxSegments, 0.0f);
    std::fill(doubleIntegralStarts, doubleIntegralStarts + kMaxSegments, 0.0f);
    std::fill(endTimes, endTimes + kMaxSegments, 0.0f);
    segmentCount = 1;
    endTimes[0] = kLastEndTime;
    if (keys.size() < 2)
    {
        // A curve without keys counts as the constant 1, so only the scale remains.
        segments[0][3] = keys.empty() ? scale : keys[0].value * scale;
        return true;
    }
    int k = 0;
    if (keys[0].time != 0.0f)
    {
        SetConstant(segments[k], keys[0].value);
        endTimes[k++] = keys[0].time;
    }
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, static_cast<int>(i), static_cast<int>(i) + 1, 0.0f);
        std::copy(cache.coeff, cache.coeff + 4, segments[k]);
        endTimes[k++] = keys[i + 1].time;
    }
    if (keys.back().time != 1.0f)
    {
        SetConstant(segments[k], keys.back().value);
        endTimes[k++] = 1.0f;
    }
    segmentCount = k;
    // Replaces the last end whichever branch wrote it, hence after all pieces are in place.
    endTimes[k - 1] = kLastEndTime;
    for (int s = 0; s < k; ++s)
        for (float& c : segments[s])
            c *= scale;
    return true;
}

void PiecewisePolyCurve::ComputeIntegralStarts()
{
    // Reads the plain coefficients, so it must run before they are rescaled. A constant 2 ending
    // at 0.5 makes the next start 1. The last piece's end is not used, so its widened end time
    // adds nothing.
    integralStarts[0] = 0.0f;
    for (int k = 0; k + 1 < segmentCount; ++k)
    {
        const float* c = segments[k];
        const float d = endTimes[k] - SegmentStart(k);
        integralStarts[k + 1] = integralStarts[k] + d * (c[3] + d * (c[2] * 0.5f + d * (c[1] / 3.0f + d * c[0] * 0.25f)));
    }
}

void PiecewisePolyCurve::Integrate()
{
    ComputeIntegralStarts();
    for (int k = 0; k < segmentCount; ++k)
    {
        float* c = segments[k];
        // The integral of a3*m^3 is a3/4*m^4, and so on down; a0 keeps its value. The missing
        // factor m is applied on evaluation.
        c[0] *= 0.25f;
        c[1] *= 1.0f / 3.0f;
        c[2] *= 0.5f;
    }
}

void PiecewisePolyCurve::DoubleIntegrate()
{
    ComputeIntegralStarts();
    for (int k = 0; k < segmentCount; ++k)
    {
        float* c = segments[k];
        // Integrating twice turns m^3 into m^5/20, m^2 into m^4/12, m into m^3/6 and 1 into m^2/2;
        // evaluation supplies the common m^2.
        c[0] *= 1.0f / 20.0f;
        c[1] *= 1.0f / 12.0f;
        c[2] *= 1.0f / 6.0f;
        c[3] *= 0.5f;
    }
    doubleIntegralStarts[0] = 0.0f;
    for (int k = 0; k + 1 < segmentCount; ++k)
    {
        // Uses the rescaled coefficients, so this loop must follow the one above. For a constant 2
        // ending at 0.5, c[3] is now 1 and the next start is 0.25.
        const float* c = segments[k];
        const float d = std::max(endTimes[k] - SegmentStart(k), 0.0f);
        doubleIntegralStarts[k + 1] =
            doubleIntegralStarts[k] + integralStarts[k] * d + d * d * (c[3] + d * (c[2] + d * (c[1] + d * c[0])));
    }
}

void PiecewisePolyCurve::EvaluateIntegrated4(const float times[4], float out[4]) const
{
    Evaluate4(*this, times, out, [this](int k, float m) {
        const float* c = segments[k];
        return integralStarts[k] + m * (c[3] + m * (c[2] + m * (c[1] + m * c[0])));
    });
}

void PiecewisePolyCurve::EvaluateDoubleIntegrated4(const float times[4], float out[4]) const
{
    Evaluate4(*this, times, out, [this](int k, float m) {
        const float* c = segments[k];
        return doubleIntegralStarts[k] + m * integralStarts[k] + m * m * (c[3] + m * (c[2] + m * (c[1] + m * c[0])));
    });
}
