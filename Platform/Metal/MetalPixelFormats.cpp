/*
 * Looks up a pixel format as a small record of block size, channel layout and value kind, and
 * derives the rest from that record. Row and image sizes come from the block fields, while single
 * pixels are converted to and from four doubles according to the kind. Encoding and decoding
 * mirror each other, sharing one channel mapping and using inverse sRGB and half-float helpers. No
 * state is kept between calls, so the order of calls does not matter. Formats of the opaque kind
 * can be sized but not converted.
 */
#include "Platform/Metal/MetalPixelFormats.h"

#include <cmath>
#include <cstring>

namespace
{
MTLPixelFormatInfo Plain(uint32_t bytes, MTLPixelKind kind, uint8_t channels, bool bgra = false, bool srgb = false)
{
    MTLPixelFormatInfo info;
    info.bytesPerBlock = bytes;
    info.kind = kind;
    info.channels = channels;
    info.bgra = bgra;
    info.srgb = srgb;
    return info;
}

// Clamps first, so pow never sees a negative base. Linear 0.5 becomes about 0.735, which is stored
// as 188 in eight bits.
double LinearToSRGB(double value)
{
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    return value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1.0 / 2.4) - 0.055;
}

double SRGBToLinear(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Leaves the kind opaque and the channel count at 0, so these formats get sizes but EncodeMTLPixel
// and DecodeMTLPixel return false for them.
MTLPixelFormatInfo Block(uint32_t bytes, uint32_t width, uint32_t height, uint32_t minBlocks = 1)
{
    MTLPixelFormatInfo info;
    info.bytesPerBlock = bytes;
    info.blockWidth = width;
    info.blockHeight = height;
    info.minBlocks = minBlocks;
    return info;
}

// Rounds to the nearest half, ties to the even one, working on the bits of the float.
uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    // Moves the exponent from the float bias of 127 to the half bias of 15: 1.0 has 127 stored,
    // gives 15 and ends up as 0x3c00.
    const int32_t exponent = int32_t((bits >> 23) & 0xff) - 127 + 15;
    uint32_t mantissa = bits & 0x7fffffu;
    // Infinity stays infinity. A NaN keeps its sign but its payload is replaced by one set
    // mantissa bit, since an empty mantissa would turn it into infinity.
    if (((bits >> 23) & 0xff) == 0xff)
        return uint16_t(sign | 0x7c00u | (mantissa ? 0x200u : 0u));
    // 65536 and above is too large for a half and becomes infinity.
    if (exponent >= 31)
        return uint16_t(sign | 0x7c00u);
    // Too small for a normal half, so the result is a subnormal that counts units of 2^-24.
    if (exponent <= 0)
    {
        // Below 2^-25, less than half of the smallest subnormal, so it rounds to a zero that keeps
        // the sign.
        if (exponent < -10)
            return uint16_t(sign);
        // A subnormal has no implied leading one, so the float's must be made explicit before
        // shifting. For 2^-24 the exponent is -9, the shift 23 and the result 1.
        mantissa |= 0x800000u;
        const uint32_t shift = uint32_t(14 - exponent);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        // Rounding up from 0x3ff gives 0x400, which is the smallest normal half, so the carry
        // needs no special case.
        if (rest > halfway || (rest == halfway && (half & 1)))
            ++half;
        return uint16_t(sign | half);
    }
    uint32_t half = sign | (uint32_t(exponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1fffu;
    // A carry out of the mantissa runs into the exponent, which is the right next value: 65520 is
    // a tie above the odd 0x7bff and becomes 0x7c00, infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1)))
        ++half;
    return uint16_t(half);
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1f;
    const uint32_t mantissa = half & 0x3ffu;
    // Zero and subnormals have no implied one. Applying the sign to the float magnitude also
    // preserves negative zero.
    if (exponent == 0)
    {
        const float magnitude = std::ldexp(float(mantissa), -24);
        return sign ? -magnitude : magnitude;
    }
    // Exponent 31 marks infinity and NaN and must become the float's all-ones exponent; adding the
    // bias difference would give an ordinary number.
    uint32_t bits = exponent == 31 ? (sign | 0x7f800000u | (mantissa << 13))
                                   : (sign | ((exponent - 15 + 127) << 23) | (mantissa << 13));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double Saturate(double value)
{
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

// Channel c of the stored pixel holds component Order(c) of RGBA.
int Component(const MTLPixelFormatInfo& info, int c)
{
    // Swaps 0 and 2 and leaves green and alpha in place. The mapping is its own inverse, so
    // encoding and decoding can both use it.
    if (info.bgra && c < 3)
        return 2 - c;
    return c;
}
} // namespace

// An unlisted format falls to the default record with 0 bytes per block, which makes its row and
// image sizes 0 and its pixels unconvertible.
MTLPixelFormatInfo GetMTLPixelFormatInfo(MTLPixelFormat format)
{
    switch (format)
    {
    case MTLPixelFormatA8Unorm: return Plain(1, kMTLPixelOpaque, 1);
    case MTLPixelFormatR8Unorm: return Plain(1, kMTLPixelUnorm8, 1);
    case MTLPixelFormatR8Unorm_sRGB: return Plain(1, kMTLPixelUnorm8, 1, false, true);
    case MTLPixelFormatR16Unorm: return Plain(2, kMTLPixelUnorm16, 1);
    case MTLPixelFormatR16Float: return Plain(2, kMTLPixelFloat16, 1);
    case MTLPixelFormatRG8Unorm: return Plain(2, kMTLPixelUnorm8, 2);
    case MTLPixelFormatRG8Unorm_sRGB: return Plain(2, kMTLPixelUnorm8, 2, false, true);
    case MTLPixelFormatB5G6R5Unorm:
    case MTLPixelFormatA1BGR5Unorm:
    case MTLPixelFormatABGR4Unorm: return Plain(2, kMTLPixelOpaque, 0);
    case MTLPixelFormatR32Uint: return Plain(4, kMTLPixelOpaque, 0);
    case MTLPixelFormatR32Float: return Plain(4, kMTLPixelFloat32, 1);
    case MTLPixelFormatRG16Unorm: return Plain(4, kMTLPixelUnorm16, 2);
    case MTLPixelFormatRG16Float: return Plain(4, kMTLPixelFloat16, 2);
    case MTLPixelFormatRGBA8Unorm: return Plain(4, kMTLPixelUnorm8, 4);
    case MTLPixelFormatRGBA8Unorm_sRGB: return Plain(4, kMTLPixelUnorm8, 4, false, true);
    case MTLPixelFormatBGRA8Unorm: return Plain(4, kMTLPixelUnorm8, 4, true);
    case MTLPixelFormatBGRA8Unorm_sRGB: return Plain(4, kMTLPixelUnorm8, 4, true, true);
    case MTLPixelFormatRGB10A2Unorm:
    case MTLPixelFormatRG11B10Float:
    case MTLPixelFormatRGB9E5Float:
    case 94: // BGR10A2Unorm
    case MTLPixelFormatBGR10_XR:
    case MTLPixelFormatBGR10_XR_sRGB: return Plain(4, kMTLPixelOpaque, 0);
    case MTLPixelFormatRG32Uint: return Plain(8, kMTLPixelOpaque, 0);
    case MTLPixelFormatRG32Float: return Plain(8, kMTLPixelFloat32, 2);
    case MTLPixelFormatRGBA16Unorm: return Plain(8, kMTLPixelUnorm16, 4);
    case MTLPixelFormatRGBA16Uint:
    case MTLPixelFormatBGRA10_XR:
    case MTLPixelFormatBGRA10_XR_sRGB: return Plain(8, kMTLPixelOpaque, 0);
    case MTLPixelFormatRGBA16Float: return Plain(8, kMTLPixelFloat16, 4);
    case MTLPixelFormatRGBA32Uint: return Plain(16, kMTLPixelOpaque, 0);
    case MTLPixelFormatRGBA32Float: return Plain(16, kMTLPixelFloat32, 4);
    // Two pixels share one block, so a row 3 pixels wide takes 2 blocks, 8 bytes.
    case MTLPixelFormatGBGR422: return Block(4, 2, 1);
    case MTLPixelFormatDepth32Float: return Plain(4, kMTLPixelDepth32, 1);
    case MTLPixelFormatStencil8: return Plain(1, kMTLPixelStencil8, 1);
    case MTLPixelFormatDepth32Float_Stencil8: return Plain(8, kMTLPixelDepth32Stencil8, 2);
    case 160: case 161: case 164: case 165: return Block(8, 8, 4, 2); // PVRTC 2 bpp
    case 162: case 163: case 166: case 167: return Block(8, 4, 4, 2); // PVRTC 4 bpp
    case 170: case 172: case 180: case 181: case 182: case 183: return Block(8, 4, 4);
    case 174: case 176: case 178: case 179: return Block(16, 4, 4);
    case 186: case 204: return Block(16, 4, 4);
    case 187: case 205: return Block(16, 5, 4);
    case 188: case 206: return Block(16, 5, 5);
    case 189: case 207: return Block(16, 6, 5);
    case 190: case 208: return Block(16, 6, 6);
    case 192: case 210: return Block(16, 8, 5);
    case 193: case 211: return Block(16, 8, 6);
    case 194: case 212: return Block(16, 8, 8);
    case 195: case 213: return Block(16, 10, 5);
    case 196: case 214: return Block(16, 10, 6);
    case 197: case 215: return Block(16, 10, 8);
    case 198: case 216: return Block(16, 10, 10);
    case 199: case 217: return Block(16, 12, 10);
    case 200: case 218: return Block(16, 12, 12);
    default: return MTLPixelFormatInfo();
    }
}

bool IsMTLDepthFormat(MTLPixelFormat format)
{
    return format == MTLPixelFormatDepth32Float || format == MTLPixelFormatDepth32Float_Stencil8;
}

bool IsMTLStencilFormat(MTLPixelFormat format)
{
    return format == MTLPixelFormatStencil8 || format == MTLPixelFormatDepth32Float_Stencil8;
}

// Partial blocks count as whole ones: 10 pixels in 8-byte blocks 4 wide need 3 blocks, 24 bytes.
// The width is widened before the addition so that rounding up does not wrap in 32 bits.
size_t GetMTLBytesPerRow(MTLPixelFormat format, uint32_t width)
{
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    size_t blocks = (size_t(width) + info.blockWidth - 1) / info.blockWidth;
    // Since the minimum is at least 1, a width of 0 still yields one block.
    if (blocks < info.minBlocks)
        blocks = info.minBlocks;
    return blocks * info.bytesPerBlock;
}

// Applies the block minimum to rows as well: a 1 x 1 PVRTC 4 bpp level takes 2 rows of 16 bytes,
// 32 in all.
size_t GetMTLBytesPerImage(MTLPixelFormat format, uint32_t width, uint32_t height)
{
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    size_t rows = (size_t(height) + info.blockHeight - 1) / info.blockHeight;
    if (rows < info.minBlocks)
        rows = info.minBlocks;
    return rows * GetMTLBytesPerRow(format, width);
}

// The caller provides room for one whole pixel, 8 bytes for RGBA16Float for instance. On false
// nothing has been written.
bool EncodeMTLPixel(MTLPixelFormat format, const double value[4], void* pixel)
{
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    uint8_t* bytes = static_cast<uint8_t*>(pixel);
    switch (info.kind)
    {
    case kMTLPixelUnorm8:
        for (int c = 0; c < info.channels; ++c)
        {
            const int component = Component(info, c);
            double v = Saturate(value[component]);
            // Alpha is linear even in sRGB formats, so component 3 skips the curve.
            if (info.srgb && component < 3)
                v = LinearToSRGB(v);
            bytes[c] = uint8_t(std::lround(v * 255.0));
        }
        return true;
    case kMTLPixelUnorm16:
        for (int c = 0; c < info.channels; ++c)
        {
            const uint16_t v = uint16_t(std::lround(Saturate(value[c]) * 65535.0));
            // Copied bytewise because the pixel pointer need not be aligned for the channel type.
            std::memcpy(bytes + 2 * c, &v, 2);
        }
        return true;
    case kMTLPixelFloat16:
        for (int c = 0; c < info.channels; ++c)
        {
            // Float channels are not clamped, so values outside 0 to 1 survive.
            const uint16_t v = FloatToHalf(float(value[c]));
            std::memcpy(bytes + 2 * c, &v, 2);
        }
        return true;
    case kMTLPixelFloat32:
    case kMTLPixelDepth32:
        for (int c = 0; c < info.channels; ++c)
        {
            const float v = float(value[c]);
            std::memcpy(bytes + 4 * c, &v, 4);
        }
        return true;
    case kMTLPixelStencil8:
        // The conversion drops any fraction and does not clamp, so the stencil value has to lie
        // within 0 to 255.
        bytes[0] = uint8_t(value[1]);
        return true;
    case kMTLPixelDepth32Stencil8:
    {
        const float depth = float(value[0]);
        std::memcpy(bytes, &depth, 4);
        bytes[4] = uint8_t(value[1]);
        bytes[5] = bytes[6] = bytes[7] = 0;
        return true;
    }
    default:
        return false;
    }
}

// Presets the result to 0, 0, 0, 1, so channels the format lacks read as black and opaque: an
// R8Unorm byte of 255 gives 1, 0, 0, 1. The presets are also what the caller gets along with
// false.
bool DecodeMTLPixel(MTLPixelFormat format, const void* pixel, double value[4])
{
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    const uint8_t* bytes = static_cast<const uint8_t*>(pixel);
    value[0] = value[1] = value[2] = 0;
    value[3] = 1;
    switch (info.kind)
    {
    case kMTLPixelUnorm8:
        for (int c = 0; c < info.channels; ++c)
        {
            const int component = Component(info, c);
            const double v = bytes[c] / 255.0;
            // Undoes the curve after scaling to 0 to 1: a stored 188 comes back as about 0.503,
            // not exactly 0.5.
            value[component] = info.srgb && component < 3 ? SRGBToLinear(v) : v;
        }
        return true;
    case kMTLPixelUnorm16:
        for (int c = 0; c < info.channels; ++c)
        {
            uint16_t v;
            std::memcpy(&v, bytes + 2 * c, 2);
            value[c] = v / 65535.0;
        }
        return true;
    case kMTLPixelFloat16:
        for (int c = 0; c < info.channels; ++c)
        {
            uint16_t v;
            std::memcpy(&v, bytes + 2 * c, 2);
            value[c] = HalfToFloat(v);
        }
        return true;
    case kMTLPixelFloat32:
    case kMTLPixelDepth32:
        for (int c = 0; c < info.channels; ++c)
        {
            float v;
            std::memcpy(&v, bytes + 4 * c, 4);
            value[c] = v;
        }
        return true;
    case kMTLPixelStencil8:
        value[0] = 0;
        value[1] = bytes[0];
        return true;
    case kMTLPixelDepth32Stencil8:
    {
        float depth;
        std::memcpy(&depth, bytes, 4);
        value[0] = depth;
        value[1] = bytes[4];
        return true;
    }
    default:
        return false;
    }
}
