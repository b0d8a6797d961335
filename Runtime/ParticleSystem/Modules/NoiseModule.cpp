/*
 * Sets up the noise module and lets its noise scale the particle sizes. Construction and reset end
 * in the same default values, with remap curves that leave the noise unchanged within their range.
 * The size step reads the impulses that Update leaves in the particle storage, so it has to come
 * after the noise step; it works through blocks of particles, four lanes at a time.
 */
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include <algorithm>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
const uint32_t kSizeAmountRandomOffset = 0x38683AAFu;

// The remap's identity over one noise sample: -1 at 0 to 1 at 1.
void ResetRemap(MinMaxCurve& curve)
{
    curve.Reset(kMinMaxCurveCurve, 1.0f);
    Keyframe line[2] = {Keyframe(0.0f, -1.0f), Keyframe(1.0f, 1.0f)};
    // The tangent is the rise over the run, (1 - -1) / (1 - 0) = 2, so the segment between the
    // keys is straight: 0.25 gives -0.5.
    for (Keyframe& key : line)
        key.inSlope = key.outSlope = 2.0f;
    AnimationCurve& high = curve.GetOrCreateMaxCurve();
    high.AssignKeys(line, line + 2);
    high.InvalidateCache();
    curve.SetPolynomialValid(curve.BuildCurves());
}
} // namespace

NoiseModule::NoiseModule(MemLabelId label)
    : strength(label), strengthY(label), strengthZ(label), scrollSpeed(label), remap(label), remapY(label),
      remapZ(label), positionAmount(label), rotationAmount(label), sizeAmount(label), m_ScrollOffset(0.0f)
{
    for (MinMaxCurve* curve : {&strength, &strengthY, &strengthZ, &scrollSpeed, &remap, &remapY, &remapZ,
                               &positionAmount, &rotationAmount, &sizeAmount})
        curve->Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void NoiseModule::ResetToDefaults()
{
    enabled = false;
    strength.Reset(kMinMaxCurveScalar, 1.0f);
    strengthY.Reset(kMinMaxCurveScalar, 1.0f);
    strengthZ.Reset(kMinMaxCurveScalar, 1.0f);
    frequency = 0.5f;
    separateAxes = false;
    damping = true;
    octaves = 1;
    octaveMultiplier = 0.5f;
    octaveScale = 2.0f;
    quality = 2;
    scrollSpeed.Reset(kMinMaxCurveScalar, 0.0f);
    ResetRemap(remap);
    ResetRemap(remapY);
    ResetRemap(remapZ);
    remapEnabled = false;
    positionAmount.Reset(kMinMaxCurveScalar, 1.0f);
    rotationAmount.Reset(kMinMaxCurveScalar, 0.0f);
    sizeAmount.Reset(kMinMaxCurveScalar, 0.0f);
    m_ScrollOffset = 0.0f;
}

void NoiseModule::UpdateSize(ParticleStorage& particles, bool sizeWritten, size_t first, size_t end) const
{
    if (sizeAmount.GetScalar() == 0.0f || !particles.usesNoiseImpulse || !particles.usesCurrentSize || first >= end)
        return;
    const int axes = particles.uses3DSize ? 3 : 1;
    const MinMaxCurveForm form = sizeAmount.GetEvaluateForm();
    const Lane4f half = Lane4Splat(0.5f), one = Lane4Splat(1.0f), zero = Lane4Splat(0.0f);
    alignas(16) float t[kParticleCurveBlock], r[kParticleCurveBlock], amount[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        // Rounds the last block up to whole groups, 5 particles to 8, so up to three entries past
        // end are read and written; the arrays need room for them.
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        float* const draws[3] = {r, nullptr, nullptr};
        if (FormDraws(form))
            RandomGroupsFromSeeds(particles.randomSeed.data() + begin, kSizeAmountRandomOffset, draws, padded);
        EvaluateCurveGroups(sizeAmount, form, t, r, amount, padded);
        for (int axis = 0; axis < axes; ++axis)
        {
            // Starting from startSize keeps the noise from compounding over frames; currentSize is
            // the base only when it was rewritten this pass.
            const float* base = (sizeWritten ? particles.currentSize : particles.startSize)[axis].data() + begin;
            const float* impulse = particles.noiseImpulse[axis].data() + begin;
            float* size = particles.currentSize[axis].data() + begin;
            for (size_t i = 0; i < padded; i += 4)
            {
                // An impulse of 1 with amount 1 gives 1.5 times the size, and -1 gives 0.5; -3
                // would give -0.5 and is held at 0, so that no size is flipped.
                const Lane4f factor = one + Lane4Load(impulse + i) * Lane4Load(amount + i) * half;
                Lane4Store(size + i, Lane4Load(base + i) * Lane4Max(factor, zero));
            }
        }
    }
}
