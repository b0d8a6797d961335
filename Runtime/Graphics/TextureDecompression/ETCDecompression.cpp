/*
 * Turns ETC-family blocks into pixels. The Decompress functions fix a source layout and an output
 * format as template arguments and hand the image to WalkBlocks4x4 with two lambdas, one that
 * decodes a block and one that stores a texel. The decoding lambda reads an 8-byte half as one
 * 64-bit word and passes it to the colour or the EAC decoder, which fill an array of 16 RGBA
 * texels in row order. The colour decoder finds the mode from the block's own bits and lets one
 * mode function write the texels. Apart from constant tables, the decoders here share nothing
 * between blocks.
 */
#include "Runtime/Graphics/TextureDecompression/ETCDecompression.h"
#include <cstring>
#include "Runtime/Graphics/TextureDecompression/BlockWalk.h"

namespace
{
// The row is the sub-block's 3-bit table number, the column the texel's 2-bit index. The high
// index bit gives the sign and the low one picks the larger step, so index 3 of row 1 is -17.
const int kIntensityModifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                       {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                       {33, 106, -33, -106}, {47, 183, -47, -183}};

// Offsets that the T and H modes add to or subtract from all three channels of a colour, picked by
// a 3-bit index.
const int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// The row is the block's 4-bit table number, the column the texel's 3-bit index. Indices 0-3 lower
// the base and 4-7 raise it, except for the zero step in row 13.
const int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// Base plus modifier can leave the byte range at both ends, as in 250 + 183 or 10 - 183, where a
// bare cast would wrap instead of saturating.
inline uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Multiplying by 17 copies the 4 bits into both halves of the byte: 10 becomes 170 and 15 becomes
// 255.
inline int Extend4(uint32_t v)
{
    return static_cast<int>(v * 17);
}
// The top bits are repeated at the bottom so that the full range is reached: 16 becomes 128 | 4 =
// 132 and 31 becomes 255.
inline int Extend5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}
inline int Extend6(uint32_t v)
{
    return static_cast<int>((v << 2) | (v >> 4));
}
// Used for the green of planar blocks: 64 becomes 129 and 127 becomes 255.
inline int Extend7(uint32_t v)
{
    return static_cast<int>((v << 1) | (v >> 6));
}
// Reads 3 bits as two's complement: 0-3 stay as they are and 4-7 become -4 to -1, so 5 gives -3.
inline int SignExtend3(uint32_t v)
{
    return (v & 4) ? static_cast<int>(v) - 8 : static_cast<int>(v);
}

// The 2-bit index of texel (x, y): bit x * 4 + y of the low (lsb) and high (msb) halves of the index word.
inline int TexelIndex(uint32_t indices, int x, int y)
{
    // Counts down the columns: texel (1, 2) has p = 6, so its low bit is bit 6 and its high bit is
    // bit 22.
    const int p = x * 4 + y;
    return static_cast<int>(((indices >> (16 + p)) & 1) << 1 | ((indices >> p) & 1));
}

// Stores by row although the block numbers its texels by column. Colours may arrive out of range
// and are clamped; alpha is cast unchecked, so callers pass 0 or 255.
inline void SetTexel(uint8_t texels[16][4], int x, int y, int r, int g, int b, int a)
{
    uint8_t* t = texels[y * 4 + x];
    t[0] = Clamp255(r);
    t[1] = Clamp255(g);
    t[2] = Clamp255(b);
    t[3] = static_cast<uint8_t>(a);
}

