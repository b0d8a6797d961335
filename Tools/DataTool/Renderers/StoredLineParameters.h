#pragma once
#include <cstdint>
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/GradientTransfer.h"

// What old line data keeps of the parameters: the widths at the ends of the curve and packed colours.
inline float StoredStartWidth(const LineParameters& parameters)
{
    const AnimationCurve& curve = parameters.widthCurve;
    return curve.GetKeyCount() != 0 ? curve.GetKeys()[0].value * parameters.widthMultiplier : 0.0f;
}

inline float StoredEndWidth(const LineParameters& parameters)
{
    const AnimationCurve& curve = parameters.widthCurve;
    const int keys = curve.GetKeyCount();
    return keys != 0 ? curve.GetKeys()[keys - 1].value * parameters.widthMultiplier : 0.0f;
}

inline gradient_transfer::PackedKey StoredColorAt(const LineParameters& parameters, float time)
{
    return gradient_transfer::PackedKey{ColorRGBA32(parameters.colorGradient.Evaluate(time)).GetUInt32()};
}
