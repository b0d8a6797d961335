/*
 * Multiplies particle colours by a gradient looked up at each particle's age. Update prepares the
 * gradient's tables, gathers raw array pointers in a ColorGroups and runs one loop chosen by
 * gradient mode and key modes; each loop reads ages, and seeds where a draw is needed, and tints
 * four colours in place. ApplyToParticle does this for a single record, working out the age from
 * its lifetimes instead of the stored percentage.
 */
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include <cstring>
#include "Runtime/ParticleSystem/GradientByteKernels.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
const uint32_t kColorRandomOffset = 0x591BC05Cu;

// Borrowed pointers to the start of each array, valid for one Update call. The same index i
// addresses one particle in all three.
struct ColorGroups
{
    const float* agePercent;
    const uint32_t* seeds;
    uint32_t* colors;
};

// Ages are stored as percentages and gradients take 0 to 1, so 25 becomes 0.25.
Lane4f AgeAt(const ColorGroups& g, size_t i)
{
    return Lane4Load(g.agePercent + i) * Lane4Splat(0.01f);
}

// Reads, multiplies and writes back all four lanes, including those past the end of the range.
// Running twice over a particle therefore tints it twice.
void Tint(const ColorGroups& g, size_t i, Lane4u factor)
{
    Lane4Store(g.colors + i, MultiplyBytes4(Lane4Load(g.colors + i), factor));
}

// One loop per kernel choice, so that no particle tests the mode.
template <GradientByteKernel kKernel>
void OneGradient(const PreparedGradient& table, const ColorGroups& g, size_t first, size_t end)
{
    for (size_t i = first; i < end; i += 4)
        Tint(g, i, kKernel(table, AgeAt(g, i)));
}

// The template arguments are ordered max, then min. The draw comes from the particle's seed, so
// its mix of the two gradients holds while its age moves on.
template <GradientByteKernel kMax, GradientByteKernel kMin>
void TwoGradients(const PreparedGradient tables[2], const ColorGroups& g, size_t first, size_t end)
{
    for (size_t i = first; i < end; i += 4)
    {
        const Lane4f t = AgeAt(g, i);
        const Lane4f r = RandomFromSeed4(Lane4Load(g.seeds + i), kColorRandomOffset);
        Tint(g, i, Evaluate4TwoGradients<kMax, kMin>(tables, t, r));
    }
}

// Evaluates the gradient directly, without the prepared tables, for modes that have no loop of
// their own.
void AnyMode(const MinMaxGradient& gradient, const ColorGroups& g, size_t first, size_t end)
{
    for (size_t i = first; i < end; i += 4)
    {
        const Lane4f r = RandomFromSeed4(Lane4Load(g.seeds + i), kColorRandomOffset);
        Tint(g, i, gradient.Evaluate(AgeAt(g, i), r));
    }
}
} // namespace

ColorModule::ColorModule(MemLabelId label) : gradient(label)
{
    gradient.Reset(kMinMaxGradientColor);
    ResetToDefaults();
}

void ColorModule::ResetToDefaults()
{
    enabled = false;
    gradient.Reset(kMinMaxGradientGradient);
}

void ColorModule::Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    if (first >= end)
        return;
    PreparedGradient tables[2];
    // Fills the tables before any loop is chosen; they only need to outlive the loop that runs
    // below.
    gradient.InitializeOptimized(tables);
    static_assert(sizeof(ColorRGBA32) == sizeof(uint32_t), "packed colours are words");
    const ColorGroups g = {particles.agePercent.data(), particles.randomSeed.data(),
                           reinterpret_cast<uint32_t*>(colors)};
    // Only the gradient modes use these flags. A single gradient goes by the max flag alone and
    // reads tables[0].
    const bool maxFixed = gradient.IsMaxFixed();
    const bool minFixed = gradient.IsMinFixed();
    switch (gradient.GetMode())
    {
        case kMinMaxGradientGradient:
            if (maxFixed)
                return OneGradient<GradientFixedBytes4>(tables[0], g, first, end);
            return OneGradient<GradientBlendBytes4>(tables[0], g, first, end);
        case kMinMaxGradientTwoGradients:
            if (maxFixed && minFixed)
                return TwoGradients<GradientFixedBytes4, GradientFixedBytes4>(tables, g, first, end);
            if (maxFixed)
                return TwoGradients<GradientFixedBytes4, GradientBlendBytes4>(tables, g, first, end);
            if (minFixed)
                return TwoGradients<GradientBlendBytes4, GradientFixedBytes4>(tables, g, first, end);
            return TwoGradients<GradientBlendBytes4, GradientBlendBytes4>(tables, g, first, end);
        default:
            return AnyMode(gradient, g, first, end);
    }
}

ColorRGBA32 ColorModule::ApplyToParticle(const ParticleSystemParticle& particle, ColorRGBA32& color) const
{
    // A start lifetime of zero would divide by zero, so such a particle takes the gradient's
    // start. Otherwise 5 seconds at the start with 2 remaining gives (5 - 2) / 5 = 0.6.
    const float t = particle.startLifetime != 0.0f
                        ? (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime
                        : 0.0f;
    const float r = RandomFromSeed(particle.randomSeed + kColorRandomOffset);
    const uint32_t word = gradient.Evaluate4(Lane4Splat(t), Lane4Splat(r))[0];
    ColorRGBA32 factor;
    // Copies the packed word byte for byte, so the channels keep the order they have in a
    // ColorRGBA32 in memory.
    std::memcpy(&factor, &word, sizeof(factor));
    // Rounds differently from the loops: (x * (c + 1)) >> 8 keeps x under a white factor.
    color = ColorRGBA32(static_cast<uint8_t>((color.r * (factor.r + 1)) >> 8),
                        static_cast<uint8_t>((color.g * (factor.g + 1)) >> 8),
                        static_cast<uint8_t>((color.b * (factor.b + 1)) >> 8),
                        static_cast<uint8_t>((color.a * (factor.a + 1)) >> 8));
    return factor;
}
