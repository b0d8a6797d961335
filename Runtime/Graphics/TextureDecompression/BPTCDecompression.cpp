// The BC6H and BC7 halves of BCDecompression.h: the two formats share partitions, anchors and weights.
#include "Runtime/Graphics/TextureDecompression/BCDecompression.h"
#include <cstring>
#include "Runtime/Graphics/TextureDecompression/BlockWalk.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
// Two-subset partitions: bit i set puts texel i (row by row) in subset 1. BC6H uses the first 32.
const uint16_t kPartitions2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8,
    0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE, 0x088C, 0x3110,
    0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696,
    0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720,
    0xC936, 0x936C, 0x39C6, 0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22};

// Three-subset partitions: two bits per texel, texel 0 lowest.
const uint32_t kPartitions3[64] = {
    0xA8685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8,
    0xA5A50000, 0xA0A05050, 0x5555A0A0, 0x5A5A5050,
    0xAA550000, 0xAA555500, 0xAAAA5500, 0x90909090,
    0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250,
    0xA5945040, 0x0A425054, 0xA5A5A500, 0x55A0A0A0,
    0xA8A85454, 0x6A6A4040, 0xA4A45000, 0x1A1A0500,
    0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400,
    0xA08585A0, 0xAA821414, 0x50A4A450, 0x6A5A0200,
    0xA9A58000, 0x5090A0A8, 0xA8A09050, 0x24242424,
    0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50,
    0x500AA550, 0xAAAA4444, 0x66660000, 0xA5A0A5A0,
    0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600,
    0xAA444444, 0x54A854A8, 0x95809580, 0x96969600,
    0xA85454A8, 0x80959580, 0xAA141414, 0x96960000,
    0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000,
    0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254,
};

// The texel of each subset after the first whose index is stored one bit short (its top bit is 0).
const uint8_t kAnchor2[64] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8,  2, 2, 8,
                              8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2,  8, 2, 2,
                              2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2,  15};
// The texel of subset 1 whose index is stored one bit short in a three-subset partition; the table
// below gives the one of subset 2. For partition 0, texel 3 lies in subset 1 and texel 15 in
// subset 2.
const uint8_t kAnchor3Second[64] = {3,  3,  15, 15, 8,  3,  15, 15, 8,  8,  6,  6,  6, 5,  3,  3,  3,  3,  8,  15, 3, 3,
                                    6,  10, 5,  8,  8,  6,  8,  5,  15, 15, 8,  15, 3, 5,  6,  10, 8,  15, 15, 3,  15, 5,
                                    15, 15, 15, 15, 3,  15, 5,  5,  5,  8,  5,  10, 5, 10, 8,  13, 15, 12, 3,  3};
const uint8_t kAnchor3Third[64] = {15, 8,  8,  3,  15, 15, 3,  8,  15, 15, 15, 15, 15, 15, 15, 8, 15, 8,  15, 3,  15, 8,
                                   15, 8,  3,  15, 6,  10, 15, 15, 10, 8,  15, 3,  15, 10, 10, 8, 9,  10, 6,  15, 8,  15,
                                   3,  6,  6,  8,  15, 3,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3,  15, 15, 8};

// Interpolation weights in 64ths for 2, 3 and 4 bit indices. Each table mirrors itself: entries
// equally far from both ends add up to 64 (21 + 43, 9 + 55). Swapping two endpoints and inverting
// the indices therefore gives the same colours, which lets an encoder keep the top bit of an
// anchor index 0.
const int kWeights2[4] = {0, 21, 43, 64};
const int kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
const int kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// Picks the table by index width. Any width other than 2 or 3 gets the 16-entry table, so callers
// must not pass the 0 of an absent index set.
const int* WeightsFor(int bits)
{
    return bits == 2 ? kWeights2 : (bits == 3 ? kWeights3 : kWeights4);
}

inline int Interpolate(int e0, int e1, int weight)
{
    // Adding 32 rounds to nearest, and weights 0 and 64 return the endpoints unchanged. Example: 0
    // and 255 at weight 21 give (5355 + 32) >> 6 = 84. Endpoints up to 0xFFFF still fit an int
    // when multiplied by 64.
    return ((64 - weight) * e0 + weight * e1 + 32) >> 6;
}

