/*
 * Fills two streams of four floats per particle, each from curves over the particle's age or from
 * a colour gradient. Update goes through the streams, skips those that are disabled or that the
 * storage does not use, and sends the rest to VectorStreamLoop or ColorStreamLoop. Both write
 * straight into the storage's customData arrays, one array per component. Random values come from
 * the particle seeds with an offset per stream, so a particle draws the same values on each
 * update.
 */
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"
#include <algorithm>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// Each component of each stream draws its own value: offset + 4 * stream + component.
const uint32_t kVectorRandomOffset = 0x73A7F7BBu;
// One value per particle for a colour: offset - stream.
const uint32_t kColorRandomOffset = 0x73A7F7BAu;

// One colour stream's inputs and its four output arrays, for r, g, b and a. The pointers are
// borrowed from the storage for one call.
struct ColorStream
{
    const float* agePercent;
    const uint32_t* seeds;
    uint32_t offset;
    float* out[4];
};

// Stored ages are percentages: 40 becomes 0.4. The output array has to be 16-byte aligned in the
// callers that declare it for lane stores.
void Ages(const ColorStream& g, size_t i, float t[4])
{
    Lane4Store(t, Lane4Load(g.agePercent + i) * Lane4Splat(0.01f));
}

void Randoms(const ColorStream& g, size_t i, float r[4])
{
    Lane4Store(r, RandomFromSeed4(Lane4Load(g.seeds + i), g.offset));
}

// Turns four whole colours into one run of four floats in each channel's array. It writes all four
// even when fewer particles remain, so the arrays need room for up to three past end.
void Store(const ColorStream& g, size_t i, const ColorRGBAf colors[4])
{
    for (int k = 0; k < 4; ++k)
    {
        g.out[0][i + k] = colors[k].r;
        g.out[1][i + k] = colors[k].g;
        g.out[2][i + k] = colors[k].b;
        g.out[3][i + k] = colors[k].a;
    }
}

// r = 0 gives low and r = 1 gives high; r is not clamped.
ColorRGBAf Lerp(const ColorRGBAf& low, const ColorRGBAf& high, float r)
{
    return ColorRGBAf(low.r + r * (high.r - low.r), low.g + r * (high.g - low.g), low.b + r * (high.b - low.b),
                      low.a + r * (high.a - low.a));
}

// A gradient the mode names but that was never made reads as the default one.
const Gradient& OrDefault(const Gradient* gradient)
{
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid after the call.
    static const Gradient kDefault;
    return gradient != nullptr ? *gradient : kDefault;
}

template <bool kFixed> void At(const Gradient& gradient, const float t[4], ColorRGBAf out[4])
{
    if (kFixed)
        gradient.Evaluate4Fixed(t, out);
    else
        gradient.Evaluate4Blend(t, out);
}

template <bool kFixed> void OneGradient(const Gradient& high, const ColorStream& g, size_t first, size_t end)
{
    alignas(16) float t[4];
    ColorRGBAf colors[4];
    for (size_t i = first; i < end; i += 4)
    {
        Ages(g, i, t);
        At<kFixed>(high, t, colors);
        Store(g, i, colors);
    }
}

// Mind the orders: the template flags go max, min, while the gradients go low, high. The result is
// written over a, which is then stored.
template <bool kMaxFixed, bool kMinFixed>
void TwoGradients(const Gradient& low, const Gradient& high, const ColorStream& g, size_t first, size_t end)
{
    alignas(16) float t[4], r[4];
    ColorRGBAf a[4], b[4];
    for (size_t i = first; i < end; i += 4)
    {
        Ages(g, i, t);
        Randoms(g, i, r);
        At<kMinFixed>(low, t, a);
        At<kMaxFixed>(high, t, b);
        for (int k = 0; k < 4; ++k)
            a[k] = Lerp(a[k], b[k], r[k]);
        Store(g, i, a);
    }
}

