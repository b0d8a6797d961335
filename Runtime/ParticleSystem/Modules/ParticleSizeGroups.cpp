#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"

namespace
{
template <MinMaxCurveForm kForm>
void ScaleAxis(const MinMaxCurve& curve, const float* t, const uint32_t* seeds, uint32_t offset, const float* from,
               float* to, size_t count)
{
    const Lane4f zero = Lane4Splat(0.0f);
    for (size_t i = 0; i < count; i += 4)
    {
        const Lane4f v = curve.Evaluate4<kForm>(Lane4Load(t + i), Lane4Load(seeds + i), offset);
        Lane4Store(to + i, Lane4Load(from + i) * Lane4Max(v, zero));
    }
}
} // namespace

void ScaleSizeGroups(ParticleSystemParticleArrays& particles, const MinMaxCurve* const curves[3], uint32_t offset,
                     const float* t, const ParticleFloatArray* base, size_t begin, size_t count)
{
    const uint32_t* seeds = particles.randomSeed.data() + begin;
    for (int a = 0; a < (particles.uses3DSize ? 3 : 1); ++a)
    {
        const MinMaxCurve& curve = *curves[a];
        const float* from = base[a].data() + begin;
        float* to = particles.currentSize[a].data() + begin;
        switch (curve.GetEvaluateForm())
        {
            case kMinMaxFormScalar:
                ScaleAxis<kMinMaxFormScalar>(curve, t, seeds, offset, from, to, count);
                break;
            case kMinMaxFormTwoScalars:
                ScaleAxis<kMinMaxFormTwoScalars>(curve, t, seeds, offset, from, to, count);
                break;
            case kMinMaxFormPolyCurve:
                ScaleAxis<kMinMaxFormPolyCurve>(curve, t, seeds, offset, from, to, count);
                break;
            case kMinMaxFormTwoPolyCurves:
                ScaleAxis<kMinMaxFormTwoPolyCurves>(curve, t, seeds, offset, from, to, count);
                break;
            case kMinMaxFormGeneral:
                ScaleAxis<kMinMaxFormGeneral>(curve, t, seeds, offset, from, to, count);
                break;
        }
    }
}