// The 128 block bits, read from bit 0 of byte 0 upwards.
class BlockBits
{
public:
    explicit BlockBits(const uint8_t* block)
    {
        // Going from the last byte down leaves byte 0 in the lowest bits of each word, whatever
        // the byte order of the host.
        for (int i = 7; i >= 0; --i)
        {
            m_Low = (m_Low << 8) | block[i];
            m_High = (m_High << 8) | block[i + 8];
        }
    }

    // Takes the next `count` bits (at most 32), the first one read becoming bit 0 of the result. A
    // count of 0 returns 0 and moves nothing, which is how the decoders pass over fields a mode
    // lacks.
    uint32_t Read(int count)
    {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i, ++m_Position)
        {
            // The word is chosen again for each bit, so a field may straddle bits 63 and 64.
            const uint64_t word = m_Position < 64 ? m_Low : m_High;
            v |= static_cast<uint32_t>((word >> (m_Position & 63)) & 1) << i;
        }
        return v;
    }

private:
    uint64_t m_Low = 0;
    uint64_t m_High = 0;
    int m_Position = 0;
};

// Subset of a texel (0 to 15, row by row). Example: two-subset partition 0 is 0xCCCC, so the two
// right-hand texels of each row are in subset 1. With one subset the partition is ignored.
int SubsetOf(int subsets, int partition, int texel)
{
    if (subsets == 2)
        return (kPartitions2[partition] >> texel) & 1;
    if (subsets == 3)
        return static_cast<int>((kPartitions3[partition] >> (2 * texel)) & 3);
    return 0;
}

// Tells whether a texel's index is stored without its top bit: one texel per subset, texel 0
// serving subset 0. The others need a table because they need not be the first texel of their
// subset: two-subset partition 17 (0x008E) starts subset 1 at texel 1, but its anchor is texel 2.
bool IsAnchor(int subsets, int partition, int texel)
{
    if (texel == 0)
        return true;
    if (subsets == 2)
        return texel == kAnchor2[partition];
    if (subsets == 3)
        return texel == kAnchor3Second[partition] || texel == kAnchor3Third[partition];
    return false;
}

// One decoded BC7 texel in r, g, b, a order. The store step copies it to the pixel as it is, so
// the layout must stay that of RGBA32.
struct LdrTexel
{
    uint8_t c[4];
};

// Field widths of one BC7 mode; 0 means the block has no such field. The two P-bit members act as
// flags: one bit per endpoint, or one bit shared by both endpoints of a subset.
struct Bc7Mode
{
    int subsets, partitionBits, rotationBits, indexSelectionBits, colorBits, alphaBits, endpointPBits, sharedPBits,
        indexBits, secondIndexBits;
};

// Indexed by mode number. Mode 0 has 4 partition bits and so reaches just the first 16
// three-subset patterns. The widths of a row must fill the block: mode 4 takes 5 mode, 2 rotation,
// 1 selection, 30 colour, 12 alpha, 31 and 47 index bits, 128 in total.
const Bc7Mode kBc7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0}};

// A stored endpoint value of `bits` bits (its P-bit already appended) widened to 8 by repeating its top bits.
inline int Widen(uint32_t v, int bits)
{
    // Needs 4 to 8 bits, or a shift count turns negative; the mode table yields 5 to 8. Example:
    // the 5-bit value 22 becomes (22 << 3) | (22 >> 2) = 176 | 5 = 181. Zero stays 0, all ones
    // become 255, and 8-bit values pass unchanged.
    return static_cast<int>((v << (8 - bits)) | (v >> (2 * bits - 8)));
}

