/*
 * Converts single pixels between their stored bytes and float colours, and decodes the blocks of a
 * compressed level that cover a rectangle. DecodePixelToColorRGBAf and EncodePixelFromColorRGBAf
 * are switches over the format built on the small load, store and quantize helpers; ReadImagePixel
 * finds a pixel's address and passes it to the decoder. DecompressedImageRegion owns a temporary
 * RGBA32 buffer: Decompress has to succeed before PixelAt is used, and the buffer lives until the
 * next Decompress or the destructor.
 */
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include "Runtime/Graphics/Image/ImagePixelAccess.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
// The same text stands in ImagePixelAccess.cpp; change both together to keep the message uniform.
const char kUnsupportedReadFormat[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, R8, Alpha8, RGBAFloat, RGBAHalf or one "
    "of supported compressed formats.";

// Copied bytewise because a pixel address need not be aligned for the wider type. The value is in
// the machine's byte order.
uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The index counts channels, not bytes; the same holds for the other float and half helpers.
float LoadFloat(const uint8_t* p, int i)
{
    float v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}

float LoadHalf(const uint8_t* p, int i)
{
    return HalfToFloat(Load16(p + 2 * i));
}

void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

void StoreFloat(uint8_t* p, int i, float v)
{
    std::memcpy(p + 4 * i, &v, 4);
}

void StoreHalf(uint8_t* p, int i, float v)
{
    Store16(p + 2 * i, FloatToHalf(v));
}

// Clamped to [0, 1], scaled to the field's maximum, plus 0.5, truncated.
uint32_t Quantize(float v, float maximum)
{
    // NaN fails both comparisons and becomes 0, so the cast below never sees it.
    const float clamped = v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
    // Adding 0.5 before truncating rounds to nearest: 0.5 with maximum 255 gives 127.5 + 0.5 =
    // 128, and 1.0 gives exactly 255.
    return static_cast<uint32_t>(clamped * maximum + 0.5f);
}

int BlockEdgeOf(TextureFormat format)
{
    return GetCompressedBlockEdge(format);
}

// Relies on the PVRTC enumerators being consecutive, with RGB2 first and RGBA4 last.
bool IsPVRTC(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}
} // namespace

