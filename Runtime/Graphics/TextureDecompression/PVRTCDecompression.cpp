/*
 * Decodes PVRTC textures to 8-bit RGBA. For each grid position the main loop reads a 2 x 2 window
 * of blocks in twiddled order, unpacks their modulation into one reused window, and blends their
 * low colours and their high colours separately. Each pixel then mixes its two blended colours by
 * its modulation weight. The pixels produced lie between the four block centres, so the output
 * sits half a block off the block grid and wraps around at the edges.
 */
#include "Runtime/Graphics/TextureDecompression/PVRTCDecompression.h"
#include <cstring>
#include "Runtime/Graphics/TextureDecompression/PVRTCBlockHelpers.h"

namespace
{
using Colour = PVRTCColour8;

struct Block
{
    uint32_t modulation;
    uint32_t colour;
};

// The low (A) and high (B) colours of a block's colour word.
PVRTCColour ColourA(uint32_t data)
{
    PVRTCColour colours[2];
    PVRTCUnpackBlockColours(PVRTCBlock{0, data}, colours);
    return colours[0];
}

PVRTCColour ColourB(uint32_t data)
{
    PVRTCColour colours[2];
    PVRTCUnpackBlockColours(PVRTCBlock{0, data}, colours);
    return colours[1];
}

PVRTCColour Difference(const PVRTCColour& a, const PVRTCColour& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Bilinear interpolation of the four blocks' colours over the window from P's centre, as 8-bit values:
// out[y * wordWidth + x].
void InterpolateColours(const PVRTCColour& p, const PVRTCColour& q, const PVRTCColour& r, const PVRTCColour& s,
                        int wordWidth, Colour* out)
{
    const PVRTCColour qMinusP = Difference(q, p);
    const PVRTCColour sMinusR = Difference(s, r);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < wordWidth; ++x)
        {
            // Any width other than 8 takes the 4 bpp blend.
            if (wordWidth == 8)
                PVRTCInterpolate2bpp(p, qMinusP, r, sMinusR, x, y, out[y * wordWidth + x]);
            else
                PVRTCInterpolate4bpp(p, qMinusP, r, sMinusR, x, y, out[y * wordWidth + x]);
        }
}

// Modulation of a 2 x 2 block window: values and modes indexed [x][y], x < 16, y < 8.
struct ModulationWindow
{
    // Sized for two 8-pixel blocks side by side; at 4 bpp just the first 8 columns are filled.
    int values[16][8];
    int modes[16][8];
};

// The punch-through marker of 4 bpp: weight 4 with alpha 0.
constexpr int kPunchThrough = 14;

void UnpackModulation(const Block& block, int offsetX, int offsetY, bool twoBpp, ModulationWindow& window)
{
    // The lowest bit of the colour word is the modulation flag; what it switches differs between
    // the two formats.
    int mode = static_cast<int>(block.colour & 1);
    uint32_t bits = block.modulation;
    if (twoBpp)
    {
        if (mode)
        {
            // Interpolated modulation: the first bit picks horizontal-and-vertical, or (with bit 20) one
            // direction; the values sit on a checkerboard.
            if (bits & 1)
            {
                // Bit 20 picks the direction but is also the low bit of the value at (4, 2). The
                // high bit of that value is copied over it once the direction is read, so this
                // texel can hold just 0 or 3.
                mode = (bits & (1u << 20)) ? 3 : 2;
                if (bits & (1u << 21))
                    bits |= 1u << 20;
                else
                    bits &= ~(1u << 20);
            }
            // Bit 0 served as a flag, so the value at (0, 0) is rebuilt from bit 1 in the same
            // way. This has to come after bit 0 has been tested.
            if (bits & 2)
                bits |= 1;
            else
                bits &= ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    window.modes[x + offsetX][y + offsetY] = mode;
                    // Half of the 32 texels are stored with 2 bits each, which uses up the word.
                    // The other entries keep old values; ModulationAt reads the stored neighbours
                    // in their place.
                    if (((x ^ y) & 1) == 0)
                    {
                        window.values[x + offsetX][y + offsetY] = static_cast<int>(bits & 3);
                        bits >>= 2;
                    }
                }
        }
        else
        {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    window.modes[x + offsetX][y + offsetY] = 0;
                    // One bit per texel picks an end of kWeights, so the weight is 0 or 8.
                    window.values[x + offsetX][y + offsetY] = (bits & 1) ? 3 : 0;
                    bits >>= 1;
                }
        }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int v = static_cast<int>(bits & 3);
            // With the flag set, 1 is an even mix and 2 is the same mix plus the marker: 14 = 4 +
            // 10.
            if (mode)
                v = v == 1 ? 4 : (v == 2 ? kPunchThrough : (v == 3 ? 8 : 0));
            else
                v = v * 3 - (v > 1 ? 1 : 0); // 0, 3, 5, 8
            // At 4 bpp the finished weight is stored, while at 2 bpp the window holds indices into
            // kWeights.
            window.values[x + offsetX][y + offsetY] = v;
            window.modes[x + offsetX][y + offsetY] = 0;
            bits >>= 2;
        }
}

