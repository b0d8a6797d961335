#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Graphics/Format/RGB9E5.h"
#include "Runtime/Math/HalfConversion.h"

// The shared-exponent layout of RGB9E5.h, in the channel form the pixel codecs use.
inline uint32_t EncodeRGB9E5(float r, float g, float b)
{
    uint32_t word;
    EncodeRGB9E5(ColorRGBAf(r, g, b), word);
    return word;
}

inline void DecodeRGB9E5(uint32_t packed, float& r, float& g, float& b)
{
    ColorRGBAf colour;
    DecodeRGB9E5(packed, colour);
    r = colour.r;
    g = colour.g;
    b = colour.b;
}
