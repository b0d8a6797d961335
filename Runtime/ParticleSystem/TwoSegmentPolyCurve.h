#pragma once
#include "Runtime/Math/AnimationCurve.h"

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

    // Turn the coefficients into those of the first or the second integral of each segment.
    void Integrate();
    void DoubleIntegrate();
    // Values of the integral from 0 on the integrated and on the doubly integrated form.
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};
