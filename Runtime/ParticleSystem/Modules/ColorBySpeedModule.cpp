/*
 * Multiplies a range of particle colours by a gradient looked up at each particle's speed. Update
 * prepares the gradient's tables, picks a loop by gradient mode and key mode, and hands it the
 * caller's colour array, which is changed in place. The loops turn speeds into gradient times one
 * block at a time, then tint four colours per step. EvaluateSingle does the same job for one
 * particle record without the tables. Neither path looks at the enabled flag, so that choice is
 * the caller's.
 */
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/GradientByteKernels.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// Combined with the particle's own seed, so a particle keeps its place between two gradients from
// frame to frame. The loops and EvaluateSingle have to use the same constant.
const uint32_t kColorBySpeedRandomOffset = 0x40EB95E4u;

// What a loop knows of its gradient: the tables, or the gradient itself for the general loop.
struct SpeedTint
{
    const PreparedGradient* tables;
    const MinMaxGradient* gradient;
};

// The seeds stay unnamed because one gradient needs no draw, but the signature has to match
// TintKernel.
template <GradientByteKernel kKernel> Lane4u OneGradient(const SpeedTint& tint, Lane4f t, Lane4u)
{
    return kKernel(tint.tables[0], t);
}

template <GradientByteKernel kMax, GradientByteKernel kMin>
Lane4u TwoGradients(const SpeedTint& tint, Lane4f t, Lane4u seeds)
{
    return Evaluate4TwoGradients<kMax, kMin>(tint.tables, t, RandomFromSeed4(seeds, kColorBySpeedRandomOffset));
}

// Leaves the mode to MinMaxGradient::Evaluate and does not read tint.tables. Only modes without a
// loop of their own come here.
Lane4u AnyMode(const SpeedTint& tint, Lane4f t, Lane4u seeds)
{
    return tint.gradient->Evaluate(t, RandomFromSeed4(seeds, kColorBySpeedRandomOffset));
}

// Used as a template argument, so the kernel is fixed at compile time and the loop itself holds no
// test of the mode.
typedef Lane4u (*TintKernel)(const SpeedTint&, Lane4f, Lane4u);

// The loop all seven share: speeds to times a block at a time, then the tint of each group.
template <TintKernel kTint>
void TintBySpeed(const SpeedTint& tint, const InverseLerpParams& mapping, const ParticleStorage& particles,
                 ColorRGBA32* colors, size_t first, size_t end)
{
    static_assert(sizeof(ColorRGBA32) == sizeof(uint32_t), "packed colours are words");
    uint32_t* words = reinterpret_cast<uint32_t*>(colors);
    const uint32_t* seeds = particles.randomSeed.data();
    alignas(16) float t[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        // Rounds up to whole groups of four: 5 particles left give 8. The lanes past end are
        // multiplied as well, so a range handled in parts must be split at multiples of four
        // counted from first, or some colours are tinted twice.
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        // t restarts at 0 with each block while seeds and colours are indexed from the start of
        // the storage, hence t + i beside begin + i below.
        SpeedFactorGroups(particles, begin, mapping.scale, mapping.offset, t, padded);
        for (size_t i = 0; i < padded; i += 4)
        {
            const Lane4u g = kTint(tint, Lane4Load(t + i), Lane4Load(seeds + begin + i));
            Lane4Store(words + begin + i, MultiplyBytes4(Lane4Load(words + begin + i), g));
        }
    }
}
} // namespace

ColorBySpeedModule::ColorBySpeedModule(MemLabelId label) : gradient(label)
{
    gradient.Reset(kMinMaxGradientColor);
    ResetToDefaults();
}

void ColorBySpeedModule::ResetToDefaults()
{
    enabled = false;
    gradient.Reset(kMinMaxGradientGradient);
    range = Vector2f(0.0f, 1.0f);
}

