/*
 * Pins the tables that translate the engine's texture, render texture, depth and vertex formats to
 * Metal's numbers and back. Expected values are written as plain numbers, so a changed enum or
 * table entry fails here. Several mappings merge formats, so reading back does not always return
 * the starting format, and unknown input must give a fixed fallback.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Runtime/GfxDevice/metal/MetalFormats.h"

namespace
{
TEST(MetalFormatsTest, TextureFormatsGiveTheirPixelFormatsAndUploadFormats)
{
    struct Row
    {
        // The upload column is the format the pixel data must have when it is sent to the texture.
        // In {3, 4, 70, 71} format 3 is uploaded as format 4 and becomes pixel format 70, or 71
        // for sRGB. Where the last two columns are equal, asking for sRGB changes nothing.
        int format, upload, linear, srgb;
    };
    const Row rows[] = {
        {1, 1, 1, 1}, {2, 13, 42, 42}, {3, 4, 70, 71}, {4, 4, 70, 71}, {5, 4, 70, 71}, {6, 6, 125, 125},
        {7, 7, 40, 40}, {8, 4, 70, 71}, {9, 9, 20, 20}, {13, 13, 42, 42}, {14, 14, 80, 81}, {15, 15, 25, 25},
        {16, 16, 65, 65}, {17, 17, 115, 115}, {18, 18, 55, 55}, {19, 19, 105, 105}, {20, 20, 125, 125},
        {21, 21, 240, 240}, {22, 22, 93, 93}, {30, 30, 160, 161}, {31, 31, 164, 165}, {32, 32, 162, 163},
        {33, 33, 166, 167}, {34, 34, 180, 181}, {45, 45, 180, 181}, {41, 41, 170, 170}, {42, 42, 172, 172},
        {43, 43, 174, 174}, {44, 44, 176, 176}, {46, 46, 182, 183}, {47, 47, 178, 179},
        {48, 48, 204, 186}, {54, 54, 204, 186}, {49, 49, 206, 188}, {55, 55, 206, 188}, {50, 50, 208, 190},
        {56, 56, 208, 190}, {51, 51, 212, 194}, {57, 57, 212, 194}, {52, 52, 216, 198}, {58, 58, 216, 198},
        {53, 53, 218, 200}, {59, 59, 218, 200}, {62, 62, 30, 31}, {63, 63, 10, 11},
        // No pixel format: DXT and BC are decompressed first, the others have no Metal equivalent.
        {0, 0, 0, 0}, {10, 10, 0, 0}, {11, 11, 0, 0}, {12, 12, 0, 0}, {23, 23, 0, 0}, {24, 24, 0, 0},
        {27, 27, 0, 0}, {29, 29, 0, 0}, {35, 35, 0, 0}, {40, 40, 0, 0}, {60, 60, 0, 0}, {61, 61, 0, 0},
        {64, 64, 0, 0}, {1000, 1000, 0, 0}, {-1, -1, 0, 0},
    };
    for (const Row& row : rows)
    {
        for (int srgb = 0; srgb < 2; ++srgb)
        {
            // -5 is not an upload value in the table, so a call that leaves the output unwritten
            // fails. -1 would not do, since the last row expects it. Rows without a pixel format
            // must still write their own format here.
            TextureFormat upload = TextureFormat(-5);
            EXPECT_EQ(uint32_t(srgb ? row.srgb : row.linear),
                GetMetalPixelFormatForTextureFormat(TextureFormat(row.format), srgb != 0, &upload))
                << "format " << row.format << " sRGB " << srgb;
            EXPECT_EQ(row.upload, int(upload)) << "format " << row.format;
        }
    }
}

TEST(MetalFormatsTest, RenderTextureFormatsMapBothWays)
{
    // Indexed by render texture format, with 0 where there is no Metal equivalent. Both arrays
    // differ just where an sRGB variant exists, as at index 7 with 70 and 71.
    const int linear[29] = {80, 0, 115, 0, 40, 42, 41, 70, 90, 92, 110, 125, 105, 65, 55, 25, 10, 123, 103, 53,
        80, 0, 92, 60, 113, 30, 552, 554, 20};
    const int srgb[29] = {81, 0, 115, 0, 40, 42, 41, 71, 90, 92, 110, 125, 105, 65, 55, 25, 11, 123, 103, 53,
        81, 0, 92, 60, 113, 31, 553, 555, 20};
    for (int format = 0; format < 29; ++format)
    {
        EXPECT_EQ(uint32_t(linear[format]), GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat(format), false));
        EXPECT_EQ(uint32_t(srgb[format]), GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat(format), true));
    }
    // 29 and -1 lie just outside the table on either side and must give 0 rather than read beyond
    // it.
    EXPECT_EQ(0u, GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat(29), false));
    EXPECT_EQ(0u, GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat(-1), true));

    // Pairs of pixel format and expected render texture format. Where two formats share a pixel
    // format one of them wins: 9 and 22 both give 92, which reads back as 22. Unknown numbers such
    // as 9999 give 0, so 0 can also mean that nothing matched.
    const int back[][2] = {{10, 16}, {11, 16}, {25, 15}, {30, 25}, {31, 25}, {40, 4}, {41, 6}, {42, 5}, {53, 19},
        {55, 14}, {60, 23}, {65, 13}, {71, 7}, {90, 8}, {92, 22}, {103, 18}, {105, 12}, {110, 10}, {113, 24},
        {115, 2}, {123, 17}, {125, 11}, {552, 26}, {553, 26}, {554, 27}, {555, 27},
        // 70 maps to 0, not 7: only the sRGB variant reads back as format 7.
        {70, 0}, {80, 0}, {81, 0}, {0, 0}, {252, 0}, {9999, 0}};
    for (const auto& pair : back)
        EXPECT_EQ(pair[1], int(GetRenderTextureFormatFromMetalPixelFormat(MTLPixelFormat(pair[0])))) << pair[0];
}

TEST(MetalFormatsTest, PixelFormatsReadBackAsTextureFormats)
{
    // 14 is the fallback for numbers without an entry, such as 0 and 100000. It also covers 55,
    // although format 18 maps to 55, so this is not a full inverse of the forward table.
    const int back[][2] = {{10, 63}, {20, 9}, {30, 62}, {60, 62}, {65, 16}, {70, 4}, {71, 4}, {115, 17},
        {125, 20}, {80, 14}, {81, 14}, {0, 14}, {55, 14}, {100000, 14}};
    for (const auto& pair : back)
        EXPECT_EQ(pair[1], int(GetTextureFormatFromMetalPixelFormat(MTLPixelFormat(pair[0])))) << pair[0];
}

TEST(MetalFormatsTest, DepthAndStencilFormats)
{
    EXPECT_EQ(0u, GetMetalDepthPixelFormat(0));
    EXPECT_EQ(252u, GetMetalDepthPixelFormat(1));
    // Formats 1 and 2 share the depth format 252, and format 2 differs by its separate stencil
    // format 253. Reading 252 back therefore gives 1, and 2 comes back just from the combined
    // format 260.
    EXPECT_EQ(252u, GetMetalDepthPixelFormat(2));
    EXPECT_EQ(0u, GetMetalStencilPixelFormat(1));
    EXPECT_EQ(253u, GetMetalStencilPixelFormat(2));
    EXPECT_EQ(2, GetDepthFormatFromMetalPixelFormat(260));
    EXPECT_EQ(1, GetDepthFormatFromMetalPixelFormat(252));
    // 0 reads back as format 1, not 0, so a missing depth format cannot be recognised from this
    // result.
    EXPECT_EQ(1, GetDepthFormatFromMetalPixelFormat(0));
}

TEST(MetalFormatsTest, PixelFormatPropertiesOverEveryNumber)
{
    // Numbers missing from the map must report 0 bytes per pixel, which includes the
    // block-compressed formats listed below.
    const std::map<int, uint32_t> bytes = {{10, 1}, {11, 1}, {253, 1}, {20, 2}, {25, 2}, {30, 2}, {31, 2}, {40, 2},
        {41, 2}, {42, 2}, {53, 4}, {55, 4}, {60, 4}, {65, 4}, {70, 4}, {71, 4}, {80, 4}, {81, 4}, {90, 4}, {92, 4},
        {93, 4}, {252, 4}, {554, 4}, {555, 4}, {103, 8}, {105, 8}, {110, 8}, {113, 8}, {115, 8}, {260, 8},
        {552, 8}, {553, 8}, {123, 16}, {125, 16}};
    // Block widths in pixels. A format that is not listed counts as one pixel wide, so callers can
    // divide by the result.
    const std::map<int, uint32_t> blocks = {{160, 16}, {161, 16}, {164, 16}, {165, 16}, {162, 8}, {163, 8},
        {166, 8}, {167, 8}, {170, 4}, {172, 4}, {174, 4}, {176, 4}, {178, 4}, {179, 4}, {180, 4}, {181, 4},
        {182, 4}, {183, 4}, {186, 4}, {204, 4}, {188, 5}, {206, 5}, {190, 6}, {208, 6}, {194, 8}, {212, 8},
        {198, 10}, {216, 10}, {200, 12}, {218, 12}};
    // Having a pixel size is not enough to be copyable: 113, 252, 253 and 260 have one above but
    // are missing here.
    const std::set<int> copyable = {10, 11, 20, 25, 30, 31, 40, 41, 42, 53, 55, 60, 65, 70, 71, 80, 81, 90, 92, 93,
        103, 105, 110, 115, 123, 125, 552, 553, 554, 555};
    const std::set<int> notBlendable = {53, 103, 123, 125, 552, 553, 554, 555};
    // Walks the gaps between known formats as well, so an entry added by mistake is noticed. For
    // 218 the expected results are 0 bytes, a block width of 12, and neither copyable nor
    // blendable.
    for (int format = 0; format < 600; ++format)
    {
        const MTLPixelFormat f = MTLPixelFormat(format);
        EXPECT_EQ(bytes.count(format) ? bytes.at(format) : 0u, GetMetalPixelFormatBytesPerPixel(f)) << format;
        EXPECT_EQ(blocks.count(format) ? blocks.at(format) : 1u, GetMetalPixelFormatBlockWidth(f)) << format;
        EXPECT_EQ(copyable.count(format) != 0, IsMetalCopyCompatiblePixelFormat(f)) << format;
        // Blendable formats are the copyable ones minus the exceptions, so a new copyable format
        // is expected to blend unless it is added to notBlendable.
        EXPECT_EQ(copyable.count(format) != 0 && !notBlendable.count(format), IsMetalBlendablePixelFormat(f)) << format;
    }
}

TEST(MetalFormatsTest, VertexChannelsGiveMetalVertexFormats)
{
    // Rows are channel formats and columns are dimensions 1 to 4, so format 1 with two components
    // is table[1][1] = 25. A 0 in the first column means that there is no one-component version,
    // as in rows 1 to 10.
    const uint32_t table[13][4] = {{28, 29, 30, 31}, {0, 25, 26, 27}, {0, 7, 8, 9}, {0, 7, 8, 9}, {0, 10, 11, 12},
        {0, 19, 20, 21}, {0, 22, 23, 24}, {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 13, 14, 15}, {0, 16, 17, 18},
        {36, 37, 38, 39}, {32, 33, 34, 35}};
    for (uint32_t format = 0; format < 13; ++format)
        for (uint32_t dimension = 1; dimension <= 4; ++dimension)
            EXPECT_EQ(table[format][dimension - 1], GetMetalVertexFormat(format, dimension)) << format << "x" << dimension;
    EXPECT_EQ(0u, GetMetalVertexFormat(13, 1));
    // Dimensions count from 1, so 0 would become index -1 after the subtraction and must be
    // caught, as must 5 at the other end.
    EXPECT_EQ(0u, GetMetalVertexFormat(0, 0));
    EXPECT_EQ(0u, GetMetalVertexFormat(0, 5));
}

TEST(MetalFormatsTest, DataTypesGiveVertexFormatsAndSizes)
{
    struct Row
    {
        // Both functions can give a vertex format, but they do not always agree: type 16 gives 0
        // from the first and 53 from the second. Types 7 to 15 have a size but no vertex format.
        // Three-component types can take the space of four, so types 5 and 6 are both 16 bytes.
        uint32_t type, forType, size, format;
    };
    // Type, GetMetalVertexFormatForDataType, size, GetMetalDataTypeSizeAndFormat's format.
    const Row rows[] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0},
        {3, 28, 4, 28}, {4, 29, 8, 29}, {5, 30, 16, 30}, {6, 31, 16, 31},
        {7, 0, 16, 0}, {8, 0, 32, 0}, {9, 0, 32, 0}, {10, 0, 32, 0}, {11, 0, 64, 0}, {12, 0, 64, 0},
        {13, 0, 32, 0}, {14, 0, 64, 0}, {15, 0, 64, 0},
        {16, 0, 2, 53}, {17, 25, 4, 25}, {18, 26, 8, 26}, {19, 27, 8, 27},
        {20, 0, 8, 0}, {21, 0, 16, 0}, {22, 0, 16, 0}, {23, 0, 16, 0}, {24, 0, 32, 0}, {25, 0, 32, 0},
        {26, 0, 16, 0}, {27, 0, 32, 0}, {28, 0, 32, 0},
        {29, 32, 4, 32}, {30, 33, 8, 33}, {31, 34, 16, 34}, {32, 35, 16, 35},
        {33, 36, 4, 36}, {34, 37, 8, 37}, {35, 38, 16, 38}, {36, 39, 16, 39},
        {37, 0, 2, 50}, {38, 0, 4, 16}, {39, 0, 8, 17}, {40, 0, 8, 18},
        {41, 0, 2, 49}, {42, 13, 4, 13}, {43, 14, 8, 14}, {44, 15, 8, 15},
        {45, 0, 1, 46}, {46, 0, 2, 4}, {47, 0, 4, 5}, {48, 0, 4, 6},
        {49, 0, 1, 45}, {50, 1, 2, 1}, {51, 2, 4, 2}, {52, 3, 4, 3},
        {53, 0, 1, 0}, {54, 0, 2, 0}, {55, 0, 4, 0}, {56, 0, 4, 0},
        {57, 0, 0, 0}, {1000, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.forType, GetMetalVertexFormatForDataType(row.type)) << row.type;
        // 99 is not an expected format, so this shows that the function writes its output even for
        // unknown types, where size and format must both be 0.
        uint32_t format = 99;
        EXPECT_EQ(row.size, GetMetalDataTypeSizeAndFormat(row.type, &format)) << row.type;
        EXPECT_EQ(row.format, format) << row.type;
    }
}
} // namespace