const int kWeights[4] = {0, 3, 5, 8};

// Gives the weight of colour B in eighths. Interpolated texels read their neighbours, possibly
// from another block, so x and y must stay off the window's border; the caller passes 4-11 and 2-5
// at 2 bpp.
int ModulationAt(const ModulationWindow& w, int x, int y, bool twoBpp)
{
    if (!twoBpp)
        return w.values[x][y];
    const int mode = w.modes[x][y];
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kWeights[w.values[x][y]];
    // Rounded average of four neighbours: 0, 3, 5 and 8 give 18 / 4 = 4.
    if (mode == 1)
        return (kWeights[w.values[x][y - 1]] + kWeights[w.values[x][y + 1]] + kWeights[w.values[x - 1][y]] +
                kWeights[w.values[x + 1][y]] + 2) /
               4;
    // Mode 2 averages left and right, and mode 3 falls through to above and below; 3 and 8 give 12
    // / 2 = 6.
    if (mode == 2)
        return (kWeights[w.values[x - 1][y]] + kWeights[w.values[x + 1][y]] + 1) / 2;
    return (kWeights[w.values[x][y - 1]] + kWeights[w.values[x][y + 1]] + 1) / 2;
}

// 6 gives 4, and 0 would give 1. The arguments come from divided positive ints, so p * 2 does not
// wrap.
uint32_t FloorPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p * 2 <= v)
        p *= 2;
    return p;
}

// Copying the bytes means src needs no 4-byte alignment.
Block ReadBlock(const uint8_t* src, uint32_t index)
{
    Block b;
    std::memcpy(&b.modulation, src + 8 * index, 4);
    std::memcpy(&b.colour, src + 8 * index + 4, 4);
    return b;
}
} // namespace

// In a 4 x 4 grid, block (3, 2) has the parts 10 from x and 4 from y, so its index is 14.
uint32_t PVRTCTwiddleIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    return PVRTCTwiddleY(blocksY, blocksX, y) | PVRTCTwiddleX(blocksY, blocksX, x);
}