// Individual and differential modes: two sub-blocks, each a base colour plus the intensity modifiers.
void DecodeSubBlocks(uint32_t high, uint32_t indices, const int c1[3], const int c2[3], bool transparentAllowed,
                     uint8_t texels[16][4])
{
    // When clear, the sub-blocks are 2 wide and 4 high, side by side; when set, they are 4 wide
    // and 2 high, one above the other.
    const bool flip = (high & 1) != 0;
    const int tables[2] = {static_cast<int>((high >> 5) & 7), static_cast<int>((high >> 2) & 7)};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int* c = sub == 0 ? c1 : c2;
            const int index = TexelIndex(indices, x, y);
            if (transparentAllowed)
            {
                // Punch-through without the opaque bit: index 2 is transparent and index 0 the base colour.
                if (index == 2)
                {
                    // Colour is zeroed together with alpha, so a transparent texel is black.
                    SetTexel(texels, x, y, 0, 0, 0, 0);
                    continue;
                }
                // Indices 1 and 3 keep the large positive and negative steps of the table; the two
                // small steps are given up for the plain and the transparent texel.
                const int m = index == 0 ? 0 : kIntensityModifiers[tables[sub]][index];
                SetTexel(texels, x, y, c[0] + m, c[1] + m, c[2] + m, 255);
                continue;
            }
            const int m = kIntensityModifiers[tables[sub]][index];
            SetTexel(texels, x, y, c[0] + m, c[1] + m, c[2] + m, 255);
        }
    }
}

// T and H modes: four paint colours selected by the texel index.
void DecodePaintColours(uint32_t indices, const int paint[4][3], bool transparentAllowed, uint8_t texels[16][4])
{
    // Paint values may lie outside 0-255, because the distance is applied without a clamp;
    // SetTexel saturates them.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int index = TexelIndex(indices, x, y);
            if (transparentAllowed && index == 2)
                SetTexel(texels, x, y, 0, 0, 0, 0);
            else
                SetTexel(texels, x, y, paint[index][0], paint[index][1], paint[index][2], 255);
        }
}

// The first colour becomes a paint as it is; the second gives three, one plain and two shifted by
// the distance.
void DecodeTMode(uint32_t high, uint32_t indices, bool transparentAllowed, uint8_t texels[16][4])
{
    // Red is split around bit 26. That bit and bits 29-31 are not read here: they are free to push
    // the red sum out of range, which is what selects this mode.
    const uint32_t r1 = (((high >> 27) & 3) << 2) | ((high >> 24) & 3);
    const int c1[3] = {Extend4(r1), Extend4((high >> 20) & 15), Extend4((high >> 16) & 15)};
    const int c2[3] = {Extend4((high >> 12) & 15), Extend4((high >> 8) & 15), Extend4((high >> 4) & 15)};
    // The index comes from bits 3, 2 and 0, since bit 1 is the mode flag. Bits 1, 0 and 1 give
    // index 5, a distance of 32.
    const int d = kDistances[(((high >> 2) & 3) << 1) | (high & 1)];
    const int paint[4][3] = {{c1[0], c1[1], c1[2]},
                             {c2[0] + d, c2[1] + d, c2[2] + d},
                             {c2[0], c2[1], c2[2]},
                             {c2[0] - d, c2[1] - d, c2[2] - d}};
    DecodePaintColours(indices, paint, transparentAllowed, texels);
}

// Both colours are used in a raised and a lowered form, giving two paints each.
void DecodeHMode(uint32_t high, uint32_t indices, bool transparentAllowed, uint8_t texels[16][4])
{
    const uint32_t r1 = (high >> 27) & 15;
    // Bits 21-23, and bit 18 in the next line, are skipped: they are what pushes the green sum out
    // of range to select this mode.
    const uint32_t g1 = (((high >> 24) & 7) << 1) | ((high >> 20) & 1);
    const uint32_t b1 = (((high >> 19) & 1) << 3) | ((high >> 15) & 7);
    const uint32_t r2 = (high >> 11) & 15, g2 = (high >> 7) & 15, b2 = (high >> 3) & 15;
    // Packs each colour into 12 bits with red on top, so that two colours compare as plain
    // numbers.
    const uint32_t v1 = (r1 << 8) | (g1 << 4) | b1;
    const uint32_t v2 = (r2 << 8) | (g2 << 4) | b2;
    // Two index bits are stored and the lowest comes from the order of the colours, so swapping
    // the colours can change the distance. Stored bits 1 and 0 give index 5 (32) when v1 >= v2,
    // otherwise index 4 (23).
    const int d = kDistances[(((high >> 2) & 1) << 2) | ((high & 1) << 1) | (v1 >= v2 ? 1 : 0)];
    const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const int paint[4][3] = {{c1[0] + d, c1[1] + d, c1[2] + d},
                             {c1[0] - d, c1[1] - d, c1[2] - d},
                             {c2[0] + d, c2[1] + d, c2[2] + d},
                             {c2[0] - d, c2[1] - d, c2[2] - d}};
    DecodePaintColours(indices, paint, transparentAllowed, texels);
}

