#pragma once
#include <cstdint>
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/GradientTransfer.h"

// What old line data keeps of the gradient: packed colours.
inline gradient_transfer::PackedKey StoredColorAt(const LineParameters& parameters, float time)
{
    return gradient_transfer::PackedKey{ColorRGBA32(parameters.colorGradient.Evaluate(time)).GetUInt32()};
}
