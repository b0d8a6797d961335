#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"

// Bytes r, g, b, a in memory order: as a little-endian word r is bits 0-7 and a bits 24-31.
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded half up; NaN gives 0.
    explicit ColorRGBA32(const ColorRGBAf& c) : r(FromFloat(c.r)), g(FromFloat(c.g)), b(FromFloat(c.b)), a(FromFloat(c.a)) {}

    static uint8_t FromFloat(float v)
    {
        const float clamped = v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    }

    ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    uint32_t GetUInt32() const
    {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
               (static_cast<uint32_t>(a) << 24);
    }

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};

static_assert(sizeof(ColorRGBA32) == 4, "packed colours are one 32-bit word");

// The out-parameter form the canvas and text paths use when they fill vertex colours in place.
inline void ConvertColorRGBAfToColorRGBA(ColorRGBA32& out, const ColorRGBAf& in)
{
    out.r = ColorRGBA32::FromFloat(in.r);
    out.g = ColorRGBA32::FromFloat(in.g);
    out.b = ColorRGBA32::FromFloat(in.b);
    out.a = ColorRGBA32::FromFloat(in.a);
}
