/*
 * Pins down the graphics format table and the functions that read it: names, mappings from texture
 * and render-texture formats, fallback chains, level sizes, predicates and multisample lookups.
 * Most tests walk a list of cases or the whole range of rows. A format's enum value is its row
 * index, so the plain numbers in the chains and loops are rows and can be looked up by position in
 * kDisplayNames. Reordering or inserting a format therefore shifts names, chains and ranges
 * together.
 */
#include <gtest/gtest.h>
#include <vector>
#include <string>
#include "Runtime/Graphics/Format/GraphicsFormat.h"

namespace
{
// The display name of every row, as the device warnings print it.
const char* const kDisplayNames[kGraphicsFormatCount] = {
    "None",
    "R8 sRGB",
    "RG8 sRGB",
    "RGB8 sRGB",
    "RGBA8 sRGB",
    "R8 UNorm",
    "RG8 UNorm",
    "RGB8 UNorm",
    "RGBA8 UNorm",
    "R8 SNorm",
    "RG8 SNorm",
    "RGB8 SNorm",
    "RGBA8 SNorm",
    "R8 UInt",
    "RG8 UInt",
    "RGB8 UInt",
    "RGBA8 UInt",
    "R8 SInt",
    "RG8 SInt",
    "RGB8 SInt",
    "RGBA8 SInt",
    "R16 UNorm",
    "RG16 UNorm",
    "RGB16 UNorm",
    "RGBA16 UNorm",
    "R16 SNorm",
    "RG16 SNorm",
    "RGB16 SNorm",
    "RGBA16 SNorm",
    "R16 UInt",
    "RG16 UInt",
    "RGB16 UInt",
    "RGBA16 UInt",
    "R16 SInt",
    "RG16 SInt",
    "RGB16 SInt",
    "RGBA16 SInt",
    "R32 UInt",
    "RG32 UInt",
    "RGB32 UInt",
    "RGBA32 UInt",
    "R32 SInt",
    "RG32 SInt",
    "RGB32 SInt",
    "RGBA32 SInt",
    "R16 SFloat",
    "RG16 SFloat",
    "RGB16 SFloat",
    "RGBA16 SFloat",
    "R32 SFloat",
    "RG32 SFloat",
    "RGB32 SFloat",
    "RGBA32 SFloat",
    "Luminance8 UNorm",
    "Alpha8 UNorm",
    "Alpha16 UNorm",
    "BGR8 sRGB",
    "BGRA8 sRGB",
    "BGR8 UNorm",
    "BGRA8 UNorm",
    "BGR8 SNorm",
    "BGRA8 SNorm",
    "BGR8 UInt",
    "BGRA8 UInt",
    "BGR8 SInt",
    "BGRA8 SInt",
    "RGBA4 UNorm",
    "BGRA4 UNorm",
    "R5G6B5 UNorm",
    "B5G6B5 UNorm",
    "RGB5A1 UNorm",
    "BGR5A1 UNorm",
    "A1RGB5 UNorm",
    "RGB9E5 UFloat",
    "RG11B10 UFloat",
    "RGB10A2 UNorm",
    "RGB10A2 UInt",
    "RGB10A2 SInt",
    "BGR10A2 UNorm",
    "BGR10A2 UInt",
    "BGR10A2 SInt",
    "BGR10A2XR sRGB",
    "BGR10A2XR UNorm",
    "BGR10XR sRGB",
    "BGR10XR UNorm",
    "BGRA10XR sRGB",
    "BGRA10XR UNorm",
    "ARGB8 sRGB",
    "ARGB8 UNorm",
    "ARGB32 SFloat",
    "D16 UNorm",
    "D24 UNorm",
    "D24 UNorm S8 UInt",
    "D32 SFloat",
    "D32 SFloat S8 UInt",
    "S8 UInt",
    "RGB Compressed DXT1 sRGB",
    "RGB Compressed DXT1 UNorm",
    "RGBA Compressed DXT3 sRGB",
    "RGBA Compressed DXT3 UNorm",
    "RGBA Compressed DXT5 sRGB",
    "RGBA Compressed DXT5 UNorm",
    "R Compressed BC4 UNorm",
    "R Compressed BC4 SNorm",
    "RG Compressed BC5 UNorm",
    "RG Compressed BC5 SNorm",
    "RGB Compressed BC6H UFloat",
    "RGB Compressed BC6H SFloat",
    "RGBA Compressed BC7 sRGB",
    "RGBA Compressed BC7 UNorm",
    "RGB Compressed PVRTC 2BPP sRGB",
    "RGB Compressed PVRTC 2BPP UNorm",
    "RGB Compressed PVRTC 4BPP sRGB",
    "RGB Compressed PVRTC 4BPP UNorm",
    "RGBA Compressed PVRTC 2BPP sRGB",
    "RGBA Compressed PVRTC 2BPP UNorm",
    "RGBA Compressed PVRTC 4BPP sRGB",
    "RGBA Compressed PVRTC 4BPP UNorm",
    "RGB Compressed ETC UNorm",
    "RGB Compressed ETC2 sRGB",
    "RGB Compressed ETC2 UNorm",
    "RGBA Compressed ETC2 punchthrough sRGB",
    "RGBA Compressed ETC2 punchthrough UNorm",
    "RGBA Compressed ETC2 sRGB",
    "RGBA Compressed ETC2 UNorm",
    "R Compressed EAC UNorm",
    "R Compressed EAC SNorm",
    "RG Compressed EAC UNorm",
    "RG Compressed EAC SNorm",
    "RGBA Compressed ASTC4X4 sRGB",
    "RGBA Compressed ASTC4X4 UNorm",
    "RGBA Compressed ASTC5X5 sRGB",
    "RGBA Compressed ASTC5X5 UNorm",
    "RGBA Compressed ASTC6X6 sRGB",
    "RGBA Compressed ASTC6X6 UNorm",
    "RGBA Compressed ASTC8X8 sRGB",
    "RGBA Compressed ASTC8X8 UNorm",
    "RGBA Compressed ASTC10X10 sRGB",
    "RGBA Compressed ASTC10X10 UNorm",
    "RGBA Compressed ASTC12X12 sRGB",
    "RGBA Compressed ASTC12X12 UNorm",
    "YUV",
    "RGBA4 UNorm",
    "RGBA4 UNorm",
    "RGBA4",
    "RGBA4",
    "YUV",
};

TEST(GraphicsFormatTest, EveryRowHasItsDisplayName)
{
    // The array position is the format's value, so a new format needs its name at the same index.
    // Names need not be unique: the rows near the end repeat YUV and RGBA4 UNorm.
    for (uint32_t f = 0; f < kGraphicsFormatCount; ++f)
        EXPECT_EQ(std::string(GetGraphicsFormatName(static_cast<GraphicsFormat>(f)).c_str()), kDisplayNames[f])
            << "row " << f;
}

TEST(GraphicsFormatTest, TextureFormatsMapToTheirLinearOrSRGBRow)
{
    struct Case
    {
        TextureFormat format;
        bool sRGB;
        GraphicsFormat expected;
    };
    // Asking for sRGB picks the sRGB row where one exists. ETC has none of its own and takes the
    // ETC2 one, while Alpha8 stays linear. A crunched format maps to the row of the format it
    // unpacks to.
    const Case cases[] = {
        {kTexFormatETC_RGB4, false, kFormatRGB_ETC_UNorm},      // 118
        {kTexFormatETC_RGB4, true, kFormatRGB_ETC2_SRGB},       // 119
        {kTexFormatAlpha8, true, kFormatA8_UNorm},              // no sRGB cell: the linear one applies
        {kTexFormatRGBA32, true, kFormatRGBA8_SRGB},            // 4
        {kTexFormatARGB32, false, kFormatA8R8G8B8_UNorm},       // 88
        {kTexFormatASTC_RGBA_6x6, true, kFormatRGBA_ASTC6X6_SRGB},
        {kTexFormatETC2_RGBA8Crunched, false, kFormatRGBA_ETC2_UNorm},
        {kTexFormatUnused35, true, kFormatNone},
        {static_cast<TextureFormat>(4000), false, kFormatNone}, // outside the table: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGraphicsFormatFromTextureFormat(c.format, c.sRGB), c.expected) << c.format << " " << c.sRGB;
}

TEST(GraphicsFormatTest, RenderTextureFormatsRoundTripThroughTheDescriptionColumn)
{
    // Going to a graphics format and back must return the starting value, so no two render-texture
    // formats may share a linear row.
    for (int rtf = 0; rtf < kRTFormatCount; ++rtf)
    {
        const GraphicsFormat linear = GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(rtf), false);
        EXPECT_EQ(GetGraphicsFormatRenderTextureFormat(linear), rtf) << rtf;
    }
    // Rows that the render-texture table does not produce still name their render-texture format.
    EXPECT_EQ(GetGraphicsFormatRenderTextureFormat(kFormatR8_SRGB), kRTFormatR8);
    // The way back is many to one: sRGB and reordered rows lead to the same render-texture format
    // as their plain relatives.
    EXPECT_EQ(GetGraphicsFormatRenderTextureFormat(kFormatA2R10G10B10_UNormPack32), kRTFormatARGB2101010);
    EXPECT_EQ(GetGraphicsFormatRenderTextureFormat(kFormatB8G8R8A8_SRGB), kRTFormatBGRA32);
    EXPECT_EQ(GetGraphicsFormatFromRenderTextureFormat(kRTFormatARGB32, true), kFormatRGBA8_SRGB);
    // kRTFormatCount is the answer for a row without a render-texture format.
    EXPECT_EQ(GetGraphicsFormatRenderTextureFormat(kFormatRGBA32_UInt), kRTFormatCount);
}

// Follows a chain as the capability code does: until 0, a self-link or a return to its start.
std::vector<uint32_t> FallbackChain(GraphicsFormat start)
{
    // The chain includes its starting row, so a format without a fallback gives a chain of length
    // one.
    std::vector<uint32_t> chain{start};
    GraphicsFormat f = start;
    for (;;)
    {
        const GraphicsFormat next = GetGraphicsFormatDesc(f).fallbackFormat;
        // These checks catch the end of a chain, a row that links to itself and a ring back to
        // start. A ring entered further along that never meets start again would keep the loop
        // running, so the table must not contain one.
        if (next == kFormatNone || next == f || next == start)
            return chain;
        chain.push_back(next);
        f = next;
    }
}

TEST(GraphicsFormatTest, FallbackChainsEndAtTheirUncompressedFamily)
{
    using Chain = std::vector<uint32_t>;
    // Read as rows: 1 is R8 sRGB and 4 is RGBA8 sRGB, so the fallback keeps the colour space while
    // widening the channels. Likewise BC6H in row 106 goes to RGBA16 SFloat in row 48, then to
    // RGBA32 SFloat in row 52.
    EXPECT_EQ(FallbackChain(kFormatR8_SRGB), (Chain{1, 4}));
    EXPECT_EQ(FallbackChain(kFormatB4G4R4A4_UNormPack16), (Chain{67, 66, 8}));
    EXPECT_EQ(FallbackChain(kFormatA1R5G5B5_UNormPack16), (Chain{72, 71, 70, 8}));
    EXPECT_EQ(FallbackChain(kFormatE5B9G9R9_UFloatPack32), (Chain{73, 47, 48, 52}));
    EXPECT_EQ(FallbackChain(kFormatRGBA_ASTC8X8_SRGB), (Chain{135, 4}));
    EXPECT_EQ(FallbackChain(kFormatRGBA_DXT5_UNorm), (Chain{101, 8}));
    EXPECT_EQ(FallbackChain(kFormatR_BC4_SNorm), (Chain{103, 12}));
    EXPECT_EQ(FallbackChain(kFormatRGB_BC6H_UFloat), (Chain{106, 48, 52}));
    EXPECT_EQ(FallbackChain(kFormatR_EAC_UNorm), (Chain{125, 5, 8}));
    EXPECT_EQ(FallbackChain(kFormatRG_EAC_SNorm), (Chain{128, 10, 12}));
    // Every chain ends: no row links into a loop that skips its start.
    for (uint32_t f = 0; f < kGraphicsFormatCount; ++f)
        EXPECT_LT(FallbackChain(static_cast<GraphicsFormat>(f)).size(), 8u) << f;
}

TEST(GraphicsFormatTest, LevelSizesOfGraphicsFormats)
{
    struct Case
    {
        int width, height;
        GraphicsFormat format;
        uint32_t bytes;
    };
    // Block formats round each side up to whole blocks: 5x9 in EAC is 2x3 blocks of 8 bytes, so
    // 48, and 5x5 in ASTC4X4 is 2x2 blocks of 16, so 64. PVRTC counts bits per pixel above its
    // minimum size: 16x16 at 2 bits is 64 bytes. A side of 0 gives 0 bytes.
    const Case cases[] = {
        {2, 2, kFormatRGB_PVRTC_4Bpp_UNorm, 32}, // measured as an 8x8 level
        {1, 1, kFormatRGB_ETC_UNorm, 8},
        {0, 4, kFormatRGBA8_UNorm, 0},
        {6, 6, kFormatRGB_ETC_UNorm, 32},  // whole blocks, as the block walk reads them
        {6, 6, kFormatRGBA_ETC2_UNorm, 64},
        {5, 9, kFormatR_EAC_UNorm, 48},
        {16, 16, kFormatRGB_PVRTC_2Bpp_UNorm, 64},
        {5, 5, kFormatRGBA_ASTC4X4_UNorm, 64},
        {3, 2, kFormatRGBA8_UNorm, 24},
        {7, 3, kFormatRGBA_DXT1_UNorm, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeGraphicsFormatMipSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " " << c.format;
    // Depth multiplies the level size: 3 * 2 pixels of 4 bytes make 24, times 4 slices is 96.
    EXPECT_EQ(ComputeGraphicsFormatMipSize3D(3, 2, 4, kFormatRGBA8_UNorm), 96u);
    // The minimum is a side length in pixels. It is 16 for PVRTC at 2 bits, 8 at 4 bits and 4 for
    // EAC, but 1 for ASTC4X4 in spite of its 4x4 blocks.
    EXPECT_EQ(GetGraphicsFormatMinimumMipSize(kFormatRGBA_PVRTC_2Bpp_SRGB), 16u);
    EXPECT_EQ(GetGraphicsFormatMinimumMipSize(kFormatRGB_PVRTC_4Bpp_SRGB), 8u);
    EXPECT_EQ(GetGraphicsFormatMinimumMipSize(kFormatRG_EAC_UNorm), 4u);
    EXPECT_EQ(GetGraphicsFormatMinimumMipSize(kFormatRGBA_ASTC4X4_UNorm), 1u);
    // Ten DXT5 pixels give 40 bytes, which is 2.5 blocks of 16, so this width is not rounded up to
    // whole blocks the way the level sizes are.
    EXPECT_EQ(ComputeGraphicsFormatRowBytes(10, kFormatRGBA_DXT5_UNorm), 40u);
    EXPECT_EQ(ComputeGraphicsFormatRowBytes(10, kFormatNone), 0u);
}

TEST(GraphicsFormatTest, DerivedPredicates)
{
    // Half and full floats are separate answers, and a 32-bit float depth format counts as full
    // float too.
    EXPECT_TRUE(IsHalfFloatGraphicsFormat(kFormatRGBA16_SFloat));
    EXPECT_FALSE(IsFloat32GraphicsFormat(kFormatRGBA16_SFloat));
    EXPECT_TRUE(IsFloat32GraphicsFormat(kFormatD32_SFloat));
    EXPECT_FALSE(IsHalfFloatGraphicsFormat(kFormatRGBA16_UNorm));
    EXPECT_TRUE(IsPacked16BitColorGraphicsFormat(kFormatB5G6R5_UNormPack16));
    // RG8 also takes 16 bits per pixel, but its channels are whole bytes, so it is not packed.
    EXPECT_FALSE(IsPacked16BitColorGraphicsFormat(kFormatRG8_UNorm));
    // Rows 141 to 146 are the special ones after the last ASTC format; some are displayed as
    // RGBA4, yet none of them counts as packed.
    for (uint32_t f = 141; f <= 146; ++f)
        EXPECT_FALSE(IsPacked16BitColorGraphicsFormat(static_cast<GraphicsFormat>(f))) << f;
    EXPECT_TRUE(IsDepthGraphicsFormat(kFormatRenderTextureShadowmap));
    // S8 answers to both predicates, since stencil values are unsigned integers.
    EXPECT_TRUE(IsStencilGraphicsFormat(kFormatS8_UInt));
    EXPECT_TRUE(IsIntegerGraphicsFormat(kFormatS8_UInt));
    EXPECT_TRUE(IsSRGBGraphicsFormat(kFormatA2R10G10B10_XRSRGBPack32));
    EXPECT_FALSE(IsSRGBGraphicsFormat(kFormatA8_UNorm));
    // The compressed rows are one unbroken run from DXT1 sRGB at 96 to ASTC12X12 UNorm at 140. The
    // two checks after the loop take S8, the row just before the run, and a YUV row behind it.
    for (uint32_t f = 96; f <= 140; ++f)
        EXPECT_TRUE(IsCompressedGraphicsFormat(static_cast<GraphicsFormat>(f))) << f;
    EXPECT_FALSE(IsCompressedGraphicsFormat(kFormatS8_UInt));
    EXPECT_FALSE(IsCompressedGraphicsFormat(kFormatYUV2));
    // The ARGB swizzle names A, R, G, B as the sources of the R, G, B, A outputs.
    const GraphicsFormatDesc& argb = GetGraphicsFormatDesc(kFormatA8R8G8B8_SRGB);
    EXPECT_EQ(argb.swizzle[0], kFormatSwizzleA);
    EXPECT_EQ(argb.swizzle[1], kFormatSwizzleR);
    EXPECT_EQ(argb.swizzle[3], kFormatSwizzleB);
}

TEST(GraphicsFormatTest, MultisampleTable)
{
    // The index is the base-two logarithm of the sample count: 1 gives 0 and 8 gives 3. A count of
    // 16 is not covered and falls back to index 0, the same as no multisampling.
    EXPECT_EQ(GetMSAASampleCountIndex(1), 0);
    EXPECT_EQ(GetMSAASampleCountIndex(8), 3);
    EXPECT_EQ(GetMSAASampleCountIndex(16), 0);
    EXPECT_EQ(GetMSAAFormatUsage(0), 3);
    EXPECT_EQ(GetMSAAFormatUsage(2), 10);
    // The reverse lookup takes an index, not a count: index 1 stands for 2 samples.
    EXPECT_EQ(GetMSAASampleCount(1), 2);
}
} // namespace
