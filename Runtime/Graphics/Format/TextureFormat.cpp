/*
 * Answers questions about texture and render texture formats from two constant tables, expanded
 * from .inc lists and indexed by enum value. Texture queries pass through RowOf, which gives
 * values outside the table a neutral row, and Has tests class flags in that row.
 * CalculateImageSize adds the block arithmetic that bytes per pixel cannot express. The internal
 * layouts lie outside the table, so functions that support them name them explicitly.
 */
#include "Runtime/Graphics/Format/TextureFormat.h"

namespace
{
struct TextureFormatRow
{
    uint8_t bytesPerPixel;
    uint8_t minimumMipSize;
    uint16_t flags;
};

// The macro drops the value argument, so a row is found by position alone: the list has to run in
// order of value from 0 without gaps, or formats read a neighbour's row.
constexpr TextureFormatRow kTextureFormatRows[kTexFormatTotalCount] = {
#define TEXTURE_FORMAT(value, name, bytes, linear, srgb, flags, minMip) {bytes, minMip, (flags)},
#include "Runtime/Graphics/Format/TextureFormatTable.inc"
#undef TEXTURE_FORMAT
};

// Unknown values, the internal layouts among them, have no class.
constexpr TextureFormatRow kNoFormatRow = {0, 1, 0};

// The unsigned cast turns a negative value into a huge index, so one comparison rejects both ends:
// -1 and kTexFormatL8 (1001) both get kNoFormatRow.
const TextureFormatRow& RowOf(TextureFormat format)
{
    const uint32_t index = static_cast<uint32_t>(format);
    return index < kTexFormatTotalCount ? kTextureFormatRows[index] : kNoFormatRow;
}

bool Has(TextureFormat format, uint32_t flags)
{
    return (RowOf(format).flags & flags) != 0;
}

// Rounds up for positive arguments: 5 texels in blocks of 4 give (5 + 3) / 4 = 2.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}
} // namespace

int GetBytesPerPixel(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatABGR32:
        return 4;
    case kTexFormatL8:
        return 1;
    case kTexFormatARGB1555:
        return 2;
    default:
        return RowOf(format).bytesPerPixel;
    }
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format)
{
    return width * GetBytesPerPixel(format);
}

int CalculateImageSize(int width, int height, TextureFormat format)
{
    if (width <= 0 || height <= 0)
        return 0;
    // A partly covered block is stored whole: a 5x5 DXT1 image has 2 * 2 blocks and takes 32
    // bytes.
    const int blocks = CeilDiv(width, 4) * CeilDiv(height, 4);
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatBC4:
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8 * blocks;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatBC6H:
    case kTexFormatBC7:
    case kTexFormatBC5:
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
    case kTexFormatASTC_RGB_4x4:
    case kTexFormatASTC_RGBA_4x4:
        return 16 * blocks;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // The size counts as at least 16x8, with the width rounded up to 8 and the height to 4, so
        // a 4x4 image takes 2 * 16 = 32 bytes.
        return CeilDiv(height > 8 ? height : 8, 4) * (((width > 16 ? width : 16) + 7) / 8 * 8);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return CeilDiv(width > 8 ? width : 8, 4) * CeilDiv(height > 8 ? height : 8, 4) * 8;
    case kTexFormatYUY2:
        return width * height * 2;
    default:
        break;
    }
    // ASTC blocks take 16 bytes whatever their edge. kEdges is indexed by the distance from the
    // family's 5x5 entry, so the five sizes must keep consecutive values in this order. A 10x10
    // image in 6x6 blocks needs 2 * 2 blocks, 64 bytes.
    if ((format >= kTexFormatASTC_RGB_5x5 && format <= kTexFormatASTC_RGB_12x12) ||
        (format >= kTexFormatASTC_RGBA_5x5 && format <= kTexFormatASTC_RGBA_12x12))
    {
        static const int kEdges[5] = {5, 6, 8, 10, 12};
        const int first = format <= kTexFormatASTC_RGB_12x12 ? kTexFormatASTC_RGB_5x5 : kTexFormatASTC_RGBA_5x5;
        const int edge = kEdges[format - first];
        return 16 * CeilDiv(width, edge) * CeilDiv(height, edge);
    }
    return height * width * GetBytesPerPixel(format);
}

int GetTextureDataPadding(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
}

bool HasAlphaTextureFormat(TextureFormat format)
{
    return Has(format, kTFAlpha);
}

bool IsHDRTextureFormat(TextureFormat format)
{
    return Has(format, kTFHDR);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    return Has(format, kTFCompressed);
}

bool IsValidTextureFormat(TextureFormat format)
{
    return Has(format, kTFValidTexture);
}

bool IsValidImageFormat(int width, int height, TextureFormat format)
{
    if (width <= 0 || height <= 0)
        return false;
    // The internal layouts have no table row, so the two accepted here are listed by name;
    // kTexFormatL8 is refused.
    return Has(format, kTFValidImage) || format == kTexFormatABGR32 || format == kTexFormatARGB1555;
}

bool IsHalfTextureFormat(TextureFormat format)
{
    return Has(format, kTFHalf);
}

bool IsFloatTextureFormat(TextureFormat format)
{
    return Has(format, kTFFloat);
}

int GetTextureFormatBlockAlignment(TextureFormat format)
{
    return Has(format, kTFBlock4) ? 4 : 1;
}

int GetTextureFormatMinimumMipSize(TextureFormat format)
{
    return RowOf(format).minimumMipSize;
}

bool IsReadPixelsCompatibleFormat(TextureFormat format, int rendererType)
{
    if (format == kTexFormatRGB565)
        return rendererType == 8 || rendererType == 11 || rendererType == 16;
    return Has(format, kTFReadPixels);
}

// CalculateImageSize gives 0 for a crunched format, so the decoded size has to be measured with
// the format returned here.
TextureFormat GetCrunchBaseFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1Crunched:
        return kTexFormatDXT1;
    case kTexFormatDXT5Crunched:
        return kTexFormatDXT5;
    case kTexFormatETC_RGB4Crunched:
        return kTexFormatETC_RGB4;
    case kTexFormatETC2_RGBA8Crunched:
        return kTexFormatETC2_RGBA8;
    default:
        return format;
    }
}

namespace
{
// Found by position like the texture rows, so this list must also follow the enum values.
constexpr uint8_t kRenderTextureFormatFlags[kRTFormatCount] = {
#define RENDER_TEXTURE_FORMAT(value, name, linear, srgb, flags) (flags),
#include "Runtime/Graphics/Format/RenderTextureFormatTable.inc"
#undef RENDER_TEXTURE_FORMAT
};

// kRTFormatCount, the value for no equivalent, fails the range test just as a negative value does
// and belongs to no class.
bool HasRenderTextureClass(RenderTextureFormat format, uint32_t flags)
{
    const uint32_t index = static_cast<uint32_t>(format);
    return index < kRTFormatCount && (kRenderTextureFormatFlags[index] & flags) != 0;
}
} // namespace

bool IsDepthRenderTextureFormat(RenderTextureFormat format)
{
    return HasRenderTextureClass(format, kRTFDepth);
}

bool IsFloatRenderTextureFormat(RenderTextureFormat format)
{
    return HasRenderTextureClass(format, kRTFFloat);
}
