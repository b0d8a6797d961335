#pragma once
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Lanes4.h"

// A curve of at most three keys over 0..1 as two cubics, so that update loops evaluate it without
// a key search. Coefficients are stored highest power first: a3, a2, a1, a0.
struct TwoSegmentPolyCurve
{
    float segments[2][4];
    float splitTime;
    // First integral of segment 0 at the split; filled only by DoubleIntegrate.
    float integralAtSplit;

    // False, leaving the form as it was, when the curve has more than three keys, weighted keys or
    // does not span 0..1.
    bool Build(const AnimationCurve& curve, float multiplier);

    float Evaluate(float t) const
    {
        const float* c = segments[0];
        if (t > splitTime)
        {
            c = segments[1];
            t -= splitTime;
        }
        return c[3] + t * (c[2] + t * (c[1] + t * c[0]));
    }

    // Evaluate for four times, lane by lane the same arithmetic.
    Lane4f Evaluate4(Lane4f t) const
    {
        const Lane4i late = t > Lane4Splat(splitTime);
        const Lane4f x = Lane4Select(late, t - Lane4Splat(splitTime), t);
        const Lane4f a = Lane4Select(late, Lane4Splat(segments[1][0]), Lane4Splat(segments[0][0]));
        const Lane4f b = Lane4Select(late, Lane4Splat(segments[1][1]), Lane4Splat(segments[0][1]));
        const Lane4f c = Lane4Select(late, Lane4Splat(segments[1][2]), Lane4Splat(segments[0][2]));
        const Lane4f d = Lane4Select(late, Lane4Splat(segments[1][3]), Lane4Splat(segments[0][3]));
        return d + x * (c + x * (b + x * a));
    }

    // Turn the coefficients into those of the first or the second integral of each segment.
    void Integrate();
    void DoubleIntegrate();
    // Values of the integral from 0 on the integrated and on the doubly integrated form.
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};