// Draws a gradient from three colours: one at texel (0, 0), one four texels to the right and one
// four texels down, the last two just outside the block. There are no texel indices, and alpha is
// 255 throughout.
void DecodePlanarMode(uint32_t high, uint32_t low, uint8_t texels[16][4])
{
    const int ro = Extend6((high >> 25) & 63);
    const int go = Extend7((((high >> 24) & 1) << 6) | ((high >> 17) & 63));
    const int bo = Extend6((((high >> 16) & 1) << 5) | (((high >> 11) & 3) << 3) | ((high >> 7) & 7));
    // Bit 1 is stepped over because it is the mode flag, not part of the colour.
    const int rh = Extend6((((high >> 2) & 31) << 1) | (high & 1));
    const int gh = Extend7((low >> 25) & 127);
    const int bh = Extend6((low >> 19) & 63);
    const int rv = Extend6((low >> 13) & 63);
    const int gv = Extend7((low >> 6) & 127);
    const int bv = Extend6(low & 63);
    // The sums are in quarters, so adding 2 before the shift rounds to nearest. With ro = 0, rh =
    // 255 and rv = 0, texel (3, 0) gets (765 + 2) >> 2 = 191. A sum can pass either end of the
    // range and is then clamped.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetTexel(texels, x, y, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                     (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2, (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2,
                     255);
}

// Texels written for a block: RGBA32, RGB565, RGBA4444, RG8 or R8 pixels.
enum class Output
{
    RGBA32,
    RGB565,
    RGBA4444,
    // Two 8-bit channels, 16 bits per pixel in total.
    RG16,
    R8,
};

// Must be constexpr, because the result is a template argument of the block walk. The three 2-byte
// formats share the default case.
constexpr int BytesOf(Output output)
{
    switch (output)
    {
    case Output::RGBA32:
        return 4;
    case Output::R8:
        return 1;
    default:
        return 2;
    }
}

template <Output output>
inline void StoreTexel(uint8_t* p, const uint8_t* t)
{
    uint16_t word;
    if constexpr (output == Output::RGBA32)
        std::memcpy(p, t, 4);
    else if constexpr (output == Output::RGB565)
    {
        // Low bits are dropped without rounding, and alpha is lost: (255, 128, 0) packs to 0xFC00.
        word = static_cast<uint16_t>(((t[0] >> 3) << 11) | ((t[1] >> 2) << 5) | (t[2] >> 3));
        // Copying the bytes puts no alignment demand on p; the word lands in the machine's own
        // byte order.
        std::memcpy(p, &word, 2);
    }
    else if constexpr (output == Output::RGBA4444)
    {
        // Red takes the top nibble and alpha the lowest, so opaque red is 0xF00F.
        word = static_cast<uint16_t>(((t[0] >> 4) << 12) | ((t[1] >> 4) << 8) | ((t[2] >> 4) << 4) | (t[3] >> 4));
        std::memcpy(p, &word, 2);
    }
    else if constexpr (output == Output::RG16)
    {
        p[0] = t[0];
        p[1] = t[1];
    }
    else
        p[0] = t[0];
}

