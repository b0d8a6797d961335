#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"

void ScaleSizeGroups(ParticleSystemParticleArrays& particles, const MinMaxCurve* const curves[3], uint32_t offset,
                     const float* t, const ParticleFloatArray* base, size_t begin, size_t count)
{
    alignas(16) float r[kParticleCurveBlock], factor[kParticleCurveBlock];
    const int axes = particles.uses3DSize ? 3 : 1;
    MinMaxCurveForm forms[3];
    bool draws = false;
    for (int a = 0; a < axes; ++a)
    {
        forms[a] = curves[a]->GetEvaluateForm();
        draws |= FormDraws(forms[a]);
    }
    if (draws)
    {
        float* const outputs[3] = {r, nullptr, nullptr};
        RandomGroupsFromSeeds(particles.randomSeed.data() + begin, offset, outputs, count);
    }
    const Lane4f zero = Lane4Splat(0.0f);
    for (int a = 0; a < axes; ++a)
    {
        EvaluateCurveGroups(*curves[a], forms[a], t, r, factor, count);
        const float* from = base[a].data() + begin;
        float* to = particles.currentSize[a].data() + begin;
        for (size_t i = 0; i < count; i += 4)
            Lane4Store(to + i, Lane4Load(from + i) * Lane4Max(Lane4Load(factor + i), zero));
    }
}
