#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/HalfConversion.h"

// The published shared-exponent layout (EXT_texture_shared_exponent): 9-bit mantissas of R, G and B at bits
// 0, 9 and 18, a 5-bit exponent at bit 27 with bias 15. Channels clamp to [0, 65408]; NaN counts as 0.
inline uint32_t EncodeRGB9E5(float r, float g, float b)
{
    const float kMaxValue = 65408.0f;
    auto clampChannel = [kMaxValue](float v) { return v > 0.0f ? (v < kMaxValue ? v : kMaxValue) : 0.0f; };
    const float rc = clampChannel(r), gc = clampChannel(g), bc = clampChannel(b);
    const float maxChannel = rc > gc ? (rc > bc ? rc : bc) : (gc > bc ? gc : bc);
    int exponent = -16;
    if (maxChannel > 0.0f)
    {
        int binary;
        std::frexp(maxChannel, &binary); // maxChannel = f * 2^binary, f in [0.5, 1)
        exponent = binary - 1 > -16 ? binary - 1 : -16;
    }
    double scale = std::ldexp(1.0, exponent - 8);
    if (std::floor(maxChannel / scale + 0.5) == 512.0)
    {
        scale *= 2.0;
        ++exponent;
    }
    const uint32_t rm = static_cast<uint32_t>(std::floor(rc / scale + 0.5));
    const uint32_t gm = static_cast<uint32_t>(std::floor(gc / scale + 0.5));
    const uint32_t bm = static_cast<uint32_t>(std::floor(bc / scale + 0.5));
    return rm | (gm << 9) | (bm << 18) | (static_cast<uint32_t>(exponent + 16) << 27);
}

inline void DecodeRGB9E5(uint32_t packed, float& r, float& g, float& b)
{
    const int exponent = static_cast<int>(packed >> 27) - 24;
    r = std::ldexp(static_cast<float>(packed & 0x1FF), exponent);
    g = std::ldexp(static_cast<float>((packed >> 9) & 0x1FF), exponent);
    b = std::ldexp(static_cast<float>((packed >> 18) & 0x1FF), exponent);
}
