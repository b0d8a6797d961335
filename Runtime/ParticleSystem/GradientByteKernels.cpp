/*
 * Looks up gradient colours and mixes packed bytes for four lanes at once in integer arithmetic.
 * The two gradient functions walk the table from the first key that some lane reaches; a mask
 * freezes the lanes that have their colour, and the walk ends when all are frozen or the table
 * runs out. The byte functions split each word into even and odd bytes, giving every byte 16 bits
 * to work in.
 */
#include "Runtime/ParticleSystem/GradientByteKernels.h"

namespace
{
const Lane4u kWhite = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

bool Any(Lane4i mask)
{
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof(halves));
    return (halves[0] | halves[1]) != 0;
}

// Expects comparison masks, whose lanes are all ones or all zeros; the AND of the halves is all
// ones only if every lane is set.
bool All(Lane4i mask)
{
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof(halves));
    return (halves[0] & halves[1]) == ~uint64_t(0);
}

Lane4u Select(Lane4i mask, Lane4u a, Lane4u b)
{
    const Lane4u m = (Lane4u)mask;
    return (a & m) | (b & ~m);
}

// The first index from start at which some lane has t <= times[k], or count when there is none.
int FirstReached(const PreparedGradient& table, Lane4f t, int start)
{
    int k = start;
    while (k < table.count && !Any(t <= Lane4Splat(table.times[k])))
        ++k;
    return k;
}
} // namespace

// Eight 16-bit lanes over the same sixteen bytes: one colour byte in each, so that products and
// differences wrap at 16 bits as the byte formulas ask.
typedef uint16_t Lane8h __attribute__((vector_size(16)));

Lane4u LerpBytes4(Lane4u a, Lane4u b, Lane4u f)
{
    // The factor is repeated in the upper half of each word, so both 16-bit lanes see it.
    const Lane8h f16 = (Lane8h)(f | (f << 16));
    const Lane8h round = (Lane8h)Lane4Splat(0x00800080u);
    const Lane4u bytes = Lane4Splat(0x00FF00FFu);
    const Lane8h aEven = (Lane8h)(a & bytes), bEven = (Lane8h)(b & bytes);
    const Lane8h aOdd = (Lane8h)((a >> 8) & bytes), bOdd = (Lane8h)((b >> 8) & bytes);
    // Negative differences wrap and the final mask undoes it: a = 200, b = 100, f = 128 gives
    // -12672, held as 52864; shifted that is 206, and 200 + 206 = 406 keeps the low byte 150.
    const Lane8h even = aEven + ((f16 * (bEven - aEven) + round) >> 8);
    const Lane8h odd = aOdd + ((f16 * (bOdd - aOdd) + round) >> 8);
    return ((Lane4u)even & bytes) | (((Lane4u)odd & bytes) << 8);
}

Lane4u MultiplyBytes4(Lane4u x, Lane4u c)
{
    const Lane8h round = (Lane8h)Lane4Splat(0x00800080u);
    const Lane4u bytes = Lane4Splat(0x00FF00FFu);
    const Lane8h even = (Lane8h)(x & bytes) * (Lane8h)(c & bytes) + round;
    const Lane8h odd = (Lane8h)((x >> 8) & bytes) * (Lane8h)((c >> 8) & bytes) + round;
    // Divides by 255 without a division: 100 * 50 + 128 = 5128, plus 5128 >> 8 = 20 makes 5148,
    // and >> 8 gives 20. The largest sum, 65153 + 254, still fits 16 bits.
    const Lane4u evenOut = (Lane4u)((even + (even >> 8)) >> 8);
    const Lane4u oddOut = (Lane4u)((odd + (odd >> 8)) >> 8);
    return (evenOut & bytes) | ((oddOut & bytes) << 8);
}

Lane4u GradientBlendBytes4(const PreparedGradient& table, Lane4f t)
{
    Lane4u result = kWhite;
    if (table.count < 2)
        return result;
    // Starts at 1 because each step blends entry k - 1 into entry k.
    int k = FirstReached(table, t, 1);
    Lane4i done = Lane4i{0, 0, 0, 0};
    for (; k < table.count && !All(done); ++k)
    {
        // A time before the first key gets offset 0 and so the first colour.
        const Lane4f offset = Lane4Min(Lane4Max(t - Lane4Splat(table.times[k - 1]), Lane4Splat(0.0f)), Lane4Splat(1.0f));
        const Lane4f scaled = offset * Lane4Splat(table.inverseWidths[k]) * Lane4Splat(255.0f);
        // Lanes past this span are overwritten later; the clamp only keeps the conversion defined.
        const Lane4u f = (Lane4u)__builtin_convertvector(Lane4Min(scaled, Lane4Splat(65535.0f)), Lane4i);
        uint32_t a, b;
        std::memcpy(&a, &table.colors[k - 1], 4);
        std::memcpy(&b, &table.colors[k], 4);
        const Lane4u value = LerpBytes4(Lane4Splat(a), Lane4Splat(b), f);
        result = Select(done, result, value);
        // The test is strict: a lane exactly on times[k] stays open, and the next span, if there
        // is one, starts it at offset 0, which yields that key's colour exactly.
        done |= Lane4Splat(table.times[k]) > t;
    }
    return result;
}

Lane4u GradientFixedBytes4(const PreparedGradient& table, Lane4f t)
{
    Lane4u result = kWhite;
    int k = FirstReached(table, t, 0);
    Lane4i done = Lane4i{0, 0, 0, 0};
    for (; k < table.count && !All(done); ++k)
    {
        uint32_t c;
        std::memcpy(&c, &table.colors[k], 4);
        result = Select(done, result, Lane4Splat(c));
        done |= Lane4Splat(table.times[k]) > t;
    }
    return result;
}
