/*
 * Converts rows of pixels between texture formats, with a scalar loop for each pair in the
 * converter table and an SSE2 variant for some of them. The scalar loop is generated from the
 * codecs of the two formats, while the vector functions are written by hand and tied to their
 * pairs through VectorRow. The table is included twice, first to check it against those ties and
 * then to build kConverterRows. InitImageConverterTable spreads these rows over a square table by
 * format index, and the two getters search them by format number.
 */
#include "Runtime/Graphics/Image/ImageRowConverters.h"
#include <emmintrin.h>
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImagePixelCodecs.h"

using namespace ImagePixelCodecs;

namespace
{
// Scalar converters: one loop per pair, the channel rules in the codecs. ------------------------------------

template <int S, int D>
void ConvertRow(const ImageRowArgs& args)
{
    using Src = PixelCodec<S>;
    using Dst = PixelCodec<D>;
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; ++i, s += Src::kBytes, d += Dst::kBytes)
    {
        // Read returns Rgba8 or Rgbaf depending on the codec, so the case has to be chosen at
        // compile time; the discarded branches would not compile for the pair. Going through the
        // wrong type would also cost precision, which is why float to float stays in Rgbaf
        // throughout.
        if constexpr (!Src::kFloat && !Dst::kFloat)
            Dst::Write(d, Src::Read(s));
        else if constexpr (!Src::kFloat && Dst::kFloat)
        {
            const Rgba8 c = Src::Read(s);
            // The two forms are not interchangeable, since multiplying by a rounded 1/255 can
            // differ from the division in the last bit.
            if constexpr (D == 22)
                // The shared-exponent encoder takes 8-bit values divided, not multiplied, by 255.
                Dst::Write(d, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
            else
                Dst::Write(d, {c.r * kByteToFloat, c.g * kByteToFloat, c.b * kByteToFloat, c.a * kByteToFloat});
        }
        else if constexpr (Src::kFloat && !Dst::kFloat)
        {
            const Rgbaf c = Src::Read(s);
            Dst::Write(d, {FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b), FloatToByte(c.a)});
        }
        else
            Dst::Write(d, Src::Read(s));
    }
}

// R16 to float ARGB: all four components are the 16-bit value over 65535, alpha included.
template <>
void ConvertRow<9, 6>(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; ++i, s += 2, d += 16)
    {
        // 65535 becomes exactly 1.0 and 32768 about 0.50001, written to all four floats.
        const float v = Load16(s) / 65535.0f;
        for (int c = 0; c < 4; ++c)
            StoreFloat(d, c, v);
    }
}

// Float ARGB to R16 from the first float (alpha), scaled by 65535 and truncated. Values beyond the range
// saturate at 0 and 65535: a plain cast keeps only the low 16 bits and 1.5 would come out as 32766.
template <>
void ConvertRow<6, 9>(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; ++i, s += 16, d += 2)
    {
        const float v = LoadFloat(s, 0) * 65535.0f;
        uint32_t value = 0;
        // NaN fails both comparisons and stays 0. An input of 0.5 gives 32767.5, which is stored
        // as 32767.
        if (v >= 65535.0f)
            value = 65535;
        else if (v > 0.0f)
            value = static_cast<uint32_t>(v);
        Store16(d, value);
    }
}

// Vector variants: SSE2 on four (eight, sixteen) pixels per step; each writes the same bytes as the scalar
// converter of its pair. -----------------------------------------------------------------------------------

