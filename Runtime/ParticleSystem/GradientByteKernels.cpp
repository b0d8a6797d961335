#include "Runtime/ParticleSystem/GradientByteKernels.h"

namespace
{
const Lane4u kWhite = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

bool Any(Lane4i mask)
{
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

bool All(Lane4i mask)
{
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

Lane4u Select(Lane4i mask, Lane4u a, Lane4u b)
{
    const Lane4u m = (Lane4u)mask;
    return (a & m) | (b & ~m);
}

// The first index from start at which some lane has t <= times[k], or count when there is none.
int FirstReached(const GradientLookupTable& table, Lane4f t, int start)
{
    int k = start;
    while (k < table.count && !Any(t <= Lane4Splat(table.times[k])))
        ++k;
    return k;
}
} // namespace

Lane4u LerpBytes4(Lane4u a, Lane4u b, Lane4u f)
{
    Lane4u out = Lane4Splat(0u);
    for (int shift = 0; shift < 32; shift += 8)
    {
        const Lane4u ca = (a >> shift) & 0xFFu;
        const Lane4u cb = (b >> shift) & 0xFFu;
        // Wrapping 32-bit arithmetic leaves bits 8..15 as the 16-bit form's.
        const Lane4u step = ((f * (cb - ca) + 128u) >> 8);
        out |= ((ca + step) & 0xFFu) << shift;
    }
    return out;
}

Lane4u MultiplyBytes4(Lane4u x, Lane4u c)
{
    Lane4u out = Lane4Splat(0u);
    for (int shift = 0; shift < 32; shift += 8)
    {
        const Lane4u p = ((x >> shift) & 0xFFu) * ((c >> shift) & 0xFFu) + 128u;
        out |= (((p + (p >> 8)) >> 8) & 0xFFu) << shift;
    }
    return out;
}

Lane4u GradientBlendBytes4(const GradientLookupTable& table, Lane4f t)
{
    Lane4u result = kWhite;
    if (table.count < 2)
        return result;
    int k = FirstReached(table, t, 1);
    Lane4i done = Lane4i{0, 0, 0, 0};
    for (; k < table.count && !All(done); ++k)
    {
        const Lane4f offset = Lane4Min(Lane4Max(t - Lane4Splat(table.times[k - 1]), Lane4Splat(0.0f)), Lane4Splat(1.0f));
        const Lane4f scaled = offset * Lane4Splat(table.inverseWidths[k]) * Lane4Splat(255.0f);
        // Lanes past this span are overwritten later; the clamp only keeps the conversion defined.
        const Lane4u f = (Lane4u)__builtin_convertvector(Lane4Min(scaled, Lane4Splat(65535.0f)), Lane4i);
        uint32_t a, b;
        std::memcpy(&a, &table.colors[k - 1], 4);
        std::memcpy(&b, &table.colors[k], 4);
        const Lane4u value = LerpBytes4(Lane4Splat(a), Lane4Splat(b), f);
        result = Select(done, result, value);
        done |= Lane4Splat(table.times[k]) > t;
    }
    return result;
}

Lane4u GradientFixedBytes4(const GradientLookupTable& table, Lane4f t)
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
