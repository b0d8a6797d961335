#include "Runtime/Graphics/Format/RGB9E5.h"
#include <cstring>

namespace
{
constexpr float kMaxRGB9E5 = 65408.0f; // 511 x 2^7

float ClampChannel(float value)
{
    // Written so that NaN fails the test and becomes 0.
    return value > 0.0f ? (value < kMaxRGB9E5 ? value : kMaxRGB9E5) : 0.0f;
}

// The unbiased exponent field of the float's bits: 0 and denormals give -127.
int32_t ExponentField(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return static_cast<int32_t>((bits >> 23) & 0xFF) - 127;
}

// 2^exponent for exponents of normal floats, exactly, without a library call.
float PowerOfTwo(int32_t exponent)
{
    const uint32_t bits = static_cast<uint32_t>(exponent + 127) << 23;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Channels are never negative here, so truncation is the floor.
uint32_t Mantissa(float channel, float scale)
{
    return static_cast<uint32_t>(channel / scale + 0.5f);
}
} // namespace

void EncodeRGB9E5(const ColorRGBAf& colour, uint32_t& out)
{
    const float r = ClampChannel(colour.r);
    const float g = ClampChannel(colour.g);
    const float b = ClampChannel(colour.b);
    const float largest = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int32_t exponent = ExponentField(largest);
    if (exponent < -16)
        exponent = -16;
    // exponent - 8 lies in [-24, 8]: a normal float.
    float scale = PowerOfTwo(exponent - 8);
    // A largest channel that rounds up to 512 would overflow its 9 bits: take the next exponent.
    const uint32_t rounded = static_cast<uint32_t>(static_cast<double>(largest / scale) + 0.5);
    if (rounded == 512)
    {
        scale *= 2.0f;
        ++exponent;
    }
    out = Mantissa(r, scale) | Mantissa(g, scale) << 9 | Mantissa(b, scale) << 18 |
          static_cast<uint32_t>(exponent + 16) << 27;
}

void DecodeRGB9E5(uint32_t word, ColorRGBAf& out)
{
    // 2^(E - 24) as the float with that exponent field: exact for every E.
    const uint32_t scaleBits = ((word >> 27) + 103u) << 23;
    float scale;
    std::memcpy(&scale, &scaleBits, sizeof(scale));
    out.r = static_cast<float>(word & 0x1FF) * scale;
    out.g = static_cast<float>((word >> 9) & 0x1FF) * scale;
    out.b = static_cast<float>((word >> 18) & 0x1FF) * scale;
    out.a = 1.0f;
}