inline __m128i Load128(const uint8_t* p)
{
    // The unaligned load is needed because a row may start at any address, and 3-byte pixels or
    // clipped views often make it do so.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store128(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Byte order of every 32-bit lane reversed.
inline __m128i ByteSwap32(__m128i v)
{
    // SSE2 has no general byte shuffle, so the bytes are swapped within each 16-bit half and 0xB1
    // then exchanges the halves: 0x11223344 becomes 0x22114433 and then 0x44332211.
    const __m128i swapped16 = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(swapped16, 0xB1), 0xB1);
}
inline __m128i RotateRight8(__m128i v)
{
    // Lanes are little-endian, so the first byte in memory moves to the end: A, R, G, B becomes R,
    // G, B, A.
    return _mm_or_si128(_mm_srli_epi32(v, 8), _mm_slli_epi32(v, 24));
}
inline __m128i RotateLeft8(__m128i v)
{
    // The inverse of RotateRight8: the last byte in memory moves to the front, and R, G, B, A
    // becomes A, R, G, B.
    return _mm_or_si128(_mm_slli_epi32(v, 8), _mm_srli_epi32(v, 24));
}
// Swaps bytes 1 and 3 of every lane (A, R, G, B <-> A, B, G, R).
inline __m128i SwapBytes13(__m128i v)
{
    const __m128i keep = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));
    const __m128i b1 = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x0000FF00)), 16);
    const __m128i b3 = _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u))), 16);
    return _mm_or_si128(keep, _mm_or_si128(b1, b3));
}
// Swaps bytes 0 and 2 of every lane (B, G, R, A <-> R, G, B, A).
inline __m128i SwapBytes02(__m128i v)
{
    const __m128i keep = _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF00FF00u)));
    const __m128i b0 = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF)), 16);
    const __m128i b2 = _mm_and_si128(_mm_srli_epi32(v, 16), _mm_set1_epi32(0xFF));
    return _mm_or_si128(keep, _mm_or_si128(b0, b2));
}

// Each step converts four whole pixels, so the count is in effect rounded up: a count of 5 reads
// and writes 32 bytes, not 20. The other vector loops round up to their own step in the same way,
// so the caller must pass a multiple of the step or have room behind both rows.
template <__m128i (*Permute)(__m128i)>
void Permute32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 16)
        Store128(d, Permute(Load128(s)));
}

// The low byte of every lane, four lanes into four bytes.
inline uint32_t PackLowBytes(__m128i v)
{
    // The packs saturate instead of cutting off, so the upper bytes must be cleared first. A lane
    // of 0x0100 should give 0 but would come out as 255 without the mask.
    v = _mm_and_si128(v, _mm_set1_epi32(0xFF));
    v = _mm_packs_epi32(v, v);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// Alpha is the first byte of an ARGB32 pixel and so already the low byte of its lane.
void ARGB32ToAlpha8(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 4)
        Store32(d, PackLowBytes(Load128(s)));
}

// Red is the second byte, and the shift by 8 brings it to where PackLowBytes looks.
void ARGB32ToR8(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 4)
        Store32(d, PackLowBytes(_mm_srli_epi32(Load128(s), 8)));
}

