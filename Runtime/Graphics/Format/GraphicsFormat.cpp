/*
 * Answers questions about pixel formats from constant tables: block layout, channel counts, type
 * flags, level sizes, readable names and the mapping from texture and render-texture formats. The
 * property and size queries read their row through GetGraphicsFormatDesc, so they treat an
 * out-of-range format as None. The tables are filled from the .inc rows by position, ignoring the
 * value column, while lookups index them by enum value; rows must therefore stand in value order
 * with no gaps. Nothing is written after load, so calls need no set-up or order.
 */
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include <cstdio>

namespace
{
#define GF_SWIZZLE(r, g, b, a) {kFormatSwizzle##r, kFormatSwizzle##g, kFormatSwizzle##b, kFormatSwizzle##a}

// Constant data: complete when the program is loaded, before any static initialiser runs.
constexpr GraphicsFormatDesc kGraphicsFormatDescTable[kGraphicsFormatCount] = {
#define GRAPHICS_FORMAT(value, name, bs, bw, bh, bd, sr, sg, sb, sa, fallback, alpha, tf, rtf, cc, ac, text, flags)   \
    {bs,                                                                                                               \
     bw,                                                                                                               \
     bh,                                                                                                               \
     bd,                                                                                                               \
     GF_SWIZZLE(sr, sg, sb, sa),                                                                                       \
     static_cast<GraphicsFormat>(fallback),                                                                            \
     static_cast<GraphicsFormat>(alpha),                                                                               \
     static_cast<TextureFormat>(tf),                                                                                   \
     static_cast<RenderTextureFormat>(rtf),                                                                            \
     cc,                                                                                                               \
     ac,                                                                                                               \
     text,                                                                                                             \
     static_cast<uint32_t>(flags)},
#include "Runtime/Graphics/Format/GraphicsFormatTable.inc"
#undef GRAPHICS_FORMAT
};
#undef GF_SWIZZLE

struct FormatPair
{
    GraphicsFormat linear;
    GraphicsFormat sRGB; // 0: the linear one applies
};

constexpr FormatPair kTextureFormatToGraphicsFormat[kTexFormatTotalCount] = {
#define TEXTURE_FORMAT(value, name, bytes, linear, srgb, flags, minMip)                                                \
    {static_cast<GraphicsFormat>(linear), static_cast<GraphicsFormat>(srgb)},
#include "Runtime/Graphics/Format/TextureFormatTable.inc"
#undef TEXTURE_FORMAT
};

constexpr FormatPair kRenderTextureFormatToGraphicsFormat[kRTFormatCount] = {
#define RENDER_TEXTURE_FORMAT(value, name, linear, srgb, flags)                                                        \
    {static_cast<GraphicsFormat>(linear), static_cast<GraphicsFormat>(srgb)},
#include "Runtime/Graphics/Format/RenderTextureFormatTable.inc"
#undef RENDER_TEXTURE_FORMAT
};

// The position of a row is the index that the three MSAA functions at the end exchange; it is the
// base-2 logarithm of the sample count, so 8 samples sit at index 3.
struct MSAAUsage
{
    int usage;
    int samples;
};

// Usage 3 renders; 9, 10 and 11 render with 2, 4 and 8 samples.
constexpr MSAAUsage kMSAAFormatUsage[4] = {{3, 1}, {9, 2}, {10, 4}, {11, 8}};

// True only when every bit of the mask is set, so a combined mask such as kFormatTypeUNorm needs
// both of its bits.
bool HasFlags(GraphicsFormat format, uint32_t flags)
{
    return (GetGraphicsFormatDesc(format).flags & flags) == flags;
}

// Rounds up: 6 pixels over 4-wide blocks give (6 + 3) / 4 = 2 blocks. The divisor must not be
// zero.
uint32_t CeilDiv(uint32_t value, uint32_t divisor)
{
    return (value + divisor - 1) / divisor;
}

uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}
} // namespace

// The enum is unsigned, so a negative number cast to it is also out of range and lands on the None
// row. The reference points into constant data and stays valid for the whole run.
const GraphicsFormatDesc& GetGraphicsFormatDesc(GraphicsFormat format)
{
    return kGraphicsFormatDescTable[format < kGraphicsFormatCount ? format : kFormatNone];
}

uint32_t GetGraphicsFormatBlockSize(GraphicsFormat format)
{
    return GetGraphicsFormatDesc(format).blockSize;
}

uint32_t GetGraphicsFormatColorComponents(GraphicsFormat format)
{
    return GetGraphicsFormatDesc(format).colorComponents;
}

uint32_t GetGraphicsFormatAlphaComponents(GraphicsFormat format)
{
    return GetGraphicsFormatDesc(format).alphaComponents;
}

