/*
 * Evaluates one shared curve over the same ages in two ways. CurveSetup assigns the keys, builds
 * the polynomial form from them and fills ages and seeds; both benchmarks write their results to
 * the same out array.
 */
#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"

// A three-key curve at 100k particle ages: the four-wide polynomial form beside the keyframe
// evaluator one particle at a time.
namespace
{
const size_t kParticles = 100000;

struct CurveSetup
{
    CurveSetup() : times(kParticles), seeds(kParticles), out(kParticles)
    {
        const Keyframe keys[3] = {Keyframe(0.0f, 0.0f), Keyframe(0.4f, 1.0f), Keyframe(1.0f, 0.25f)};
        curve.Reset(kMinMaxCurveCurve, 2.0f);
        curve.GetOrCreateMaxCurve().AssignKeys(keys, keys + 3);
        curve.GetOrCreateMaxCurve().InvalidateCache();
        // Comes after the keys are assigned, since the polynomials are built from them; the result
        // decides whether the curve may use that form.
        curve.SetPolynomialValid(curve.BuildCurves());
        uint32_t state = 12345u;
        for (size_t i = 0; i < kParticles; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // 24 bits over 2^24 give ages in [0, 1), inside the span of the keys.
            times[i] = static_cast<float>(state >> 8) / 16777216.0f;
            seeds[i] = state;
        }
    }
    MinMaxCurve curve;
    std::vector<float> times;
    std::vector<uint32_t> seeds;
    std::vector<float> out;
};

CurveSetup& Setup()
{
    static CurveSetup setup;
    return setup;
}

void BM_MinMaxCurveEvaluate4Polynomial(benchmark::State& state)
{
    CurveSetup& s = Setup();
    // After SkipWithError the loop over state makes no passes, so Evaluate4 is not run for a form
    // the curve lacks.
    if (s.curve.GetEvaluateForm() != kFormOptimizedCurve)
        state.SkipWithError("the curve has no polynomial form");
    for (auto _ : state)
    {
        // The count must be a multiple of four, here 25,000 groups; otherwise the last load and
        // store would run past the arrays.
        for (size_t i = 0; i < kParticles; i += 4)
            Lane4Store(s.out.data() + i, s.curve.Evaluate4<kFormOptimizedCurve>(Lane4Load(s.times.data() + i),
                                                                                Lane4Load(s.seeds.data() + i), 0u));
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_AnimationCurveEvaluatePerParticle(benchmark::State& state)
{
    CurveSetup& s = Setup();
    AnimationCurve& keys = s.curve.GetOrCreateMaxCurve();
    AnimationCurve::Cache cache;
    for (auto _ : state)
    {
        // The factor 2 is the scalar given to Reset, applied by hand because the keys are
        // evaluated directly: the key value 1 at age 0.4 becomes 2.
        for (size_t i = 0; i < kParticles; ++i)
            s.out[i] = keys.Evaluate(s.times[i], &cache) * 2.0f;
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
} // namespace

BENCHMARK(BM_MinMaxCurveEvaluate4Polynomial);
BENCHMARK(BM_AnimationCurveEvaluatePerParticle);