// Four 3-byte pixels, given as their low 24 bits, as three words.
inline void Store4x24(uint8_t* d, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3)
{
    // Pixels 0x030201, 0x060504, 0x090807 and 0x0C0B0A become the words 0x04030201, 0x08070605 and
    // 0x0C0B0A09, which lie in memory as bytes 1 to 12 in order. The masks and shifts discard
    // whatever the inputs hold above bit 23.
    Store32(d, (p0 & 0xFFFFFF) | (p1 << 24));
    Store32(d + 4, ((p1 >> 8) & 0xFFFF) | (p2 << 16));
    Store32(d + 8, ((p2 >> 16) & 0xFF) | (p3 << 8));
}
// Four 3-byte pixels from three words, each in the low 24 bits.
inline void Load4x24(const uint8_t* s, uint32_t p[4])
{
    // Undoes the split of Store4x24: from 0x04030201 and 0x08070605 the second pixel is 0x04 |
    // (0x0605 << 8) = 0x060504. Exactly 12 bytes are read.
    const uint32_t w0 = Load32(s), w1 = Load32(s + 4), w2 = Load32(s + 8);
    p[0] = w0 & 0xFFFFFF;
    p[1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
    p[2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
    p[3] = w2 >> 8;
}
// Exchanges the outer two bytes, 0x030201 to 0x010203. It is its own inverse, so it serves both to
// and from the reversed order.
inline uint32_t Swap24(uint32_t v)
{
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// The identity, there so that both byte orders can share the templates below.
inline uint32_t Keep24(uint32_t v)
{
    return v;
}

// ARGB32 to a 3-byte format, each pixel's R, G, B put in the format's order.
template <uint32_t (*Order)(uint32_t)> void ARGB32To24(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    // The shift by 8 drops alpha from the low byte and leaves R, G, B from low to high, the order
    // that Order starts from.
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 12)
        Store4x24(d, Order(Load32(s) >> 8), Order(Load32(s + 4) >> 8), Order(Load32(s + 8) >> 8),
                  Order(Load32(s + 12) >> 8));
}

// A 3-byte format to ARGB32 with opaque alpha, each pixel put back in R, G, B order.
template <uint32_t (*Order)(uint32_t)> void From24ToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 12, d += 16)
    {
        uint32_t p[4];
        Load4x24(s, p);
        // The mirror of ARGB32To24: colour moves up by 8 bits and 0xFF fills the alpha byte that
        // this frees.
        for (int k = 0; k < 4; ++k)
            Store32(d + 4 * k, 0xFF | (Order(p[k]) << 8));
    }
}

// Four bytes spread into the low bytes of four lanes.
inline __m128i SpreadBytes(const uint8_t* s)
{
    // Interleaving with zero twice widens 8 bits to 16 and then to 32, without sign extension.
    // Only four source bytes are read.
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_cvtsi32_si128(static_cast<int>(Load32(s)));
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero);
}

void LuminanceToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 4, d += 16)
    {
        const __m128i l = SpreadBytes(s);
        // A luminance of 0x80 gives the lane 0x808080FF, which is A = 255 followed by three bytes
        // of 0x80.
        const __m128i rgb = _mm_or_si128(_mm_slli_epi32(l, 8), _mm_or_si128(_mm_slli_epi32(l, 16), _mm_slli_epi32(l, 24)));
        Store128(d, _mm_or_si128(rgb, _mm_set1_epi32(0xFF)));
    }
}

void LuminanceToRGB24(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    // The multiplication copies the byte into three places without a carry: 0x80 * 0x010101 =
    // 0x808080.
    for (uint64_t i = 0; i < args.count; i += 4, s += 4, d += 12)
        Store4x24(d, s[0] * 0x010101u, s[1] * 0x010101u, s[2] * 0x010101u, s[3] * 0x010101u);
}

void R8ToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    // The constant sets alpha, green and blue to 255 and leaves the red byte free, so 0x40 becomes
    // 0xFFFF40FF. The channels that the source lacks come out full, not zero.
    for (uint64_t i = 0; i < args.count; i += 4, s += 4, d += 16)
        Store128(d, _mm_or_si128(_mm_slli_epi32(SpreadBytes(s), 8), _mm_set1_epi32(static_cast<int>(0xFFFF00FFu))));
}

// Sixteen bytes to sixteen floats of value * (1/255).
inline void BytesToFloats16(const uint8_t* s, uint8_t* d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 scale = _mm_set1_ps(kByteToFloat);
    const __m128i v = Load128(s);
    const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
    // Unpacking low before high at both widths keeps the sixteen values in memory order, so part k
    // holds bytes 4k to 4k + 3.
    const __m128i parts[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero), _mm_unpacklo_epi16(hi, zero),
                              _mm_unpackhi_epi16(hi, zero)};
    for (int k = 0; k < 4; ++k)
        _mm_storeu_ps(reinterpret_cast<float*>(d + 16 * k), _mm_mul_ps(_mm_cvtepi32_ps(parts[k]), scale));
}