// Decodes one 16-byte block. BlockBits only moves forward, so the reads below must keep the order
// of the format: mode, partition, rotation, index selection, endpoints, P-bits, indices. Moving
// one of them shifts all that follow.
void DecodeBC7Block(const uint8_t* block, LdrTexel texels[16])
{
    int mode = 0;
    // The mode is the number of zero bits below the lowest set bit: a first byte of 0x40 is mode
    // 6.
    while (mode < 8 && ((block[0] >> mode) & 1) == 0)
        ++mode;
    if (mode == 8)
    {
        // No mode bit: the reserved encoding decodes as transparent black.
        std::memset(texels, 0, sizeof(LdrTexel) * 16);
        return;
    }
    const Bc7Mode& m = kBc7Modes[mode];
    BlockBits bits(block);
    // Skips the zeros and the set bit that ends them.
    bits.Read(mode + 1);
    const int partition = static_cast<int>(bits.Read(m.partitionBits));
    const int rotation = static_cast<int>(bits.Read(m.rotationBits));
    const int indexSelection = static_cast<int>(bits.Read(m.indexSelectionBits));

    // Subset s owns endpoints 2s and 2s + 1.
    const int endpoints = m.subsets * 2;
    uint32_t raw[6][4] = {};
    // Endpoints are stored channel by channel: red of all endpoints, then green, then blue, with
    // alpha last.
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < endpoints; ++e)
            raw[e][c] = bits.Read(m.colorBits);
    for (int e = 0; m.alphaBits > 0 && e < endpoints; ++e)
        raw[e][3] = bits.Read(m.alphaBits);
    uint32_t pBits[6] = {};
    for (int e = 0; m.endpointPBits > 0 && e < endpoints; ++e)
        pBits[e] = bits.Read(1);
    // One bit serves both endpoints of a subset; this is mode 1.
    for (int s = 0; m.sharedPBits > 0 && s < m.subsets; ++s)
        pBits[2 * s] = pBits[2 * s + 1] = bits.Read(1);
    const bool hasPBits = m.endpointPBits > 0 || m.sharedPBits > 0;
    int colors[6][4];
    for (int e = 0; e < endpoints; ++e)
    {
        for (int c = 0; c < 4; ++c)
        {
            const int stored = c < 3 ? m.colorBits : m.alphaBits;
            if (stored == 0)
            {
                // Modes 0 to 3 store no alpha. With 255 at both ends, every weight gives 255, so
                // these blocks come out opaque.
                colors[e][c] = 255;
                continue;
            }
            // The P-bit becomes the lowest bit of all stored channels of its endpoint, alpha
            // included. In mode 6 a stored 127 gives 255 with P-bit 1 and 254 with P-bit 0.
            const uint32_t v = hasPBits ? (raw[e][c] << 1) | pBits[e] : raw[e][c];
            colors[e][c] = Widen(v, hasPBits ? stored + 1 : stored);
        }
    }

    int indices[16], secondIndices[16] = {};
    // Anchor texels read one bit less, and their missing top bit stays 0: a 3-bit anchor index is
    // 0 to 3.
    for (int i = 0; i < 16; ++i)
        indices[i] = static_cast<int>(bits.Read(m.indexBits - (IsAnchor(m.subsets, partition, i) ? 1 : 0)));
    // The second set follows the whole first one. Modes that have it use a single subset, so texel
    // 0 is its one anchor.
    for (int i = 0; m.secondIndexBits > 0 && i < 16; ++i)
        secondIndices[i] = static_cast<int>(bits.Read(m.secondIndexBits - (i == 0 ? 1 : 0)));

    // Modes 4 and 5 weight colour and alpha by separate index sets; the selection bit swaps them.
    const bool swapped = indexSelection != 0;
    // Swapped mode 4 blocks use the 3-bit set for colour and the 2-bit set for alpha. The widths
    // must be swapped together with the indices, or an index would be looked up in the wrong
    // table. Modes without a second set use the first for both.
    const int colorIndexBits = swapped ? m.secondIndexBits : m.indexBits;
    const int alphaIndexBits = m.secondIndexBits == 0 ? m.indexBits : (swapped ? m.indexBits : m.secondIndexBits);
    const int* colorWeights = WeightsFor(colorIndexBits);
    const int* alphaWeights = WeightsFor(alphaIndexBits);
    for (int i = 0; i < 16; ++i)
    {
        const int* e0 = colors[2 * SubsetOf(m.subsets, partition, i)];
        // Endpoint rows are four ints wide and adjacent, so this is the other endpoint of the same
        // subset.
        const int* e1 = e0 + 4;
        const int colorIndex = swapped ? secondIndices[i] : indices[i];
        const int alphaIndex = m.secondIndexBits == 0 ? indices[i] : (swapped ? indices[i] : secondIndices[i]);
        int out[4];
        for (int c = 0; c < 3; ++c)
            out[c] = Interpolate(e0[c], e1[c], colorWeights[colorIndex]);
        out[3] = Interpolate(e0[3], e1[3], alphaWeights[alphaIndex]);
        // Rotation 1, 2 or 3 exchanges alpha with red, green or blue. It must follow the
        // interpolation, because the exchanged channel was stored and weighted as alpha.
        if (rotation != 0)
        {
            const int t = out[3];
            out[3] = out[rotation - 1];
            out[rotation - 1] = t;
        }
        for (int c = 0; c < 4; ++c)
            texels[i].c[c] = static_cast<uint8_t>(out[c]);
    }
}

