#pragma once
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"

// The particles of a module loop are taken this many at a time through stack scratch.
constexpr size_t kParticleCurveBlock = 256;

// out[i] = the curve at t[i] lerped by r[i], for count rounded up to four entries; form is the
// curve's GetEvaluateForm. The forms that draw read r; the constant forms do not read t.
void EvaluateCurveGroups(const MinMaxCurve& curve, MinMaxCurveForm form, const float* t, const float* r,
                         float* out, size_t count);

// Whether a form reads its random values.
inline bool FormDraws(MinMaxCurveForm form)
{
    return form == kFormTwoConstants || form == kFormOptimizedTwoCurves || form == kFormCurve;
}

// Four xorshift128 generators, one per lane, seeded from a particle's seed plus a use's constant
// through s' = 1812433253 s + 1; every draw is the generator's next output.
struct ParticleRandomStream
{
    explicit ParticleRandomStream(Lane4u seed)
        : a(seed), b(Lane4Splat(1812433253u) * a + Lane4Splat(1u)), c(Lane4Splat(1812433253u) * b + Lane4Splat(1u)),
          d(Lane4Splat(1812433253u) * c + Lane4Splat(1u))
    {
    }
    Lane4u Draw()
    {
        const Lane4u e = a ^ (a << 11);
        a = b;
        b = c;
        c = d;
        d = d ^ (d >> 19) ^ e ^ (e >> 8);
        return d;
    }
    Lane4u a, b, c, d;
};

// The first one to three outputs of each particle's generator for a use's offset, as values in
// [0, 1], for count rounded up to four seeds; the first is RandomFromSeed4's. outputs[k] may be null
// for outputs not wanted.
void RandomGroupsFromSeeds(const uint32_t* seeds, uint32_t offset, float* const outputs[3], size_t count);

// t = agePercent * 0.01 for count rounded up to four particles.
void NormalizedAgeGroups(const float* agePercent, float* t, size_t count);

class ParticleStorage;
// |velocity + animated velocity| of the particles from begin, mapped by value * scale + offset into
// [0, 1], for count rounded up to four particles.
void SpeedFactorGroups(const ParticleStorage& particles, size_t begin, float scale, float offset, float* t,
                       size_t count);