void BytesToFloats(const ImageRowArgs& args, uint64_t bytesPerPixel)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    // The channels are converted alike, so the pixel size only sets how far i advances: 16 pixels
    // a step for one byte, 8 for two. It must divide 16, or i would fall out of step with the
    // pointers.
    const uint64_t pixelsPerStep = 16 / bytesPerPixel;
    for (uint64_t i = 0; i < args.count; i += pixelsPerStep, s += 16, d += 64)
        BytesToFloats16(s, d);
}

void R8ToRFloat(const ImageRowArgs& args)
{
    BytesToFloats(args, 1);
}

void RG8ToRGFloat(const ImageRowArgs& args)
{
    BytesToFloats(args, 2);
}

// ARGB bytes of four pixels into floats; Order picks the component order of the output.
template <bool ToRGBA>
void ARGB32ToFloats(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    const __m128 scale = _mm_set1_ps(kByteToFloat);
    const __m128i zero = _mm_setzero_si128();
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 64)
    {
        const __m128i v = Load128(s);
        const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        const __m128i parts[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero),
                                  _mm_unpacklo_epi16(hi, zero), _mm_unpackhi_epi16(hi, zero)};
        for (int k = 0; k < 4; ++k)
        {
            __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(parts[k]), scale); // a, r, g, b
            // Moves each component down one lane and alpha from the first to the last, giving r,
            // g, b, a.
            if (ToRGBA)
                f = _mm_shuffle_ps(f, f, _MM_SHUFFLE(0, 3, 2, 1));
            _mm_storeu_ps(reinterpret_cast<float*>(d + 16 * k), f);
        }
    }
}

// Rule of float to 8 bits on four lanes: NaN and negatives to 0, above 1 as 1, x * 255 + 0.5 truncated.
inline __m128i FloatsToBytes(__m128 f)
{
    // The operand order matters: _mm_max_ps returns its second operand when either is NaN, so NaN
    // becomes 0 here and would pass through if the two were exchanged. Clamping first also keeps
    // the later conversion within the integer range.
    f = _mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    // The truncating conversion does not depend on the current rounding mode. An input of 0.5
    // gives 127.5 + 0.5 = 128.
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

inline __m128 LoadFloats(const uint8_t* s)
{
    return _mm_loadu_ps(reinterpret_cast<const float*>(s));
}

void RFloatToR8(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 16, s += 64, d += 16)
    {
        // The lanes already lie between 0 and 255, so neither saturating pack changes a value.
        const __m128i a = _mm_packs_epi32(FloatsToBytes(LoadFloats(s)), FloatsToBytes(LoadFloats(s + 16)));
        const __m128i b = _mm_packs_epi32(FloatsToBytes(LoadFloats(s + 32)), FloatsToBytes(LoadFloats(s + 48)));
        Store128(d, _mm_packus_epi16(a, b));
    }
}

void RFloatToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 16, d += 16)
        Store128(d, _mm_or_si128(_mm_slli_epi32(FloatsToBytes(LoadFloats(s)), 8),
                                 _mm_set1_epi32(static_cast<int>(0xFFFF00FFu))));
}

void RGFloatToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 32, d += 16)
    {
        const __m128 a = LoadFloats(s), b = LoadFloats(s + 16); // r0 g0 r1 g1, r2 g2 r3 g3
        // The first shuffle gathers the even floats into r0 r1 r2 r3 and the second the odd ones
        // into g0 g1 g2 g3.
        const __m128i r = FloatsToBytes(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i g = FloatsToBytes(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i word = _mm_or_si128(_mm_slli_epi32(r, 8), _mm_slli_epi32(g, 16));
        // Blue is missing from the source and is set to 255, as is alpha.
        Store128(d, _mm_or_si128(word, _mm_set1_epi32(static_cast<int>(0xFF0000FFu))));
    }
}

// Components in memory order, each lane's bytes placed by the given shifts.
inline uint32_t PackPixel(__m128i bytes, int s0, int s1, int s2, int s3)
{
    // _mm_store_si128 faults on an address that is not 16-byte aligned, hence the alignas.
    alignas(16) int32_t v[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(v), bytes);
    return (static_cast<uint32_t>(v[0]) << s0) | (static_cast<uint32_t>(v[1]) << s1) |
           (static_cast<uint32_t>(v[2]) << s2) | (static_cast<uint32_t>(v[3]) << s3);
}

void RGBFloatToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    for (uint64_t i = 0; i < args.count; i += 4, s += 48, d += 16)
    {
        // Three loads cover the twelve floats r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3.
        alignas(16) int32_t v[12];
        for (int k = 0; k < 3; ++k)
            _mm_store_si128(reinterpret_cast<__m128i*>(v + 4 * k), FloatsToBytes(LoadFloats(s + 16 * k)));
        // Pixels straddle the vectors, pixel 1 starting in the last lane of the first load, so
        // they are put together from the array, where pixel p starts at v[3 * p].
        for (int p = 0; p < 4; ++p)
            Store32(d + 4 * p, 0xFFu | (static_cast<uint32_t>(v[3 * p]) << 8) | (static_cast<uint32_t>(v[3 * p + 1]) << 16) |
                                   (static_cast<uint32_t>(v[3 * p + 2]) << 24));
    }
}

void RGBAFloatToARGB32(const ImageRowArgs& args)
{
    const uint8_t* s = args.src;
    uint8_t* d = args.dst;
    // The shifts put r, g and b into bytes 1 to 3 and alpha, the last component, into byte 0.
    for (uint64_t i = 0; i < args.count; i += 4, s += 64, d += 16)
        for (int p = 0; p < 4; ++p)
            Store32(d + 4 * p, PackPixel(FloatsToBytes(LoadFloats(s + 16 * p)), 8, 16, 24, 0));
}

template <int S, int D>
struct VectorRow
{
    // The answer for pairs without a vector variant; kConverterRows stores this null pointer as it
    // is.
    static constexpr ImageRowFunction kFunction = nullptr;
    // Separate from the pointer: a sanitized build cannot compare function addresses in a constant.
    static constexpr bool kPresent = false;
};

// The specialisations have to stand before the asserts and kConverterRows below, since C++ does
// not allow specialising a template for arguments it has already been instantiated with.
#define VECTOR_ROW(s, d, function)                                                                                     \
    template <>                                                                                                        \
    struct VectorRow<s, d>                                                                                             \
    {                                                                                                                  \
        static constexpr ImageRowFunction kFunction = &function;                                                       \
        static constexpr bool kPresent = true;                                                                         \
    };
// SwapBytes13, SwapBytes02 and ByteSwap32 undo themselves and can serve both directions of a pair,
// while the two rotations undo each other. A pair added here also needs a nonzero granularity in
// the converter table, or the assert below stops the build.
VECTOR_ROW(5, 1, ARGB32ToAlpha8)
VECTOR_ROW(5, 3, ARGB32To24<Keep24>)
VECTOR_ROW(5, 8, ARGB32To24<Swap24>)
VECTOR_ROW(5, 1000, Permute32<SwapBytes13>)
VECTOR_ROW(5, 14, Permute32<ByteSwap32>)
VECTOR_ROW(5, 4, Permute32<RotateRight8>)
VECTOR_ROW(5, 63, ARGB32ToR8)
VECTOR_ROW(5, 20, ARGB32ToFloats<true>)
VECTOR_ROW(5, 6, ARGB32ToFloats<false>)
VECTOR_ROW(1001, 5, LuminanceToARGB32)
VECTOR_ROW(1001, 3, LuminanceToRGB24)
VECTOR_ROW(3, 5, From24ToARGB32<Keep24>)
VECTOR_ROW(8, 5, From24ToARGB32<Swap24>)
VECTOR_ROW(1000, 5, Permute32<SwapBytes13>)
VECTOR_ROW(14, 5, Permute32<ByteSwap32>)
VECTOR_ROW(14, 1000, Permute32<RotateLeft8>)
VECTOR_ROW(14, 4, Permute32<SwapBytes02>)
VECTOR_ROW(4, 5, Permute32<RotateLeft8>)
VECTOR_ROW(4, 1000, Permute32<ByteSwap32>)
VECTOR_ROW(63, 5, R8ToARGB32)
VECTOR_ROW(63, 18, R8ToRFloat)
VECTOR_ROW(62, 19, RG8ToRGFloat)
VECTOR_ROW(18, 5, RFloatToARGB32)
VECTOR_ROW(18, 63, RFloatToR8)
VECTOR_ROW(19, 5, RGFloatToARGB32)
VECTOR_ROW(23, 5, RGBFloatToARGB32)
VECTOR_ROW(20, 5, RGBAFloatToARGB32)
#undef VECTOR_ROW