// One decoded BC6H texel as the bit patterns of four half floats, r, g, b, a.
struct HalfTexel
{
    uint16_t c[4];
};

// BC6H endpoint fields: red, green and blue of endpoints 0-3 (subset 0's pair, then subset 1's).
enum Bc6hField : uint8_t
{
    // The value is channel * 4 + endpoint (B2 is 10). DecodeBC6HBlock computes its indices this
    // way, so the order must not change.
    R0, R1, R2, R3, G0, G1, G2, G3, B0, B1, B2, B3
};

// One run of bits after the mode bits: `count` bits stored into bits low.. of a field, lowest first.
struct Bc6hRun
{
    // Example: {G2, 4, 1} puts the next bit of the block into bit 4 of G2; another run, {G2, 0,
    // 4}, supplies the bits below it.
    uint8_t field, low, count;
};

// Layout of one BC6H mode. `precision` is the width of the first endpoint and of the finished
// values, `deltaBits` the stored width of the others per channel, used when `transformed` is set.
struct Bc6hMode
{
    bool transformed;
    int precision;
    int deltaBits[3];
    int subsets;
    // The last mode fills all 24 entries and has no closing run, so readers must also stop at the
    // end of the array.
    Bc6hRun runs[24]; // ends at the first run of count 0
};

