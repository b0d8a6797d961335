/*
 * Decodes BC1 to BC5 blocks into plain 8-bit pixels. Each public function gives Walk a small
 * decoder that fills sixteen four-channel texels from one block, and Walk passes it to
 * WalkBlocks4x4 with a writer that stores the first pixelBytes channels of a texel. The formats
 * are put together from three parts: a colour half, explicit alpha and an interpolated channel.
 * These parts overwrite one another's channels in places, so their order within a decoder matters.
 */
#include "Runtime/Graphics/TextureDecompression/BCDecompression.h"
#include <cstring>
#include "Runtime/Graphics/TextureDecompression/BlockWalk.h"

namespace
{
struct Texel
{
    uint8_t c[4];
};

inline uint64_t ReadLittleEndian(const uint8_t* bytes, int count)
{
    uint64_t v = 0;
    // Starts at the last byte so that the first ends up lowest: the bytes 0x34, 0x12 give 0x1234.
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | bytes[i];
    return v;
}

inline void Expand565(uint32_t c, int rgb[3])
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
    // | 7 = 255, and 16 becomes 128 | 4 = 132.
    rgb[0] = static_cast<int>((r << 3) | (r >> 2));
    rgb[1] = static_cast<int>((g << 2) | (g >> 4));
    rgb[2] = static_cast<int>((b << 3) | (b >> 2));
}

// The BC1 colour half. Only BC1 itself has the three-colour mode with transparent black (first endpoint not
// above the second); the colour halves of BC2 and BC3 always take four colours. Mixed colours round to nearest.
void DecodeColorBlock(const uint8_t* block, bool threeColorMode, Texel texels[16])
{
    const uint32_t c0 = static_cast<uint32_t>(ReadLittleEndian(block, 2));
    const uint32_t c1 = static_cast<uint32_t>(ReadLittleEndian(block + 2, 2));
    const uint32_t indices = static_cast<uint32_t>(ReadLittleEndian(block + 4, 4));
    int a[3], b[3];
    Expand565(c0, a);
    Expand565(c1, b);
    Texel palette[4];
    // The packed 16-bit endpoints are compared, not the expanded colours; equal endpoints count as
    // three-colour mode in BC1.
    const bool fourColors = !threeColorMode || c0 > c1;
    for (int k = 0; k < 3; ++k)
    {
        palette[0].c[k] = static_cast<uint8_t>(a[k]);
        palette[1].c[k] = static_cast<uint8_t>(b[k]);
        // For 255 and 0, four-colour mode gives (510 + 1) / 3 = 170 and three-colour mode gives
        // 256 / 2 = 128.
        palette[2].c[k] = static_cast<uint8_t>(fourColors ? (2 * a[k] + b[k] + 1) / 3 : (a[k] + b[k] + 1) / 2);
        palette[3].c[k] = static_cast<uint8_t>(fourColors ? (a[k] + 2 * b[k] + 1) / 3 : 0);
    }
    palette[0].c[3] = palette[1].c[3] = palette[2].c[3] = 255;
    palette[3].c[3] = fourColors ? 255 : 0;
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
}

// BC2 alpha: sixteen 4-bit values, texel 0 in the lowest bits.
void DecodeExplicitAlpha(const uint8_t* block, Texel texels[16])
{
    const uint64_t bits = ReadLittleEndian(block, 8);
    // Multiplying by 17 spreads 0..15 evenly over 0..255: 8 becomes 136 and 15 becomes 255.
    for (int i = 0; i < 16; ++i)
        texels[i].c[3] = static_cast<uint8_t>(((bits >> (4 * i)) & 15) * 17);
}

// BC3 alpha, BC4 and the halves of BC5: two endpoints and sixteen 3-bit indices. A first endpoint above the
// second gives six mixed values; otherwise four, then 0 and 255.
void DecodeInterpolatedChannel(const uint8_t* block, Texel texels[16], int channel)
{
    const int a0 = block[0], a1 = block[1];
    // Entries 6 and 7 start as the fixed 0 and 255. The second loop below stops before them, while
    // the first overwrites them with mixed values.
    int values[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1)
        for (int i = 2; i < 8; ++i)
            values[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
    else
        for (int i = 2; i < 6; ++i)
            values[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
    const uint64_t bits = ReadLittleEndian(block + 2, 6);
    // Only the chosen channel is written, so the caller has to set any other channel that it
    // outputs.
    for (int i = 0; i < 16; ++i)
        texels[i].c[channel] = static_cast<uint8_t>(values[(bits >> (3 * i)) & 7]);
}

// Gives the channels that BC4 and BC5 do not store their values, black and opaque. It has to run
// before the channel decoding, which it would otherwise wipe out.
void FillRedGreenBlue(Texel texels[16])
{
    for (int i = 0; i < 16; ++i)
    {
        texels[i].c[0] = texels[i].c[1] = texels[i].c[2] = 0;
        texels[i].c[3] = 255;
    }
}

template <int blockBytes, int pixelBytes, typename Decode>
void Walk(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst, Decode decode)
{
    WalkBlocks4x4<Texel, blockBytes, pixelBytes>(src, width, height, dstWidth, dstHeight, dst, decode,
                                                [](uint8_t* p, const Texel& t) { std::memcpy(p, t.c, pixelBytes); });
}
} // namespace

void DecompressDXT1ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<8, 4>(src, width, height, dstWidth, dstHeight, dst,
               [](const uint8_t* block, Texel texels[16]) { DecodeColorBlock(block, true, texels); });
}

void DecompressDXT3ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<16, 4>(src, width, height, dstWidth, dstHeight, dst, [](const uint8_t* block, Texel texels[16]) {
        // The colour half lies in the last 8 bytes but is decoded first, since it sets every alpha
        // to 255 and would overwrite the decoded alpha.
        DecodeColorBlock(block + 8, false, texels);
        DecodeExplicitAlpha(block, texels);
    });
}

void DecompressDXT5ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<16, 4>(src, width, height, dstWidth, dstHeight, dst, [](const uint8_t* block, Texel texels[16]) {
        DecodeColorBlock(block + 8, false, texels);
        DecodeInterpolatedChannel(block, texels, 3);
    });
}

void DecompressBC4ToR8(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    // Only channel 0 is filled, which is enough because a one-byte pixel takes nothing else from
    // the texel.
    Walk<8, 1>(src, width, height, dstWidth, dstHeight, dst,
               [](const uint8_t* block, Texel texels[16]) { DecodeInterpolatedChannel(block, texels, 0); });
}

void DecompressBC4ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<8, 4>(src, width, height, dstWidth, dstHeight, dst, [](const uint8_t* block, Texel texels[16]) {
        FillRedGreenBlue(texels);
        DecodeInterpolatedChannel(block, texels, 0);
    });
}

void DecompressBC5ToRG16(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<16, 2>(src, width, height, dstWidth, dstHeight, dst, [](const uint8_t* block, Texel texels[16]) {
        // Red comes from the first 8 bytes and green from the last 8, each with its own endpoints
        // and indices.
        DecodeInterpolatedChannel(block, texels, 0);
        DecodeInterpolatedChannel(block + 8, texels, 1);
    });
}

void DecompressBC5ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    Walk<16, 4>(src, width, height, dstWidth, dstHeight, dst, [](const uint8_t* block, Texel texels[16]) {
        FillRedGreenBlue(texels);
        DecodeInterpolatedChannel(block, texels, 0);
        DecodeInterpolatedChannel(block + 8, texels, 1);
    });
}