void DecompressPVRTC(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst,
                     bool twoBitsPerPixel)
{
    if (width <= 0 || height <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    const int wordWidth = twoBitsPerPixel ? 8 : 4;
    const int wordHeight = 4;
    // A width of 24 pixels at 4 bpp is 6 blocks, rounded down to 4. The wrapping masks and the
    // twiddled index both rely on a power of two.
    const uint32_t blocksX = FloorPowerOfTwo(static_cast<uint32_t>(width / wordWidth > 2 ? width / wordWidth : 2));
    const uint32_t blocksY = FloorPowerOfTwo(static_cast<uint32_t>(height / wordHeight > 2 ? height / wordHeight : 2));
    const int areaWidth = static_cast<int>(blocksX) * wordWidth;
    const int areaHeight = static_cast<int>(blocksY) * wordHeight;
    const size_t pitch = static_cast<size_t>(dstWidth) * 4;
    Colour colourA[32], colourB[32];
    ModulationWindow window{};
    for (uint32_t by = 0; by < blocksY; ++by)
    {
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            // The window of four blocks whose centres surround the pixels decoded here; indices wrap.
            const uint32_t nx = (bx + 1) & (blocksX - 1);
            // The mask equals a modulo for powers of two, so the last row of blocks is paired with
            // row 0.
            const uint32_t ny = (by + 1) & (blocksY - 1);
            const Block p = ReadBlock(src, PVRTCTwiddleIndex(bx, by, blocksX, blocksY));
            const Block q = ReadBlock(src, PVRTCTwiddleIndex(nx, by, blocksX, blocksY));
            const Block r = ReadBlock(src, PVRTCTwiddleIndex(bx, ny, blocksX, blocksY));
            const Block s = ReadBlock(src, PVRTCTwiddleIndex(nx, ny, blocksX, blocksY));
            // All four blocks are unpacked before any pixel is written, because the pixels below
            // cover a quarter of each one.
            UnpackModulation(p, 0, 0, twoBitsPerPixel, window);
            UnpackModulation(q, wordWidth, 0, twoBitsPerPixel, window);
            UnpackModulation(r, 0, wordHeight, twoBitsPerPixel, window);
            UnpackModulation(s, wordWidth, wordHeight, twoBitsPerPixel, window);
            InterpolateColours(ColourA(p.colour), ColourA(q.colour), ColourA(r.colour), ColourA(s.colour), wordWidth,
                               colourA);
            InterpolateColours(ColourB(p.colour), ColourB(q.colour), ColourB(r.colour), ColourB(s.colour), wordWidth,
                               colourB);
            for (int y = 0; y < wordHeight; ++y)
            {
                // Half a block is added because the blend starts at P's centre. With 4 rows of
                // blocks, by = 3 and y = 2 give 16 % 16 = 0, so the last row also fills the top
                // two lines.
                const int py = (static_cast<int>(by) * wordHeight + y + wordHeight / 2) % areaHeight;
                // Skips the line rather than ending the loop, since a later y may wrap back into
                // the destination.
                if (py >= dstHeight)
                    continue;
                for (int x = 0; x < wordWidth; ++x)
                {
                    const int px = (static_cast<int>(bx) * wordWidth + x + wordWidth / 2) % areaWidth;
                    if (px >= dstWidth)
                        continue;
                    // The same half-block shift, this time inside the window, whose origin is P's
                    // corner.
                    int weight = ModulationAt(window, x + wordWidth / 2, y + wordHeight / 2, twoBitsPerPixel);
                    bool transparent = false;
                    // Of the weights that occur, just kPunchThrough is above 10. Taking 10 off
                    // leaves an even mix for the colour, while alpha is forced to 0.
                    if (weight > 10)
                    {
                        transparent = true;
                        weight -= 10;
                    }
                    const Colour& a = colourA[y * wordWidth + x];
                    const Colour& b = colourB[y * wordWidth + x];
                    uint8_t* out = dst + static_cast<size_t>(py) * pitch + static_cast<size_t>(px) * 4;
                    // Weight 0 gives colour A and weight 8 colour B; with 0, 255 and a weight of 3
                    // the result is 765 >> 3 = 95.
                    out[0] = static_cast<uint8_t>(((b.r - a.r) * weight + a.r * 8) >> 3);
                    out[1] = static_cast<uint8_t>(((b.g - a.g) * weight + a.g * 8) >> 3);
                    out[2] = static_cast<uint8_t>(((b.b - a.b) * weight + a.b * 8) >> 3);
                    out[3] = transparent ? 0 : static_cast<uint8_t>(((b.a - a.a) * weight + a.a * 8) >> 3);
                }
            }
        }
    }
}