// A vector variant exactly where the table gives it a granularity.
#define IMAGE_CONVERTER(s, d, granularity, slack)                                                                      \
    static_assert((granularity != 0) == VectorRow<s, d>::kPresent, "vector variant of " #s " to " #d);
#include "Runtime/Graphics/Image/ImageConverterTable.inc"
#undef IMAGE_CONVERTER

struct ConverterRow
{
    int source;
    int destination;
    ImageConverterEntry entry;
};

// Granularity goes into the low byte and slack into the high byte, so 4 and 1 are stored as
// 0x0104. Both have to stay below 256, or granularity would run into slack and the cast would cut
// slack off.
constexpr ConverterRow kConverterRows[] = {
#define IMAGE_CONVERTER(s, d, granularity, slack)                                                                      \
    {s, d, {&ConvertRow<s, d>, VectorRow<s, d>::kFunction, static_cast<uint16_t>((granularity) | ((slack) << 8))}},
#include "Runtime/Graphics/Image/ImageConverterTable.inc"
#undef IMAGE_CONVERTER
};

// Has to be changed together with the table, so a pair cannot be added or dropped unnoticed.
static_assert(sizeof(kConverterRows) / sizeof(kConverterRows[0]) == 129, "129 row converters");

// A linear search over all rows that returns the first match, or null for an unlisted pair. The
// pointer refers to constant data and stays valid.
const ConverterRow* FindRow(int source, int destination)
{
    for (const ConverterRow& row : kConverterRows)
        if (row.source == source && row.destination == destination)
            return &row;
    return nullptr;
}
} // namespace

// Writes only the cells of listed pairs, so the caller has to clear the others beforehand. The
// source index selects the row and the destination index the column. Indices are used because raw
// format numbers reach 1001 and would need a huge, nearly empty table.
void InitImageConverterTable(ImageConverterEntry* table)
{
    for (const ConverterRow& row : kConverterRows)
    {
        const int s = GetImageFormatIndex(static_cast<TextureFormat>(row.source));
        const int d = GetImageFormatIndex(static_cast<TextureFormat>(row.destination));
        table[s * kImageConverterTableSide + d] = row.entry;
    }
}

ImageRowFunction GetScalarRowConverter(int sourceFormat, int destinationFormat)
{
    const ConverterRow* row = FindRow(sourceFormat, destinationFormat);
    return row != nullptr ? row->entry.scalar : nullptr;
}

// Null means either that the pair is not listed or that it has only a scalar converter, so
// GetScalarRowConverter must be asked before a conversion is taken as impossible.
ImageRowFunction GetVectorRowConverter(int sourceFormat, int destinationFormat)
{
    const ConverterRow* row = FindRow(sourceFormat, destinationFormat);
    return row != nullptr ? row->entry.vector : nullptr;
}