void ColorBySpeedModule::Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    if (first >= end)
        return;
    PreparedGradient tables[2];
    // Has to come before the switch: the one- and two-gradient loops read these tables and not the
    // gradient. They live on this stack frame and are passed on by pointer.
    gradient.InitializeOptimized(tables);
    switch (gradient.GetMode())
    {
        case kMinMaxGradientGradient:
            return UpdateGradient(particles, colors, first, end, tables);
        case kMinMaxGradientTwoGradients:
            return UpdateTwoGradients(particles, colors, first, end, tables);
        default:
            return TintBySpeed<AnyMode>(SpeedTint{tables, &gradient}, RangeToInverseLerpParams(range.x, range.y),
                                        particles, colors, first, end);
    }
}

// tables[0] goes with IsMaxFixed. The kernel has to match the key mode the table was prepared
// from.
void ColorBySpeedModule::UpdateGradient(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end,
                                        const PreparedGradient tables[2]) const
{
    const SpeedTint tint{tables, &gradient};
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    if (gradient.IsMaxFixed())
        return TintBySpeed<OneGradient<GradientFixedBytes4>>(tint, mapping, particles, colors, first, end);
    TintBySpeed<OneGradient<GradientBlendBytes4>>(tint, mapping, particles, colors, first, end);
}

// Each gradient has its own key mode, which makes four pairings. The template arguments are
// ordered max, then min.
void ColorBySpeedModule::UpdateTwoGradients(const ParticleStorage& particles, ColorRGBA32* colors, size_t first,
                                            size_t end, const PreparedGradient tables[2]) const
{
    const SpeedTint tint{tables, &gradient};
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    const bool maxFixed = gradient.IsMaxFixed();
    const bool minFixed = gradient.IsMinFixed();
    if (maxFixed && minFixed)
        return TintBySpeed<TwoGradients<GradientFixedBytes4, GradientFixedBytes4>>(tint, mapping, particles, colors,
                                                                                   first, end);
    if (maxFixed)
        return TintBySpeed<TwoGradients<GradientFixedBytes4, GradientBlendBytes4>>(tint, mapping, particles, colors,
                                                                                   first, end);
    if (minFixed)
        return TintBySpeed<TwoGradients<GradientBlendBytes4, GradientFixedBytes4>>(tint, mapping, particles, colors,
                                                                                   first, end);
    TintBySpeed<TwoGradients<GradientBlendBytes4, GradientBlendBytes4>>(tint, mapping, particles, colors, first, end);
}

ColorRGBA32 ColorBySpeedModule::EvaluateSingle(const ParticleSystemParticle& particle, ColorRGBA32& color) const
{
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    // The velocities are added before the length is taken, so opposite parts cancel: (3, 0, 0) and
    // (-1, 0, 0) give speed 2, not 4.
    const Vector3f total = particle.velocity + particle.animatedVelocity;
    const float speed = std::sqrt(total.x * total.x + total.y * total.y + total.z * total.z);
    // Speeds outside the range stay at the gradient's ends: with a range of 2 to 6, speed 3 maps
    // to 0.25 and speed 9 to 1.
    const float t = std::min(std::max(speed * mapping.scale + mapping.offset, 0.0f), 1.0f);
    const float r = RandomFromSeed(particle.randomSeed + kColorBySpeedRandomOffset);
    // All four lanes get the same input, so lane 0 holds the answer.
    const uint32_t word = gradient.Evaluate4(Lane4Splat(t), Lane4Splat(r))[0];
    ColorRGBA32 factor;
    std::memcpy(&factor, &word, sizeof(factor));
    // The added 1 lets a factor of 255 act as exactly one: 200 * 256 >> 8 is 200, while a factor
    // of 127 gives 200 * 128 >> 8 = 100.
    color = ColorRGBA32(static_cast<uint8_t>((color.r * (factor.r + 1)) >> 8),
                        static_cast<uint8_t>((color.g * (factor.g + 1)) >> 8),
                        static_cast<uint8_t>((color.b * (factor.b + 1)) >> 8),
                        static_cast<uint8_t>((color.a * (factor.a + 1)) >> 8));
    return factor;
}