TextureFormat GetGraphicsFormatTextureFormat(GraphicsFormat format)
{
    return GetGraphicsFormatDesc(format).textureFormat;
}

RenderTextureFormat GetGraphicsFormatRenderTextureFormat(GraphicsFormat format)
{
    return GetGraphicsFormatDesc(format).renderTextureFormat;
}

bool IsCompressedGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertyCompressed);
}

bool IsSRGBGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertySRGB);
}

bool IsIntegerGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertyInteger);
}

bool IsFloatGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertyFloat);
}

bool IsDepthGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertyDepth);
}

bool IsStencilGraphicsFormat(GraphicsFormat format)
{
    return HasFlags(format, kFormatPropertyStencil);
}

namespace
{
// Average bytes per channel, rounded down; formats without colour or alpha channels give 0 instead
// of dividing by zero.
uint32_t BytesPerComponent(GraphicsFormat format)
{
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    const uint32_t components = desc.colorComponents + desc.alphaComponents;
    return components == 0 ? 0 : desc.blockSize / components;
}
} // namespace

// Goes by the average channel size: a 16-byte float pixel with four channels gives 16 / 4 = 4 and
// passes. A float format that packs three channels into 4 bytes gives 4 / 3 = 1, so it is neither
// float32 nor half.
bool IsFloat32GraphicsFormat(GraphicsFormat format)
{
    return IsFloatGraphicsFormat(format) && BytesPerComponent(format) == 4;
}

bool IsHalfFloatGraphicsFormat(GraphicsFormat format)
{
    return IsFloatGraphicsFormat(format) && BytesPerComponent(format) == 2;
}

// Needs three or more colour channels in a two-byte block, so a two-byte format with one or two
// colour channels fails. The upper bound on the enum value also shuts out every format numbered
// after the last ASTC one.
bool IsPacked16BitColorGraphicsFormat(GraphicsFormat format)
{
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    return desc.colorComponents >= 3 && desc.blockSize == 2 && format <= kFormatRGBA_ASTC12X12_UNorm;
}

uint32_t ComputeGraphicsFormatRowBytes(uint32_t width, GraphicsFormat format)
{
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    // Multiplying before dividing keeps the fraction of a byte per pixel that block formats have:
    // 8 pixels in 4-wide, 8-byte blocks give 64 / 4 = 16 bytes. The zero test guards the division.
    return desc.blockWidth == 0 ? 0 : width * desc.blockSize / desc.blockWidth;
}

// One number serves for both sides of a level, so it is the largest block dimension; formats
// without the block-minimum flag may shrink to 1 pixel.
uint32_t GetGraphicsFormatMinimumMipSize(GraphicsFormat format)
{
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    if ((desc.flags & kFormatPropertyBlockSizeMinimum) == 0)
        return 1;
    return Max(desc.blockWidth, Max(desc.blockHeight, desc.blockDepth));
}

uint32_t ComputeGraphicsFormatMipSize(int width, int height, GraphicsFormat format)
{
    // Tested while the sizes are still signed; after the casts below a negative side would turn
    // into a huge one.
    if (width <= 0 || height <= 0)
        return 0;
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    const uint32_t minimum = GetGraphicsFormatMinimumMipSize(format);
    const uint32_t w = Max(static_cast<uint32_t>(width), minimum);
    const uint32_t h = Max(static_cast<uint32_t>(height), minimum);
    // This is a range test on enum values, so it relies on the PVRTC formats being numbered
    // consecutively between these two.
    if (format >= kFormatRGB_PVRTC_2Bpp_SRGB && format <= kFormatRGBA_PVRTC_4Bpp_UNorm)
    {
        // PVRTC levels are measured by bit rate; the decoder reads at most that many bytes.
        const uint32_t bitsPerPixel = desc.blockSize * 8 / desc.blockWidth / desc.blockHeight;
        // Each side is raised to at least one block, and adding 7 rounds the bit count up to whole
        // bytes. An 8-byte block of 8x4 pixels works out at 64 / 8 / 4 = 2 bits per pixel.
        return (bitsPerPixel * Max(w, desc.blockWidth) * Max(h, desc.blockHeight) + 7) / 8;
    }
    if ((desc.flags & kFormatPropertyCompressed) == 0)
        return w * h * desc.blockSize;
    // Whole blocks, also for ETC, ETC2 and EAC whose sides are not multiples of 4: the block walk reads
    // every block that covers the level.
    return desc.blockSize * CeilDiv(h, desc.blockHeight) * CeilDiv(w, desc.blockWidth);
}