void ColorStreamLoop(const MinMaxGradient& gradient, const ColorStream& g, size_t first, size_t end)
{
    // Fetched for every mode, even those that read neither gradient, so a null pointer has to be
    // handled here.
    const Gradient& high = OrDefault(gradient.GetMaxGradient());
    const Gradient& low = OrDefault(gradient.GetMinGradient());
    // Any key mode other than blend is evaluated as fixed.
    const bool maxFixed = high.GetMode() != kGradientModeBlend;
    const bool minFixed = low.GetMode() != kGradientModeBlend;
    alignas(16) float r[4];
    ColorRGBAf colors[4];
    switch (gradient.GetMode())
    {
        case kMinMaxGradientGradient:
            return maxFixed ? OneGradient<true>(high, g, first, end) : OneGradient<false>(high, g, first, end);
        case kMinMaxGradientTwoGradients:
            if (maxFixed && minFixed)
                return TwoGradients<true, true>(low, high, g, first, end);
            if (maxFixed)
                return TwoGradients<true, false>(low, high, g, first, end);
            if (minFixed)
                return TwoGradients<false, true>(low, high, g, first, end);
            return TwoGradients<false, false>(low, high, g, first, end);
        // The age is not read: each particle keeps one mix of the two colours, set by its seed.
        case kMinMaxGradientTwoColors:
            for (size_t i = first; i < end; i += 4)
            {
                Randoms(g, i, r);
                for (int k = 0; k < 4; ++k)
                    colors[k] = Lerp(gradient.minColor, gradient.maxColor, r[k]);
                Store(g, i, colors);
            }
            return;
        case kMinMaxGradientRandomColor:
            // The age plays no part: the colour stays for the particle's life.
            for (size_t i = first; i < end; i += 4)
            {
                Randoms(g, i, r);
                high.Evaluate4Float(r, colors);
                Store(g, i, colors);
            }
            return;
        // A plain colour, and any mode not listed above, writes maxColor to every particle, so the
        // four colours are filled once before the loop.
        default:
            std::fill(colors, colors + 4, gradient.maxColor);
            for (size_t i = first; i < end; i += 4)
                Store(g, i, colors);
            return;
    }
}

void VectorStreamLoop(const MinMaxCurve* curves, int stream, int components, ParticleStorage& particles, size_t first,
                      size_t end)
{
    // The form of each curve is worked out once per call and reused for every block.
    MinMaxCurveForm forms[4];
    for (int c = 0; c < components; ++c)
        forms[c] = curves[c].GetEvaluateForm();
    alignas(16) float t[kParticleCurveBlock], r[kParticleCurveBlock];
    float* const draws[3] = {r, nullptr, nullptr};
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        // Whole groups of four again: 6 particles left give 8, so up to three floats past end are
        // written.
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        for (int c = 0; c < components; ++c)
        {
            // r is shared by the components and refilled only for a form that draws. For other
            // forms it holds an earlier component's values or nothing set, so FormDraws has to be
            // true whenever the evaluation reads r. Stream 1, component 2 adds 4 * 1 + 2 = 6 to
            // the offset.
            if (FormDraws(forms[c]))
                RandomGroupsFromSeeds(particles.randomSeed.data() + begin,
                                      kVectorRandomOffset + static_cast<uint32_t>(4 * stream + c), draws, padded);
            EvaluateCurveGroups(curves[c], forms[c], t, r, particles.customData[stream][c].data() + begin, padded);
        }
    }
}
} // namespace

// The lists name each element so that all get the label. They are written for two streams of four
// curves and have to grow with kStreamCount.
CustomDataModule::CustomDataModule(MemLabelId label)
    : color{MinMaxGradient(label), MinMaxGradient(label)},
      vector{{MinMaxCurve(label), MinMaxCurve(label), MinMaxCurve(label), MinMaxCurve(label)},
             {MinMaxCurve(label), MinMaxCurve(label), MinMaxCurve(label), MinMaxCurve(label)}}
{
    ResetToDefaults();
}

void CustomDataModule::ResetToDefaults()
{
    enabled = false;
    for (int s = 0; s < kStreamCount; ++s)
    {
        mode[s] = kCustomDataDisabled;
        vectorComponentCount[s] = 4;
        color[s].Reset(kMinMaxGradientColor);
        for (MinMaxCurve& curve : vector[s])
        {
            curve.Reset(kMinMaxCurveScalar, 0.0f);
            // Comes after Reset, so that the curves are built from the new state and not the old
            // one.
            curve.SetPolynomialValid(curve.BuildCurves());
        }
    }
}

void CustomDataModule::Update(ParticleStorage& particles, size_t first, size_t end) const
{
    if (first >= end)
        return;
    for (int s = 0; s < kStreamCount; ++s)
    {
        // The storage has its own say: a stream it does not use is left alone even when the mode
        // asks for it.
        if (mode[s] == kCustomDataDisabled || !particles.usesCustomData[s])
            continue;
        if (mode[s] == kCustomDataVector)
        {
            // Clamped here as well, since the field is public: 0 becomes 1 and 9 becomes 4. A
            // larger count would run past the four curves and forms. Components beyond the count
            // keep their old values.
            VectorStreamLoop(vector[s], s, std::min(std::max(vectorComponentCount[s], 1), 4), particles, first, end);
            continue;
        }
        ParticleFloatArray* out = particles.customData[s];
        // Any mode that is neither disabled nor vector is handled as a colour. The offset is
        // lowered by the stream number, which keeps it below all the vector offsets.
        const ColorStream g = {particles.agePercent.data(),
                               particles.randomSeed.data(),
                               kColorRandomOffset - static_cast<uint32_t>(s),
                               {out[0].data(), out[1].data(), out[2].data(), out[3].data()}};
        ColorStreamLoop(color[s], g, first, end);
    }
}