enum class Layout
{
    ColorOnly,        // ETC and ETC2 RGB: colour in bytes 0-7
    PunchThrough,     // ETC2 RGB A1: colour with transparent texels in bytes 0-7
    AlphaThenColor,   // ETC2 RGBA8: alpha in bytes 0-7, colour in 8-15
    RedOnly,          // EAC R
    RedThenGreen,     // EAC RG
};

// One walk per source layout and output, so the per-texel work has no branches on either.
template <Layout layout, Output output>
void WalkBlocks(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    // A layout with two halves takes 16 bytes per block. A new one must be named here too, or the
    // block size would be wrong.
    constexpr int blockBytes = layout == Layout::AlphaThenColor || layout == Layout::RedThenGreen ? 16 : 8;
    constexpr int bytes = BytesOf(output);
    WalkBlocks4x4<uint8_t[4], blockBytes, bytes>(
        src, width, height, dstWidth, dstHeight, dst,
        [](const uint8_t* block, uint8_t texels[16][4]) {
            if constexpr (layout == Layout::ColorOnly)
                DecodeETCColorBlock(ReadETCHalfBlock(block), false, texels);
            else if constexpr (layout == Layout::PunchThrough)
                DecodeETCColorBlock(ReadETCHalfBlock(block), true, texels);
            else if constexpr (layout == Layout::AlphaThenColor)
            {
                // The colour half keeps the alpha the alpha half wrote.
                DecodeETCColorBlock(ReadETCHalfBlock(block + 8), false, texels);
                // Has to run after the colour half, which sets every alpha to 255; this call then
                // replaces channel 3 alone.
                DecodeEACBlock(ReadETCHalfBlock(block), texels, 3);
            }
            else
            {
                // Filled with (0, 0, 0, 255) first; red, then green, written over it.
                for (int i = 0; i < 16; ++i)
                {
                    // The EAC decoder writes a single channel, so the remaining ones need their
                    // values from here.
                    texels[i][0] = texels[i][1] = texels[i][2] = 0;
                    texels[i][3] = 255;
                }
                DecodeEACBlock(ReadETCHalfBlock(block), texels, 0);
                if constexpr (layout == Layout::RedThenGreen)
                    DecodeEACBlock(ReadETCHalfBlock(block + 8), texels, 1);
            }
        },
        [](uint8_t* p, const uint8_t* t) { StoreTexel<output>(p, t); });
}
} // namespace

