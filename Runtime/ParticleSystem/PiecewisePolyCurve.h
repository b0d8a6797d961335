#pragma once
#include <cstdint>
#include "Runtime/Math/AnimationCurve.h"

// Up to eight cubic pieces of a curve with the start values of its first and second integral, the
// form that velocity integration evaluates. Coefficients are stored highest power first.
struct PiecewisePolyCurve
{
    static constexpr int kMaxSegments = 8;

    float segments[kMaxSegments][4];
    float integralStarts[kMaxSegments];
    float doubleIntegralStarts[kMaxSegments];
    float endTimes[kMaxSegments];
    int32_t segmentCount;

    // False, leaving the form as it was, for a curve that needs more than eight pieces.
    bool Build(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();
    // Four times at once; 1 for every time when no piece ends at or after any of them.
    void EvaluateIntegrated4(const float times[4], float out[4]) const;
    void EvaluateDoubleIntegrated4(const float times[4], float out[4]) const;

    // Start of piece k in curve time.
    float SegmentStart(int k) const { return k == 0 ? 0.0f : endTimes[k - 1]; }

private:
    void ComputeIntegralStarts();
};

// Whether the curve fits the piecewise form: 0 when it does, 1 or 2 when a looping wrap would need
// a piece before the first or after the last key, 3 when it needs more than eight pieces.
int CountPolySegments(const AnimationCurve& curve);
