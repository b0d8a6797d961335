/*
 * Computes block addresses, colours and blends for PVRTC decoding. The twiddle functions spread a
 * row and a column over alternate bits, so that their results can be OR-ed into one index. Colours
 * are widened to a common scale, blended between four blocks and then brought to 8 bits.
 */
#include "Runtime/Graphics/TextureDecompression/PVRTCBlockHelpers.h"

namespace
{
// How many of the powers of two 1, 2, 4, ... lie below the shorter side: the interleaved bit count.
uint32_t SquareBits(uint32_t rows, uint32_t columns)
{
    const uint32_t shorter = rows < columns ? rows : columns;
    uint32_t bits = 0;
    // A 64-bit counter lets the loop end for sides above 2^31, where a 32-bit one would shift to
    // 0. A side of 4 gives 2 bits, a side of 1 none.
    for (uint64_t power = 1; power < shorter; power <<= 1)
        ++bits;
    return bits;
}

// Moves bit i to position 2 * i + firstPosition, leaving gaps for the other coordinate: 3 becomes
// 5 from position 0.
uint32_t Spread(uint32_t value, uint32_t bits, uint32_t firstPosition)
{
    uint32_t result = 0;
    for (uint32_t i = 0; i < bits; ++i)
        result |= ((value >> i) & 1u) << (2 * i + firstPosition);
    return result;
}

int32_t Widen4(uint32_t x)
{
    return static_cast<int32_t>((x << 1) | (x >> 3));
}

int32_t Widen3(uint32_t x)
{
    return static_cast<int32_t>((x << 2) | (x >> 1));
}

// A 16-bit colour half; the low colour has lost bit 0 of blue to the modulation flag.
PVRTCColour UnpackColour(uint32_t half, bool low)
{
    PVRTCColour c;
    if ((half & 0x8000u) != 0)
    {
        c.r = static_cast<int32_t>((half >> 10) & 0x1F);
        c.g = static_cast<int32_t>((half >> 5) & 0x1F);
        c.b = low ? Widen4((half >> 1) & 0xF) : static_cast<int32_t>(half & 0x1F);
        c.a = 15;
    }
    else
    {
        c.r = Widen4((half >> 8) & 0xF);
        c.g = Widen4((half >> 4) & 0xF);
        c.b = low ? Widen3((half >> 1) & 0x7) : Widen4(half & 0xF);
        // Three bits doubled reach at most 14, so full alpha needs the opaque form.
        c.a = static_cast<int32_t>((half >> 12) & 0x7) * 2;
    }
    return c;
}

// The bilinear blend of one channel, scaled by 4 x blockWidth.
int32_t Blend(int32_t p, int32_t q, int32_t r, int32_t s, int32_t x, int32_t y, int32_t blockWidth)
{
    const int32_t top = blockWidth * p + x * q;
    const int32_t bottom = blockWidth * r + x * s;
    return 4 * top + y * (bottom - top);
}

// Expects 31 scaled by 8 at most: 248 + 7 = 255.
int32_t To8Bits5(int32_t v)
{
    return v + (v >> 5);
}

int32_t To8Bits4(int32_t v)
{
    return v + (v >> 4);
}
} // namespace

uint32_t PVRTCTwiddleY(uint32_t rows, uint32_t columns, uint32_t row)
{
    const uint32_t bits = SquareBits(rows, columns);
    uint32_t result = Spread(row, bits, 0);
    // With 8 rows and 2 columns, row 5 gives 1 | (2 << 2) = 9.
    if (rows >= columns)
        result |= (row >> bits) << (2 * bits);
    return result;
}

uint32_t PVRTCTwiddleX(uint32_t rows, uint32_t columns, uint32_t column)
{
    const uint32_t bits = SquareBits(rows, columns);
    uint32_t result = Spread(column, bits, 1);
    if (rows < columns)
        result |= (column >> bits) << (2 * bits);
    return result;
}

void PVRTCUnpackBlockColours(const PVRTCBlock& block, PVRTCColour out[2])
{
    out[0] = UnpackColour(block.colour & 0xFFFEu, true);
    out[1] = UnpackColour(block.colour >> 16, false);
}

void PVRTCInterpolate4bpp(const PVRTCColour& p, const PVRTCColour& qMinusP, const PVRTCColour& r,
                          const PVRTCColour& sMinusR, int32_t x, int32_t y, PVRTCColour8& out)
{
    // The blend is 16 times the colour, so halving it gives the scale of 8 that To8Bits5 expects;
    // alpha needs 16 and is not shifted.
    out.r = To8Bits5(Blend(p.r, qMinusP.r, r.r, sMinusR.r, x, y, 4) >> 1);
    out.g = To8Bits5(Blend(p.g, qMinusP.g, r.g, sMinusR.g, x, y, 4) >> 1);
    out.b = To8Bits5(Blend(p.b, qMinusP.b, r.b, sMinusR.b, x, y, 4) >> 1);
    out.a = To8Bits4(Blend(p.a, qMinusP.a, r.a, sMinusR.a, x, y, 4));
}

void PVRTCInterpolate2bpp(const PVRTCColour& p, const PVRTCColour& qMinusP, const PVRTCColour& r,
                          const PVRTCColour& sMinusR, int32_t x, int32_t y, PVRTCColour8& out)
{
    // The wider block doubles the scale to 32, hence one more shift throughout.
    out.r = To8Bits5(Blend(p.r, qMinusP.r, r.r, sMinusR.r, x, y, 8) >> 2);
    out.g = To8Bits5(Blend(p.g, qMinusP.g, r.g, sMinusR.g, x, y, 8) >> 2);
    out.b = To8Bits5(Blend(p.b, qMinusP.b, r.b, sMinusR.b, x, y, 8) >> 2);
    out.a = To8Bits4(Blend(p.a, qMinusP.a, r.a, sMinusR.a, x, y, 8) >> 1);
}