// Shifting byte by byte puts bytes[0] in bits 56-63 whatever the machine's byte order, and needs
// no alignment. Exactly 8 bytes are read.
uint64_t ReadETCHalfBlock(const uint8_t* bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

void DecodeETCColorBlock(uint64_t block, bool punchThrough, uint8_t texels[16][4])
{
    const uint32_t high = static_cast<uint32_t>(block >> 32);
    const uint32_t low = static_cast<uint32_t>(block);
    // In punch-through blocks the differential bit is the opaque bit and every block is differential.
    const bool differential = punchThrough || ((high >> 1) & 1) != 0;
    // With the flag clear in a punch-through block, index 2 marks a transparent texel; planar
    // blocks have no indices and stay opaque.
    const bool transparentAllowed = punchThrough && ((high >> 1) & 1) == 0;
    if (!differential)
    {
        // Each colour byte holds two 4-bit values, the first colour's in the upper nibble.
        const int c1[3] = {Extend4((high >> 28) & 15), Extend4((high >> 20) & 15), Extend4((high >> 12) & 15)};
        const int c2[3] = {Extend4((high >> 24) & 15), Extend4((high >> 16) & 15), Extend4((high >> 8) & 15)};
        DecodeSubBlocks(high, low, c1, c2, false, texels);
        return;
    }
    const int r = static_cast<int>((high >> 27) & 31), g = static_cast<int>((high >> 19) & 31),
              b = static_cast<int>((high >> 11) & 31);
    // The second colour is the first plus a step of -4 to 3. The sum is kept unwrapped, because
    // leaving the range is itself a signal.
    const int r2 = r + SignExtend3((high >> 24) & 7);
    const int g2 = g + SignExtend3((high >> 16) & 7);
    const int b2 = b + SignExtend3((high >> 8) & 7);
    // A sum outside 0-31, such as 30 + 3 = 33, selects one of the extra modes. Red must be tested
    // before green and green before blue: in a T block the lower bits are paint data and may
    // overflow as well.
    if (r2 < 0 || r2 > 31)
    {
        DecodeTMode(high, low, transparentAllowed, texels);
        return;
    }
    if (g2 < 0 || g2 > 31)
    {
        DecodeHMode(high, low, transparentAllowed, texels);
        return;
    }
    if (b2 < 0 || b2 > 31)
    {
        DecodePlanarMode(high, low, texels);
        return;
    }
    const int c1[3] = {Extend5(static_cast<uint32_t>(r)), Extend5(static_cast<uint32_t>(g)), Extend5(static_cast<uint32_t>(b))};
    const int c2[3] = {Extend5(static_cast<uint32_t>(r2)), Extend5(static_cast<uint32_t>(g2)), Extend5(static_cast<uint32_t>(b2))};
    DecodeSubBlocks(high, low, c1, c2, transparentAllowed, texels);
}

// Changes one channel, which must be 0-3, and leaves the other three as they were.
void DecodeEACBlock(uint64_t block, uint8_t texels[16][4], int channel)
{
    const int base = static_cast<int>((block >> 56) & 255);
    // A multiplier of 0 gives all texels the base value.
    const int multiplier = static_cast<int>((block >> 52) & 15);
    const int* modifiers = kAlphaModifiers[(block >> 48) & 15];
    // Texel indices in column-major order, most significant first.
    for (int i = 0; i < 16; ++i)
    {
        const int x = i / 4, y = i % 4;
        // The 48 index bits lie below the 16 header bits: texel 0 is at shift 45, texel 5, which
        // is (1, 1), at shift 30 and the last at shift 0.
        const int index = static_cast<int>((block >> (45 - 3 * i)) & 7);
        // Base 100, modifier -15 and multiplier 3 give 55.
        texels[y * 4 + x][channel] = Clamp255(base + modifiers[index] * multiplier);
    }
}

void DecompressETCToRGB565(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::ColorOnly, Output::RGB565>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressETCToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::ColorOnly, Output::RGBA32>(src, width, height, dstWidth, dstHeight, dst);
}

// Decoded alpha is 0 or 255, so the 4-bit channel loses none of it.
void DecompressETC2PunchThroughToRGBA4444(const uint8_t* src, int width, int height, int dstWidth, int dstHeight,
                                          uint8_t* dst)
{
    WalkBlocks<Layout::PunchThrough, Output::RGBA4444>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressETC2PunchThroughToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight,
                                        uint8_t* dst)
{
    WalkBlocks<Layout::PunchThrough, Output::RGBA32>(src, width, height, dstWidth, dstHeight, dst);
}

// Alpha is cut to its upper 4 bits, so values that differ in the low nibble alone become equal.
void DecompressETC2RGBAToRGBA4444(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::AlphaThenColor, Output::RGBA4444>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressETC2RGBAToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::AlphaThenColor, Output::RGBA32>(src, width, height, dstWidth, dstHeight, dst);
}

// Green and blue come out as 0 and alpha as 255.
void DecompressEACRToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::RedOnly, Output::RGBA32>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressEACRGToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::RedThenGreen, Output::RGBA32>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressEACRToR8(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::RedOnly, Output::R8>(src, width, height, dstWidth, dstHeight, dst);
}

void DecompressEACRGToRG16(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks<Layout::RedThenGreen, Output::RG16>(src, width, height, dstWidth, dstHeight, dst);
}
