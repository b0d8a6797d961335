#pragma once
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Lanes4.h"

// A curve of at most three keys over 0..1 as two cubics, so that update loops evaluate it without
// a key search. Coefficients are stored highest power first: a3, a2, a1, a0.
struct PolynomialCurve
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

    // The coefficients in four lanes each. Both cubics and one select cost less than selecting the
    // four coefficients.
    struct Lanes
    {
        explicit Lanes(const PolynomialCurve& curve)
        {
            split = Lane4Splat(curve.splitTime);
            for (int k = 0; k < 4; ++k)
            {
                early[k] = Lane4Splat(curve.segments[0][k]);
                late[k] = Lane4Splat(curve.segments[1][k]);
            }
        }
        Lane4f Evaluate4(Lane4f t) const
        {
            const Lane4f x = t - split;
            const Lane4f a = early[3] + t * (early[2] + t * (early[1] + t * early[0]));
            const Lane4f b = late[3] + x * (late[2] + x * (late[1] + x * late[0]));
            return Lane4Select(t > split, b, a);
        }
        Lane4f split;
        Lane4f early[4];
        Lane4f late[4];
    };

    // Evaluate for four times, lane by lane the same arithmetic.
    Lane4f Evaluate4(Lane4f t) const { return Lanes(*this).Evaluate4(t); }

    // Turn the coefficients into those of the first or the second integral of each segment.
    void Integrate();
    void DoubleIntegrate();
    // Values of the integral from 0 on the integrated and on the doubly integrated form.
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};
