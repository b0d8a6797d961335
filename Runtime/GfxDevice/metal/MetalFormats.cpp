/*
 * Translates the engine's texture, render-texture, depth and vertex formats to Metal's numeric
 * values and back, and answers size, block and blending questions about Metal formats. The texture
 * and render-texture lookups index tables by the engine's enum, so row order must follow that
 * enum. The way back is lossy, since different engine formats share a Metal value. Unknown input
 * gives a fallback and no error: depending on the function the invalid format, a default format,
 * 0, 1 or false.
 */
#include "Runtime/GfxDevice/metal/MetalFormats.h"

namespace
{
struct TextureFormatRow
{
    // The TextureFormat the pixels must be converted to first. Row 3 holds 4, so RGB24 data
    // becomes RGBA32 and is stored as 70, or 71 for sRGB.
    int16_t upload; // -1: the data goes up as it is
    // Equal values mean that asking for sRGB changes nothing, and 0 is Metal's invalid format.
    uint16_t linear, srgb;
};

// Indexed by TextureFormat.
const TextureFormatRow kTextureFormats[] = {
    {-1, 0, 0},     // 0
    {-1, 1, 1},     // 1 Alpha8
    {13, 42, 42},   // 2 ARGB4444 goes up as RGBA4444
    {4, 70, 71},    // 3 RGB24
    {4, 70, 71},    // 4 RGBA32
    {4, 70, 71},    // 5 ARGB32
    {-1, 125, 125}, // 6 ARGBFloat
    {-1, 40, 40},   // 7 RGB565
    {4, 70, 71},    // 8 BGR24
    {-1, 20, 20},   // 9 R16
    {-1, 0, 0},     // 10 DXT1: decompressed before upload
    {-1, 0, 0},     // 11 DXT3
    {-1, 0, 0},     // 12 DXT5
    {-1, 42, 42},   // 13 RGBA4444
    {-1, 80, 81},   // 14 BGRA32
    {-1, 25, 25},   // 15 RHalf
    {-1, 65, 65},   // 16 RGHalf
    {-1, 115, 115}, // 17 RGBAHalf
    {-1, 55, 55},   // 18 RFloat
    {-1, 105, 105}, // 19 RGFloat
    {-1, 125, 125}, // 20 RGBAFloat
    {-1, 240, 240}, // 21 YUY2
    {-1, 93, 93},   // 22 RGB9e5
    {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, // 23 to 29
    {-1, 160, 161}, // 30 PVRTC RGB 2
    {-1, 164, 165}, // 31 PVRTC RGBA 2
    {-1, 162, 163}, // 32 PVRTC RGB 4
    {-1, 166, 167}, // 33 PVRTC RGBA 4
    {-1, 180, 181}, // 34 ETC RGB4
    {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, // 35 to 40
    {-1, 170, 170}, // 41 EAC R
    {-1, 172, 172}, // 42 EAC R signed
    {-1, 174, 174}, // 43 EAC RG
    {-1, 176, 176}, // 44 EAC RG signed
    {-1, 180, 181}, // 45 ETC2 RGB
    {-1, 182, 183}, // 46 ETC2 RGBA1
    {-1, 178, 179}, // 47 ETC2 RGBA8
    {-1, 204, 186}, // 48 ASTC 4x4
    {-1, 206, 188}, // 49 ASTC 5x5
    {-1, 208, 190}, // 50 ASTC 6x6
    {-1, 212, 194}, // 51 ASTC 8x8
    {-1, 216, 198}, // 52 ASTC 10x10
    {-1, 218, 200}, // 53 ASTC 12x12
    {-1, 204, 186}, // 54 ASTC RGBA 4x4
    {-1, 206, 188}, // 55
    {-1, 208, 190}, // 56
    {-1, 212, 194}, // 57
    {-1, 216, 198}, // 58
    {-1, 218, 200}, // 59
    {-1, 0, 0},     // 60 ETC_RGB4_3DS
    {-1, 0, 0},     // 61 ETC_RGBA8_3DS
    {-1, 30, 31},   // 62 RG16
    {-1, 10, 11},   // 63 R8
};
// Taken from the table, so a format number past its last row, 63, is turned away and not read
// beyond the end.
const int kTextureFormatRows = int(sizeof(kTextureFormats) / sizeof(kTextureFormats[0]));

struct RenderTextureFormatRow
{
    // The table is sized by kRTFormatCount, so a format without a row would read as 0, the invalid
    // format.
    uint16_t linear, srgb;
};

// Indexed by RenderTextureFormat.
const RenderTextureFormatRow kRenderTextureFormats[kRTFormatCount] = {
    {80, 81}, {0, 0}, {115, 115}, {0, 0}, {40, 40}, {42, 42}, {41, 41}, {70, 71}, {90, 90}, {92, 92},
    {110, 110}, {125, 125}, {105, 105}, {65, 65}, {55, 55}, {25, 25}, {10, 11}, {123, 123}, {103, 103}, {53, 53},
    {80, 81}, {0, 0}, {92, 92}, {60, 60}, {113, 113}, {30, 31}, {552, 553}, {554, 555}, {20, 20},
};
} // namespace

MTLPixelFormat GetMetalPixelFormatForTextureFormat(TextureFormat format, bool sRGB, TextureFormat* uploadFormat)
{
    // Set before the range check, so the caller gets a defined value on failure too. Format 2
    // without sRGB returns 42 and changes this to 13.
    if (uploadFormat)
        *uploadFormat = format;
    if (format < 0 || format >= kTextureFormatRows)
        return MTLPixelFormatInvalid;
    const TextureFormatRow& row = kTextureFormats[format];
    if (uploadFormat && row.upload >= 0)
        *uploadFormat = TextureFormat(row.upload);
    return sRGB ? row.srgb : row.linear;
}

MTLPixelFormat GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat format, bool sRGB)
{
    if (format < 0 || format >= kRTFormatCount)
        return MTLPixelFormatInvalid;
    return sRGB ? kRenderTextureFormats[format].srgb : kRenderTextureFormats[format].linear;
}

MTLPixelFormat GetMetalDepthPixelFormat(int depthFormat)
{
    // Depth and stencil are separate Metal formats here: depthFormat 2 gives Depth32Float from
    // this function and Stencil8 from the next, 1 gives depth alone, 0 neither.
    return depthFormat != 0 ? MTLPixelFormatDepth32Float : MTLPixelFormatInvalid;
}

MTLPixelFormat GetMetalStencilPixelFormat(int depthFormat)
{
    return depthFormat == 2 ? MTLPixelFormatStencil8 : MTLPixelFormatInvalid;
}

int GetDepthFormatFromMetalPixelFormat(MTLPixelFormat format)
{
    // Only the combined format reads back as 2. Everything else gives 1, never 0, so this cannot
    // tell whether there is a depth format at all.
    return format == MTLPixelFormatDepth32Float_Stencil8 ? 2 : 1;
}

RenderTextureFormat GetRenderTextureFormatFromMetalPixelFormat(MTLPixelFormat format)
{
    // Undoes kRenderTextureFormats where it can: 10 and 11 both return to 16. Formats 9 and 22
    // share 92, which reads back as 22, so a round trip may change the format.
    switch (format)
    {
    case 10: case 11: return RenderTextureFormat(16);
    case 25: return RenderTextureFormat(15);
    case 30: case 31: return RenderTextureFormat(25);
    case 40: return RenderTextureFormat(4);
    case 41: return RenderTextureFormat(6);
    case 42: return RenderTextureFormat(5);
    case 53: return RenderTextureFormat(19);
    case 55: return RenderTextureFormat(14);
    case 60: return RenderTextureFormat(23);
    case 65: return RenderTextureFormat(13);
    case 71: return RenderTextureFormat(7);
    case 90: return RenderTextureFormat(8);
    case 92: return RenderTextureFormat(22);
    case 103: return RenderTextureFormat(18);
    case 105: return RenderTextureFormat(12);
    case 110: return RenderTextureFormat(10);
    case 113: return RenderTextureFormat(24);
    case 115: return RenderTextureFormat(2);
    case 123: return RenderTextureFormat(17);
    case 125: return RenderTextureFormat(11);
    case 552: case 553: return RenderTextureFormat(26);
    case 554: case 555: return RenderTextureFormat(27);
    // 70 and 80 give 0 as well: of the RGBA8 pair only the sRGB one reads back as 7.
    default: return RenderTextureFormat(0);
    }
}

TextureFormat GetTextureFormatFromMetalPixelFormat(MTLPixelFormat format)
{
    switch (format)
    {
    case 10: return TextureFormat(63);
    case 20: return TextureFormat(9);
    case 30: case 60: return TextureFormat(62);
    case 65: return TextureFormat(16);
    case 70: case 71: return TextureFormat(4);
    case 115: return TextureFormat(17);
    case 125: return TextureFormat(20);
    default: return TextureFormat(14);
    }
}

TextureFormat GetTextureFormatWithMetalPixelLayout(MTLPixelFormat format)
{
    // For code that reads the bytes: a format with no listed match gives kTexFormatNone, where the
    // function above falls back to 14. An sRGB value shares its partner's layout, so 80 and 81
    // give the same result.
    switch (format)
    {
    case 1: return kTexFormatAlpha8;
    case 10: return kTexFormatR8;
    case 20: return kTexFormatR16;
    case 25: return kTexFormatRHalf;
    case 30: return kTexFormatRG16;
    case 55: return kTexFormatRFloat;
    case 65: return kTexFormatRGHalf;
    case 70: case 71: return kTexFormatRGBA32;
    case 80: case 81: return kTexFormatBGRA32;
    case 105: return kTexFormatRGFloat;
    case 115: return kTexFormatRGBAHalf;
    case 125: return kTexFormatRGBAFloat;
    default: return kTexFormatNone;
    }
}

uint32_t GetMetalPixelFormatBytesPerPixel(MTLPixelFormat format)
{
    switch (format)
    {
    case 10: case 11: case 253:
        return 1;
    case 20: case 25: case 30: case 31: case 40: case 41: case 42:
        return 2;
    case 53: case 55: case 60: case 65: case 70: case 71: case 80: case 81: case 90: case 92: case 93: case 252:
    case 554: case 555:
        return 4;
    case 103: case 105: case 110: case 113: case 115: case 260: case 552: case 553:
        return 8;
    case 123: case 125:
        return 16;
    default:
        // Block-compressed formats end up here, as they have no whole pixel size; test for 0
        // before using the result as a divisor.
        return 0;
    }
}

uint32_t GetMetalPixelFormatBlockWidth(MTLPixelFormat format)
{
    switch (format)
    {
    case 160: case 161: case 164: case 165: return 16;
    case 162: case 163: case 166: case 167: return 8;
    case 170: case 172: case 174: case 176: case 178: case 179: case 180: case 181: case 182: case 183: return 4;
    case 186: case 204: return 4;
    case 188: case 206: return 5;
    case 190: case 208: return 6;
    case 194: case 212: return 8;
    case 198: case 216: return 10;
    case 200: case 218: return 12;
    // With 1, rounding a width up to whole blocks changes nothing: width 10 stays 10, while in
    // format 204, with blocks of 4, it becomes 12.
    default: return 1;
    }
}

bool IsMetalCopyCompatiblePixelFormat(MTLPixelFormat format)
{
    switch (format)
    {
    case 10: case 11: case 20: case 25: case 30: case 31: case 40: case 41: case 42: case 53: case 55: case 60:
    case 65: case 70: case 71: case 80: case 81: case 90: case 92: case 93: case 103: case 105: case 110: case 115:
    case 123: case 125: case 552: case 553: case 554: case 555:
        return true;
    default:
        return false;
    }
}

bool IsMetalBlendablePixelFormat(MTLPixelFormat format)
{
    // Names the exceptions and leaves the rest to the copy list: 53 copies but does not blend, 115
    // does both, 204 neither.
    switch (format)
    {
    case 53: case 103: case 123: case 125: case 552: case 553: case 554: case 555:
        return false;
    default:
        return IsMetalCopyCompatiblePixelFormat(format);
    }
}

uint32_t GetMetalVertexFormat(uint32_t vertexFormat, uint32_t dimension)
{
    // Rows by VertexFormat, columns by dimension 1 to 4; 0 where Metal has no such format.
    static const uint8_t kFormats[13][4] = {
        {28, 29, 30, 31}, // Float
        {0, 25, 26, 27},  // Float16
        {0, 7, 8, 9},     // Color
        {0, 7, 8, 9},     // UNorm8
        {0, 10, 11, 12},  // SNorm8
        {0, 19, 20, 21},  // UNorm16
        {0, 22, 23, 24},  // SNorm16
        {0, 1, 2, 3},     // UInt8
        {0, 4, 5, 6},     // SInt8
        {0, 13, 14, 15},  // UInt16
        {0, 16, 17, 18},  // SInt16
        {36, 37, 38, 39}, // UInt32
        {32, 33, 34, 35}, // SInt32
    };
    // Also keeps dimension - 1 from wrapping at 0. Float16 with dimension 3 reads row 1, column 2
    // and gives 26.
    if (vertexFormat >= 13 || dimension < 1 || dimension > 4)
        return 0;
    return kFormats[vertexFormat][dimension - 1];
}

uint32_t GetMetalVertexFormatForDataType(uint32_t dataType)
{
    // Each run lies in the same order in both enums, so the offset from its start carries over: 5
    // gives 28 + 2 = 30, the value GetMetalVertexFormat has for Float with 3 components.
    if (dataType >= 3 && dataType <= 6)
        return 28 + (dataType - 3);
    if (dataType >= 17 && dataType <= 19)
        return 25 + (dataType - 17);
    if (dataType >= 29 && dataType <= 32)
        return 32 + (dataType - 29);
    if (dataType >= 33 && dataType <= 36)
        return 36 + (dataType - 33);
    if (dataType >= 42 && dataType <= 44)
        return 13 + (dataType - 42);
    if (dataType >= 50 && dataType <= 52)
        return 1 + (dataType - 50);
    return 0;
}

uint32_t GetMetalDataTypeSizeAndFormat(uint32_t dataType, uint32_t* vertexFormat)
{
    // Metal's data types from Float (3) to Bool4 (56) in runs: scalar and vectors, then for float and
    // half the nine matrices (columns x rows: 2x2, 2x3, 2x4, 3x2, ... 4x4).
    struct Run
    {
        uint32_t first, componentBytes;
        bool matrices;
        uint32_t formats[4]; // scalar, 2, 3, 4 components
    };
    static const Run kRuns[] = {
        {3, 4, true, {28, 29, 30, 31}},   // Float
        {16, 2, true, {53, 25, 26, 27}},  // Half
        {29, 4, false, {32, 33, 34, 35}}, // Int
        {33, 4, false, {36, 37, 38, 39}}, // UInt
        {37, 2, false, {50, 16, 17, 18}}, // Short
        {41, 2, false, {49, 13, 14, 15}}, // UShort
        {45, 1, false, {46, 4, 5, 6}},    // Char
        {49, 1, false, {45, 1, 2, 3}},    // UChar
        {53, 1, false, {0, 0, 0, 0}},     // Bool
    };
    // Cleared first, so matrices, Bool types and unknown types report no vertex format.
    if (vertexFormat)
        *vertexFormat = 0;
    for (const Run& run : kRuns)
    {
        // Four scalar and vector types plus nine matrices make 13: Float covers 3 to 15 and Half
        // starts at 16, so the two do not overlap.
        if (dataType < run.first || dataType >= run.first + (run.matrices ? 13u : 4u))
            continue;
        const uint32_t index = dataType - run.first;
        uint32_t bytes;
        if (index < 4)
        {
            bytes = run.componentBytes * (index + 1);
            if (vertexFormat)
                *vertexFormat = run.formats[index];
        }
        else
        {
            // Rows vary fastest. Type 24 in the Half run has index 8, hence 2 + 4 / 3 = 3 columns
            // and 2 + 4 % 3 = 3 rows, or 2 * 9 = 18 bytes.
            const uint32_t columns = 2 + (index - 4) / 3, rows = 2 + (index - 4) % 3;
            bytes = run.componentBytes * columns * rows;
        }
        // Rounds up to a power of two: a three-component float of 12 bytes takes 16, and the 18
        // bytes of a 3x3 half matrix take 32.
        uint32_t size = 1;
        while (size < bytes)
            size <<= 1;
        return size;
    }
    return 0;
}
