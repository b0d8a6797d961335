/*
 * Fills whole arrays with curve values, random numbers, normalized ages or speed factors, four
 * particles at a time. A module loop can first make t from age or speed and r from the seeds, then
 * pass both to EvaluateCurveGroups. Each loop steps by four and handles the last group in full, so
 * a count of 5 reads and writes 8 entries and the buffers need room for them.
 */
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
Lane4f RandomUnit4(Lane4u word)
{
    return RandomUnitFromWords4(word);
}
} // namespace

// The form is tested once, outside the loops, so no group pays for the choice. It must fit the
// curve, as it decides which scalars or polynomials are read.
void EvaluateCurveGroups(const MinMaxCurve& curve, MinMaxCurveForm form, const float* t, const float* r,
                         float* out, size_t count)
{
    switch (form)
    {
    case kFormConstant:
    {
        const Lane4f scalar = Lane4Splat(curve.GetScalar());
        for (size_t i = 0; i < count; i += 4)
            Lane4Store(out + i, scalar);
        return;
        }
        case kFormTwoConstants:
        {
            // With a min scalar of 2 and a scalar of 5 the span is 3, so a random value of 0.5
            // gives 3.5.
            const Lane4f low = Lane4Splat(curve.GetMinScalar());
            const Lane4f span = Lane4Splat(curve.GetScalar() - curve.GetMinScalar());
            for (size_t i = 0; i < count; i += 4)
                Lane4Store(out + i, low + Lane4Load(r + i) * span);
            return;
        }
        case kFormOptimizedCurve:
        {
            // Splatted once: the stores through out would otherwise reload them for every group.
            const PolynomialCurve::Lanes high(*curve.GetMaxPolyCurve());
            for (size_t i = 0; i < count; i += 4)
                Lane4Store(out + i, high.Evaluate4(Lane4Load(t + i)));
            return;
        }
        case kFormOptimizedTwoCurves:
        {
            const PolynomialCurve::Lanes high(*curve.GetMaxPolyCurve());
            const PolynomialCurve::Lanes low(*curve.GetMinPolyCurve());
            for (size_t i = 0; i < count; i += 4)
            {
                // Both curves are taken at the same time and the random value picks a point
                // between them: 0 gives the low curve, 1 the high one.
                const Lane4f time = Lane4Load(t + i);
                const Lane4f a = low.Evaluate4(time);
                Lane4Store(out + i, a + Lane4Load(r + i) * (high.Evaluate4(time) - a));
            }
            return;
        }
        // The general form passes both t and r on and leaves the blending to the curve.
        case kFormCurve:
            for (size_t i = 0; i < count; i += 4)
                Lane4Store(out + i, curve.EvaluateGeneral4(Lane4Load(t + i), Lane4Load(r + i)));
            return;
    }
}

// The result depends on nothing but seed and offset, so a particle gets the same numbers on each
// call and they need not be stored.
void RandomGroupsFromSeeds(const uint32_t* seeds, uint32_t offset, float* const outputs[3], size_t count)
{
    for (size_t i = 0; i < count; i += 4)
    {
        ParticleRandomStream stream(Lane4Load(seeds + i) + Lane4Splat(offset));
        const Lane4u first = stream.Draw();
        if (outputs[0] != nullptr)
            Lane4Store(outputs[0] + i, RandomUnit4(first));
        if (outputs[1] == nullptr && outputs[2] == nullptr)
            continue;
        // The second number is drawn even when only the third is wanted, because outputs[2] has to
        // stay the generator's third output.
        const Lane4u second = stream.Draw();
        if (outputs[1] != nullptr)
            Lane4Store(outputs[1] + i, RandomUnit4(second));
        if (outputs[2] != nullptr)
            Lane4Store(outputs[2] + i, RandomUnit4(stream.Draw()));
    }
}

void NormalizedAgeGroups(const float* agePercent, float* t, size_t count)
{
    for (size_t i = 0; i < count; i += 4)
        Lane4Store(t + i, Lane4Load(agePercent + i) * Lane4Splat(0.01f));
}

void SpeedFactorGroups(const ParticleStorage& particles, size_t begin, float scale, float offset, float* t,
                       size_t count)
{
    const float* v[3];
    const float* a[3];
    for (int c = 0; c < 3; ++c)
    {
        v[c] = particles.velocity[c].data() + begin;
        a[c] = particles.animatedVelocity[c].data() + begin;
    }
    const Lane4f zero = Lane4Splat(0.0f);
    for (size_t i = 0; i < count; i += 4)
    {
        const Lane4f x = Lane4Load(v[0] + i) + Lane4Load(a[0] + i);
        const Lane4f y = Lane4Load(v[1] + i) + Lane4Load(a[1] + i);
        const Lane4f z = Lane4Load(v[2] + i) + Lane4Load(a[2] + i);
        const Lane4f q = x * x + y * y + z * z;
        // The length is q times 1 / sqrt(q). For a particle at rest that would be zero times
        // infinity, which is NaN, so zero is selected instead.
        const Lane4f speed = Lane4Select(q == zero, zero, q * Lane4ReciprocalSqrt(q));
        // A combined velocity of (3, 4, 0) has speed 5; with scale 0.25 and offset -0.5 the factor
        // is 0.75.
        Lane4Store(t + i, Lane4Clamp01(Lane4Splat(offset) + speed * Lane4Splat(scale)));
    }
}