// The 14 modes in the order of their codes 0, 1, 2, 6, 10, ..., 30 and 3, 7, 11, 15. The last fields of the
// one-subset modes with 12 and 16 bits store their top bits highest first, hence the single-bit runs.
const Bc6hMode kBc6hModes[14] = {
    {true, 10, {5, 5, 5}, 2, {{G2, 4, 1}, {B2, 4, 1}, {B3, 4, 1}, {R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 5},
                              {G3, 4, 1}, {G2, 0, 4}, {G1, 0, 5}, {B3, 0, 1}, {G3, 0, 4}, {B1, 0, 5}, {B3, 1, 1},
                              {B2, 0, 4}, {R2, 0, 5}, {B3, 2, 1}, {R3, 0, 5}, {B3, 3, 1}}},
    {true, 7, {6, 6, 6}, 2, {{G2, 5, 1}, {G3, 4, 1}, {G3, 5, 1}, {R0, 0, 7}, {B3, 0, 1}, {B3, 1, 1}, {B2, 4, 1},
                             {G0, 0, 7}, {B2, 5, 1}, {B3, 2, 1}, {G2, 4, 1}, {B0, 0, 7}, {B3, 3, 1}, {B3, 5, 1},
                             {B3, 4, 1}, {R1, 0, 6}, {G2, 0, 4}, {G1, 0, 6}, {G3, 0, 4}, {B1, 0, 6}, {B2, 0, 4},
                             {R2, 0, 6}, {R3, 0, 6}}},
    {true, 11, {5, 4, 4}, 2, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 5}, {R0, 10, 1}, {G2, 0, 4}, {G1, 0, 4},
                              {G0, 10, 1}, {B3, 0, 1}, {G3, 0, 4}, {B1, 0, 4}, {B0, 10, 1}, {B3, 1, 1}, {B2, 0, 4},
                              {R2, 0, 5}, {B3, 2, 1}, {R3, 0, 5}, {B3, 3, 1}}},
    {true, 11, {4, 5, 4}, 2, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 4}, {R0, 10, 1}, {G3, 4, 1}, {G2, 0, 4},
                              {G1, 0, 5}, {G0, 10, 1}, {G3, 0, 4}, {B1, 0, 4}, {B0, 10, 1}, {B3, 1, 1}, {B2, 0, 4},
                              {R2, 0, 4}, {B3, 0, 1}, {B3, 2, 1}, {R3, 0, 4}, {G2, 4, 1}, {B3, 3, 1}}},
    {true, 11, {4, 4, 5}, 2, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 4}, {R0, 10, 1}, {B2, 4, 1}, {G2, 0, 4},
                              {G1, 0, 4}, {G0, 10, 1}, {B3, 0, 1}, {G3, 0, 4}, {B1, 0, 5}, {B0, 10, 1}, {B2, 0, 4},
                              {R2, 0, 4}, {B3, 1, 1}, {B3, 2, 1}, {R3, 0, 4}, {B3, 4, 1}, {B3, 3, 1}}},
    {true, 9, {5, 5, 5}, 2, {{R0, 0, 9}, {B2, 4, 1}, {G0, 0, 9}, {G2, 4, 1}, {B0, 0, 9}, {B3, 4, 1}, {R1, 0, 5},
                             {G3, 4, 1}, {G2, 0, 4}, {G1, 0, 5}, {B3, 0, 1}, {G3, 0, 4}, {B1, 0, 5}, {B3, 1, 1},
                             {B2, 0, 4}, {R2, 0, 5}, {B3, 2, 1}, {R3, 0, 5}, {B3, 3, 1}}},
    {true, 8, {6, 5, 5}, 2, {{R0, 0, 8}, {G3, 4, 1}, {B2, 4, 1}, {G0, 0, 8}, {B3, 2, 1}, {G2, 4, 1}, {B0, 0, 8},
                             {B3, 3, 1}, {B3, 4, 1}, {R1, 0, 6}, {G2, 0, 4}, {G1, 0, 5}, {B3, 0, 1}, {G3, 0, 4},
                             {B1, 0, 5}, {B3, 1, 1}, {B2, 0, 4}, {R2, 0, 6}, {R3, 0, 6}}},
    {true, 8, {5, 6, 5}, 2, {{R0, 0, 8}, {B3, 0, 1}, {B2, 4, 1}, {G0, 0, 8}, {G2, 5, 1}, {G2, 4, 1}, {B0, 0, 8},
                             {G3, 5, 1}, {B3, 4, 1}, {R1, 0, 5}, {G3, 4, 1}, {G2, 0, 4}, {G1, 0, 6}, {G3, 0, 4},
                             {B1, 0, 5}, {B3, 1, 1}, {B2, 0, 4}, {R2, 0, 5}, {B3, 2, 1}, {R3, 0, 5}, {B3, 3, 1}}},
    {true, 8, {5, 5, 6}, 2, {{R0, 0, 8}, {B3, 1, 1}, {B2, 4, 1}, {G0, 0, 8}, {B2, 5, 1}, {G2, 4, 1}, {B0, 0, 8},
                             {B3, 5, 1}, {B3, 4, 1}, {R1, 0, 5}, {G3, 4, 1}, {G2, 0, 4}, {G1, 0, 5}, {B3, 0, 1},
                             {G3, 0, 4}, {B1, 0, 6}, {B2, 0, 4}, {R2, 0, 5}, {B3, 2, 1}, {R3, 0, 5}, {B3, 3, 1}}},
    {false, 6, {6, 6, 6}, 2, {{R0, 0, 6}, {G3, 4, 1}, {B3, 0, 1}, {B3, 1, 1}, {B2, 4, 1}, {G0, 0, 6}, {G2, 5, 1},
                              {B2, 5, 1}, {B3, 2, 1}, {G2, 4, 1}, {B0, 0, 6}, {G3, 5, 1}, {B3, 3, 1}, {B3, 5, 1},
                              {B3, 4, 1}, {R1, 0, 6}, {G2, 0, 4}, {G1, 0, 6}, {G3, 0, 4}, {B1, 0, 6}, {B2, 0, 4},
                              {R2, 0, 6}, {R3, 0, 6}}},
    {false, 10, {10, 10, 10}, 1, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 10}, {G1, 0, 10}, {B1, 0, 10}}},
    {true, 11, {9, 9, 9}, 1, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 9}, {R0, 10, 1}, {G1, 0, 9}, {G0, 10, 1},
                              {B1, 0, 9}, {B0, 10, 1}}},
    {true, 12, {8, 8, 8}, 1, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 8}, {R0, 11, 1}, {R0, 10, 1}, {G1, 0, 8},
                              {G0, 11, 1}, {G0, 10, 1}, {B1, 0, 8}, {B0, 11, 1}, {B0, 10, 1}}},
    {true, 16, {4, 4, 4}, 1, {{R0, 0, 10}, {G0, 0, 10}, {B0, 0, 10}, {R1, 0, 4}, {R0, 15, 1}, {R0, 14, 1}, {R0, 13, 1},
                              {R0, 12, 1}, {R0, 11, 1}, {R0, 10, 1}, {G1, 0, 4}, {G0, 15, 1}, {G0, 14, 1}, {G0, 13, 1},
                              {G0, 12, 1}, {G0, 11, 1}, {G0, 10, 1}, {B1, 0, 4}, {B0, 15, 1}, {B0, 14, 1}, {B0, 13, 1},
                              {B0, 12, 1}, {B0, 11, 1}, {B0, 10, 1}}}};