// Counts a full 2D level for each slice; block depth plays no part. A zero or negative depth gives
// 0.
uint32_t ComputeGraphicsFormatMipSize3D(int width, int height, int depth, GraphicsFormat format)
{
    return ComputeGraphicsFormatMipSize(width, height, format) * static_cast<uint32_t>(depth > 0 ? depth : 0);
}

// Builds the name in order: channel letters or the table name, then bits per channel or the
// compressed name, then the type word. An unpacked signed float format of 8 bytes with swizzle R,
// G, B, A becomes "RGBA", then 8 * 8 / 4 = "16", then " SFloat". The formats tested first have
// fixed names and skip all of this.
core::string GetGraphicsFormatName(GraphicsFormat format)
{
    if (format == kFormatNone)
        return core::string("None");
    if (format == kFormatL8_UNorm)
        return core::string("Luminance8 UNorm");
    if (format == kFormatYUV2 || format == kFormatRenderTextureVideo)
        return core::string("YUV");
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
    core::string name;
    if (desc.flags & kFormatPropertyPacked)
        name = desc.name;
    else if (desc.alphaComponents == 1 && desc.colorComponents == 0)
        name = "Alpha";
    else
    {
        static const char kLetters[4] = {'R', 'G', 'B', 'A'};
        // Outputs fed by constant zero or one add no letter, so a swizzle of R, 0, 0, 1 yields
        // just "R".
        for (FormatSwizzle source : desc.swizzle)
            if (source <= kFormatSwizzleA)
                name.push_back(kLetters[source]);
    }
    if (desc.flags & kFormatPropertyCompressed)
    {
        name += " Compressed ";
        name += desc.name;
    }
    else if ((desc.flags & kFormatPropertyPacked) == 0)
    {
        const uint32_t components = desc.colorComponents + desc.alphaComponents;
        char bits[16];
        const uint32_t value = components == 0 ? 0 : desc.blockSize * 8u / components;
        std::snprintf(bits, sizeof(bits), "%u", value);
        name += bits;
    }
    // Depth and stencil names end here, without a type word.
    if (desc.flags & (kFormatPropertyDepth | kFormatPropertyStencil))
        return name;
    // The first match wins, so order matters: an sRGB format that also carries the normalised and
    // unsigned bits would be called UNorm if that row came first.
    static const struct
    {
        uint32_t bits;
        const char* word;
    } kTypeWords[] = {
        {kFormatPropertySRGB, " sRGB"},     {kFormatTypeUFloat, " UFloat"}, {kFormatTypeSFloat, " SFloat"},
        {kFormatTypeUNorm, " UNorm"},       {kFormatTypeSNorm, " SNorm"},   {kFormatTypeUInt, " UInt"},
        {kFormatTypeSInt, " SInt"},
    };
    for (const auto& type : kTypeWords)
    {
        if ((desc.flags & type.bits) == type.bits)
        {
            name += type.word;
            break;
        }
    }
    return name;
}

GraphicsFormat GetGraphicsFormatFromTextureFormat(TextureFormat format, bool sRGB)
{
    // As an unsigned index, a negative format value becomes very large, so the single upper bound
    // test rejects it too.
    const uint32_t index = static_cast<uint32_t>(format);
    if (index >= kTexFormatTotalCount)
        return kFormatNone;
    const FormatPair& pair = kTextureFormatToGraphicsFormat[index];
    // Asking for sRGB is only a preference: a format with no sRGB partner quietly returns its
    // linear one, so callers needing certainty must check the result with IsSRGBGraphicsFormat.
    return sRGB && pair.sRGB != kFormatNone ? pair.sRGB : pair.linear;
}

GraphicsFormat GetGraphicsFormatFromRenderTextureFormat(RenderTextureFormat format, bool sRGB)
{
    const uint32_t index = static_cast<uint32_t>(format);
    if (index >= kRTFormatCount)
        return kFormatNone;
    const FormatPair& pair = kRenderTextureFormatToGraphicsFormat[index];
    return sRGB && pair.sRGB != kFormatNone ? pair.sRGB : pair.linear;
}

// A sample count not in the table, such as 3 or 16, falls back to index 0, the single-sample row,
// and cannot be told apart from a request for 1.
int GetMSAASampleCountIndex(int samples)
{
    for (int i = 0; i < 4; ++i)
        if (kMSAAFormatUsage[i].samples == samples)
            return i;
    return 0;
}

int GetMSAAFormatUsage(int index)
{
    // An index outside 0 to 3 reads the single-sample row, as GetMSAASampleCount also does, so the
    // two agree for any index.
    return kMSAAFormatUsage[index >= 0 && index < 4 ? index : 0].usage;
}

int GetMSAASampleCount(int index)
{
    return kMSAAFormatUsage[index >= 0 && index < 4 ? index : 0].samples;
}