// Channels the format lacks read as 1, except for L8, which repeats its value in red, green and
// blue. Float and half values are passed on unclamped, so they may lie outside [0, 1].
ColorRGBAf DecodePixelToColorRGBAf(const uint8_t* p, TextureFormat format)
{
    // Multiplying by the rounded reciprocal still gives exactly 1.0 for byte 255 in single
    // precision.
    const float k = 1.0f / 255.0f;
    switch (static_cast<int>(format))
    {
    case kTexFormatAlpha8:
        return ColorRGBAf(1.0f, 1.0f, 1.0f, p[0] * k);
    case kTexFormatARGB4444:
    {
        const uint32_t v = Load16(p);
        // Alpha is in the top four bits: 0xF840 gives alpha 15/15, red 8/15, green 4/15 and blue
        // 0.
        return ColorRGBAf(((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f, (v >> 12) / 15.0f);
    }
    case kTexFormatRGB24:
        return ColorRGBAf(p[0] * k, p[1] * k, p[2] * k, 1.0f);
    case kTexFormatRGBA32:
        return ColorRGBAf(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
    case kTexFormatARGB32:
        return ColorRGBAf(p[1] * k, p[2] * k, p[3] * k, p[0] * k);
    case kTexFormatARGBFloat:
        return ColorRGBAf(LoadFloat(p, 1), LoadFloat(p, 2), LoadFloat(p, 3), LoadFloat(p, 0));
    case kTexFormatRGB565:
    {
        const uint32_t v = Load16(p);
        // Each field is divided by its own maximum, 31 or 63, so a full field gives 1.0 whatever
        // its width.
        return ColorRGBAf((v >> 11) / 31.0f, ((v >> 5) & 63) / 63.0f, (v & 31) / 31.0f, 1.0f);
    }
    case kTexFormatBGR24:
        return ColorRGBAf(p[2] * k, p[1] * k, p[0] * k, 1.0f);
    case kTexFormatR16:
        return ColorRGBAf(Load16(p) / 65535.0f, 1.0f, 1.0f, 1.0f);
    case kTexFormatRGBA4444:
    {
        const uint32_t v = Load16(p);
        return ColorRGBAf((v >> 12) / 15.0f, ((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f);
    }
    case kTexFormatBGRA32:
        return ColorRGBAf(p[2] * k, p[1] * k, p[0] * k, p[3] * k);
    case kTexFormatRHalf:
        return ColorRGBAf(LoadHalf(p, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGHalf:
        return ColorRGBAf(LoadHalf(p, 0), LoadHalf(p, 1), 1.0f, 1.0f);
    case kTexFormatRGBAHalf:
        return ColorRGBAf(LoadHalf(p, 0), LoadHalf(p, 1), LoadHalf(p, 2), LoadHalf(p, 3));
    case kTexFormatRFloat:
        return ColorRGBAf(LoadFloat(p, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGFloat:
        return ColorRGBAf(LoadFloat(p, 0), LoadFloat(p, 1), 1.0f, 1.0f);
    case kTexFormatRGBAFloat:
        return ColorRGBAf(LoadFloat(p, 0), LoadFloat(p, 1), LoadFloat(p, 2), LoadFloat(p, 3));
    case kTexFormatRGB9e5Float:
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        ColorRGBAf c;
        DecodeRGB9E5(v, c.r, c.g, c.b);
        c.a = 1.0f;
        return c;
    }
    case kTexFormatRGBFloat:
        return ColorRGBAf(LoadFloat(p, 0), LoadFloat(p, 1), LoadFloat(p, 2), 1.0f);
    case kTexFormatRG16:
        return ColorRGBAf(p[0] * k, p[1] * k, 1.0f, 1.0f);
    case kTexFormatR8:
        return ColorRGBAf(p[0] * k, 1.0f, 1.0f, 1.0f);
    case kTexFormatABGR32:
        return ColorRGBAf(p[3] * k, p[2] * k, p[1] * k, p[0] * k);
    case kTexFormatL8:
        return ColorRGBAf(p[0] * k, p[0] * k, p[0] * k, 1.0f);
    case kTexFormatARGB1555:
    {
        const uint32_t v = Load16(p);
        // The single alpha bit is already 0 or 1 and needs no scaling.
        return ColorRGBAf(((v >> 10) & 31) / 31.0f, ((v >> 5) & 31) / 31.0f, (v & 31) / 31.0f, static_cast<float>(v >> 15));
    }
    default:
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Integer formats clamp to [0, 1] through Quantize, while float and half formats store the value
// as it is. Channels the format lacks are dropped. Fewer formats can be written than read: BGRA32,
// for example, can be decoded but returns false here. No error is logged, which is left to the
// caller.
bool EncodePixelFromColorRGBAf(uint8_t* p, const ColorRGBAf& c, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        p[0] = static_cast<uint8_t>(Quantize(c.a, 255.0f));
        return true;
    case kTexFormatRGB24:
        p[0] = static_cast<uint8_t>(Quantize(c.r, 255.0f));
        p[1] = static_cast<uint8_t>(Quantize(c.g, 255.0f));
        p[2] = static_cast<uint8_t>(Quantize(c.b, 255.0f));
        return true;
    case kTexFormatRGBA32:
        p[0] = static_cast<uint8_t>(Quantize(c.r, 255.0f));
        p[1] = static_cast<uint8_t>(Quantize(c.g, 255.0f));
        p[2] = static_cast<uint8_t>(Quantize(c.b, 255.0f));
        p[3] = static_cast<uint8_t>(Quantize(c.a, 255.0f));
        return true;
    case kTexFormatARGB32:
        p[0] = static_cast<uint8_t>(Quantize(c.a, 255.0f));
        p[1] = static_cast<uint8_t>(Quantize(c.r, 255.0f));
        p[2] = static_cast<uint8_t>(Quantize(c.g, 255.0f));
        p[3] = static_cast<uint8_t>(Quantize(c.b, 255.0f));
        return true;
    case kTexFormatRGB565:
        // Quantize never exceeds the field's maximum, so the fields cannot run into each other:
        // (1, 0.5, 0) gives 31 << 11 | 32 << 5 | 0 = 0xFC00.
        Store16(p, (Quantize(c.r, 31.0f) << 11) | (Quantize(c.g, 63.0f) << 5) | Quantize(c.b, 31.0f));
        return true;
    case kTexFormatR16:
        Store16(p, Quantize(c.r, 65535.0f));
        return true;
    case kTexFormatRHalf:
        StoreHalf(p, 0, c.r);
        return true;
    case kTexFormatRGHalf:
        StoreHalf(p, 0, c.r);
        StoreHalf(p, 1, c.g);
        return true;
    case kTexFormatRGBAHalf:
        StoreHalf(p, 0, c.r);
        StoreHalf(p, 1, c.g);
        StoreHalf(p, 2, c.b);
        StoreHalf(p, 3, c.a);
        return true;
    case kTexFormatRFloat:
        StoreFloat(p, 0, c.r);
        return true;
    case kTexFormatRGFloat:
        StoreFloat(p, 0, c.r);
        StoreFloat(p, 1, c.g);
        return true;
    case kTexFormatRGBAFloat:
        StoreFloat(p, 0, c.r);
        StoreFloat(p, 1, c.g);
        StoreFloat(p, 2, c.b);
        StoreFloat(p, 3, c.a);
        return true;
    case kTexFormatRGB9e5Float:
    {
        const uint32_t v = EncodeRGB9E5(c.r, c.g, c.b);
        std::memcpy(p, &v, 4);
        return true;
    }
    case kTexFormatRG16:
        p[0] = static_cast<uint8_t>(Quantize(c.r, 255.0f));
        p[1] = static_cast<uint8_t>(Quantize(c.g, 255.0f));
        return true;
    case kTexFormatR8:
        p[0] = static_cast<uint8_t>(Quantize(c.r, 255.0f));
        return true;
    default:
        return false;
    }
}

// Checks the image but not x and y; the callers in ImagePixelAccess.cpp bring them into range with
// Wrap first.
ColorRGBAf ReadImagePixel(const ImageReference& image, int x, int y)
{
    if (!image.IsValid())
    {
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const int bpp = GetBytesPerPixel(image.GetFormat());
    // The row start comes from the image, so its row stride is respected; only the offset within
    // the row is computed here.
    return DecodePixelToColorRGBAf(image.GetRowPtr(y) + static_cast<size_t>(x) * bpp, image.GetFormat());
}

DecompressedImageRegion::~DecompressedImageRegion()
{
    VZ_FREE(kMemTempAlloc, m_Pixels);
}

// The rectangle has to lie inside the level with x and y not negative, as the rounding below works
// on that assumption.
bool DecompressedImageRegion::Decompress(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y,
                                         int blockWidth, int blockHeight)
{
    // Lets one object be used for several reads: the earlier buffer is released before the new one
    // is made.
    VZ_FREE(kMemTempAlloc, m_Pixels);
    m_Pixels = nullptr;
    const bool whole = x == 0 && y == 0 && blockWidth == width && blockHeight == height;
    const int edge = BlockEdgeOf(format);
    // The level's exact size is used here, without rounding up to whole blocks.
    if (whole || IsPVRTC(format))
    {
        m_X = m_Y = 0;
        m_Width = width;
        m_Height = height;
    }
    else
    {
        // The start is rounded down and the end up to block borders. With edge 4, x = 5 and
        // blockWidth = 6, m_X is 4 and the end (5 + 6 + 3) / 4 * 4 = 12, so m_Width is 8. The
        // region may reach past the level's edge; those columns are block padding.
        m_X = x / edge * edge;
        m_Y = y / edge * edge;
        m_Width = (x + blockWidth + edge - 1) / edge * edge - m_X;
        m_Height = (y + blockHeight + edge - 1) / edge * edge - m_Y;
    }
    m_Pixels = static_cast<uint8_t*>(
        VZ_MALLOC(kMemTempAlloc, static_cast<size_t>(CalculateImageSize(m_Width, m_Height, kTexFormatRGBA32))));
    // One call decodes the whole level, since source and destination have the same size.
    if (whole || IsPVRTC(format))
        return DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, pixels, width, height, m_Pixels);
    // Block row by block row: the blocks above and to the left are skipped by measuring them.
    for (int row = 0; row * edge < m_Height; ++row)
    {
        const int rowsAbove = m_Y + row * edge;
        // The first term measures the block rows above, the second the blocks to the left. In a
        // level 16 wide with edge 4, m_X = 4 and m_Y = 4, the first strip starts after 4 + 1
        // blocks and the second after 8 + 1.
        const size_t offset = static_cast<size_t>(CalculateImageSize(width > edge ? width : edge, rowsAbove, format)) +
                              static_cast<size_t>(CalculateImageSize(m_X, edge, format));
        // Each strip fills edge pixel rows of m_Width * 4 bytes: 128 bytes for width 8 and edge 4.
        uint8_t* into = m_Pixels + static_cast<size_t>(row) * edge * m_Width * 4;
        // Only blocks within one block row lie next to each other in the level, hence one call per
        // strip. After a failure the buffer stays with the object and is freed later.
        if (!DecompressNativeTextureFormat(format, kTexFormatRGBA32, m_Width, edge, pixels + offset, m_Width, edge, into))
            return false;
    }
    return true;
}