// The mode of a block's first five bits (two when they end in 0 or 1); -1 for the four reserved codes.
int Bc6hModeOf(BlockBits& bits)
{
    // Codes 0 and 1 are complete after two bits; reading three more would consume endpoint bits.
    // Example: code 14 has low bits 2 and high part 3, giving table index 5; code 7 gives 11; code
    // 19 is reserved.
    const uint32_t low = bits.Read(2);
    if (low < 2)
        return static_cast<int>(low);
    const uint32_t code = low | (bits.Read(3) << 2);
    const int high = static_cast<int>(code >> 2);
    if ((code & 3) == 2)
        return 2 + high; // codes 2, 6, ..., 30
    return high < 4 ? 10 + high : -1; // codes 3, 7, 11, 15
}

// Reads the low `bits` bits as two's complement; v must have no higher bits set. With 5 bits, 15
// stays 15, 16 becomes -16 and 31 becomes -1.
inline int SignExtend(int v, int bits)
{
    return (v & (1 << (bits - 1))) != 0 ? v - (1 << bits) : v;
}

// Unsigned endpoints spread over 0..0xFFFF; the extremes map onto the extremes exactly.
inline int Unquantize(int v, int precision)
{
    // 16-bit endpoints already span the full range.
    if (precision >= 15 || v == 0)
        return v;
    if (v == (1 << precision) - 1)
        return 0xFFFF;
    // Maps to the middle of the step: at precision 10, 512 becomes 32800. The top value 1023 would
    // reach just 65504 here, hence the case above.
    return ((v << 16) + 0x8000) >> precision;
}

