#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"

namespace
{
template <MinMaxCurveForm kForm>
void ScaleAxis(const MinMaxCurve& curve, const float* t, const uint32_t* seeds, uint32_t offset, const float* from,
               float* to, size_t count)
{
    const Lane4f zero = Lane4Splat(0.0f);
    const MinMaxCurveLanes<kForm> lanes(curve);
    for (size_t i = 0; i < count; i += 4)
    {
        const Lane4f v = lanes.Evaluate4(Lane4Load(t + i), Lane4Load(seeds + i), offset);
        Lane4Store(to + i, Lane4Load(from + i) * Lane4Max(v, zero));
    }
}

const uint32_t kDirectionRandomOffset = 0xFF2BB1A4u;

template <MinMaxCurveForm kForm>
void SpinAxis(const MinMaxCurve& curve, const float* t, const uint32_t* seeds, uint32_t offset, const float* sign,
              float* to, size_t count)
{
    const MinMaxCurveLanes<kForm> lanes(curve);
    for (size_t i = 0; i < count; i += 4)
    {
        const Lane4f v = lanes.Evaluate4(Lane4Load(t + i), Lane4Load(seeds + i), offset);
        Lane4Store(to + i, Lane4Load(to + i) + Lane4Load(sign + i) * v);
    }
}

// Runs kernel<form> for the curve's form.
template <template <MinMaxCurveForm> class Kernel, class... Args> void ByForm(const MinMaxCurve& curve, Args... args)
{
    switch (curve.GetEvaluateForm())
    {
    case kFormConstant:
        return Kernel<kFormConstant>::Run(curve, args...);
    case kFormTwoConstants:
        return Kernel<kFormTwoConstants>::Run(curve, args...);
    case kFormOptimizedCurve:
        return Kernel<kFormOptimizedCurve>::Run(curve, args...);
    case kFormOptimizedTwoCurves:
        return Kernel<kFormOptimizedTwoCurves>::Run(curve, args...);
    case kFormCurve:
        return Kernel<kFormCurve>::Run(curve, args...);
    }
}

template <MinMaxCurveForm kForm> struct ScaleKernel
{
    template <class... Args> static void Run(const MinMaxCurve& curve, Args... args) { ScaleAxis<kForm>(curve, args...); }
};
template <MinMaxCurveForm kForm> struct SpinKernel
{
    template <class... Args> static void Run(const MinMaxCurve& curve, Args... args) { SpinAxis<kForm>(curve, args...); }
};
} // namespace

void ScaleSizeGroups(ParticleStorage& particles, const MinMaxCurve* const curves[3], uint32_t offset, const float* t,
                     const ParticleFloatArray* base, size_t begin, size_t count)
{
    const uint32_t* seeds = particles.randomSeed.data() + begin;
    for (int a = 0; a < (particles.uses3DSize ? 3 : 1); ++a)
    {
        const MinMaxCurve& curve = *curves[a];
        const float* from = base[a].data() + begin;
        float* to = particles.currentSize[a].data() + begin;
        ByForm<ScaleKernel>(curve, t, seeds, offset, from, to, count);
    }
}

void AddSpinGroups(ParticleStorage& particles, const MinMaxCurve* const curves[3], bool threeAxes, uint32_t offset,
                   float randomizeDirection, const float* t, size_t begin, size_t count)
{
    const uint32_t* seeds = particles.randomSeed.data() + begin;
    alignas(16) float sign[kParticleCurveBlock];
    const Lane4f threshold = Lane4Splat(randomizeDirection);
    for (size_t i = 0; i < count; i += 4)
        Lane4Store(sign + i, Lane4Select(RandomFromSeed4(Lane4Load(seeds + i), kDirectionRandomOffset) > threshold,
                                         Lane4Splat(1.0f), Lane4Splat(-1.0f)));
    for (int a = threeAxes ? 0 : 2; a < 3; ++a)
        ByForm<SpinKernel>(*curves[a], t, seeds, offset, static_cast<const float*>(sign),
                           particles.angularVelocity[a].data() + begin, count);
}
