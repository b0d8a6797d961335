#pragma once
#include "Runtime/Math/AnimationCurve.h"

// A (min, max) pair of values.
struct ValueRange
{
    float min;
    float max;

    void Encapsulate(float value)
    {
        if (value < min)
            min = value;
        if (value > max)
            max = value;
    }
};

// Real roots of a x^3 + b x^2 + c x + d, the count (0 to 3) returned; falls back to the quadratic
// and linear forms when the leading coefficients vanish.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

// Widens range by the first key's value and by every value the curve takes between its keys.
void FindCurveValueRange(const AnimationCurve& curve, ValueRange& range);