// Decodes one 16-byte block: mode, scattered endpoint fields, partition, then indices. Endpoints
// are rebuilt and unquantized before any interpolation, and the result is scaled to half float
// bits last.
void DecodeBC6HBlock(const uint8_t* block, HalfTexel texels[16])
{
    BlockBits bits(block);
    const int modeIndex = Bc6hModeOf(bits);
    if (modeIndex < 0)
    {
        // Reserved modes decode as black.
        for (int i = 0; i < 16; ++i)
            texels[i] = HalfTexel{{0, 0, 0, 0x3C00}};
        return;
    }
    const Bc6hMode& mode = kBc6hModes[modeIndex];
    // Must start at zero, since the runs OR their pieces into the fields.
    int fields[12] = {};
    for (const Bc6hRun& run : mode.runs)
    {
        if (run.count == 0)
            break;
        fields[run.field] |= static_cast<int>(bits.Read(run.count)) << run.low;
    }
    const int partition = mode.subsets == 2 ? static_cast<int>(bits.Read(5)) : 0;
    const int endpoints = mode.subsets * 2;
    int colors[4][3];
    for (int c = 0; c < 3; ++c)
    {
        // The base stays quantized: differences are added to the stored value of endpoint 0, not
        // to the endpoint before, and unquantized afterwards.
        const int base = fields[c * 4];
        // Keeps sums within the precision by wrapping: at 10 bits, base 1020 plus 5 gives 1, and
        // base 3 minus 5 gives 1022.
        const int mask = (1 << mode.precision) - 1;
        for (int e = 0; e < endpoints; ++e)
        {
            int v = fields[c * 4 + e];
            // Transformed modes store the other endpoints as signed differences from the first.
            if (mode.transformed && e > 0)
                v = (base + SignExtend(v, mode.deltaBits[c])) & mask;
            colors[e][c] = Unquantize(v, mode.precision);
        }
    }
    // Two subsets leave 46 bits for indices (16 * 3 less two anchors), one subset 63 (16 * 4 less
    // one).
    const int indexBits = mode.subsets == 2 ? 3 : 4;
    const int* weights = WeightsFor(indexBits);
    for (int i = 0; i < 16; ++i)
    {
        const int index = static_cast<int>(bits.Read(indexBits - (IsAnchor(mode.subsets, partition, i) ? 1 : 0)));
        const int* e0 = colors[2 * SubsetOf(mode.subsets, partition, i)];
        // Rows are three ints wide here, as BC6H stores no alpha.
        const int* e1 = e0 + 3;
        // Scaling by 31/64 turns 0..0xFFFF into half float bits: 0xFFFF becomes 0x7BFF, the
        // largest finite half, so no texel is negative, infinite or NaN.
        for (int c = 0; c < 3; ++c)
            texels[i].c[c] = static_cast<uint16_t>((Interpolate(e0[c], e1[c], weights[index]) * 31) >> 6);
        // 0x3C00 is 1.0 as a half.
        texels[i].c[3] = 0x3C00;
    }
}
} // namespace

void DecompressBC7ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    // The template arguments are the texel type, 16 bytes per block and 4 bytes per pixel; the
    // last must match what the store lambda writes.
    WalkBlocks4x4<LdrTexel, 16, 4>(src, width, height, dstWidth, dstHeight, dst, &DecodeBC7Block,
                                  [](uint8_t* p, const LdrTexel& t) { std::memcpy(p, t.c, 4); });
}

void DecompressBC6HToRGBAHalf(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks4x4<HalfTexel, 16, 8>(src, width, height, dstWidth, dstHeight, dst, &DecodeBC6HBlock,
                                   [](uint8_t* p, const HalfTexel& t) { std::memcpy(p, t.c, 8); });
}

void DecompressBC6HToRGBAFloat(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks4x4<HalfTexel, 16, 16>(src, width, height, dstWidth, dstHeight, dst, &DecodeBC6HBlock,
                                    [](uint8_t* p, const HalfTexel& t) {
                                        const float f[4] = {HalfToFloat(t.c[0]), HalfToFloat(t.c[1]),
                                                            HalfToFloat(t.c[2]), HalfToFloat(t.c[3])};
                                        // Copying bytes asks no float alignment of the
                                        // destination.
                                        std::memcpy(p, f, 16);
                                    });
}

void DecompressBC6HToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst)
{
    WalkBlocks4x4<HalfTexel, 16, 4>(src, width, height, dstWidth, dstHeight, dst, &DecodeBC6HBlock,
                                   [](uint8_t* p, const HalfTexel& t) {
                                       for (int c = 0; c < 4; ++c)
                                       {
                                           const float f = HalfToFloat(t.c[c]);
                                           // Values of 1 and above are caught before the
                                           // conversion, since they can reach 65504 and would wrap
                                           // in a byte. Decoded values are never negative, so no
                                           // lower clamp is needed; 0.5 becomes 128.
                                           p[c] = static_cast<uint8_t>(f >= 1.0f ? 255 : static_cast<int>(f * 255.0f + 0.5f));
                                       }
                                   });
}
