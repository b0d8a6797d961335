#include <benchmark/benchmark.h>
#include <vector>
#include "Runtime/Math/AnimationCurve.h"

namespace
{
AnimationCurve MakeCurve(int keyCount, bool weighted)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < keyCount; ++i)
    {
        Keyframe k(static_cast<float>(i), static_cast<float>((i * 7919) % 13));
        k.inSlope = 0.5f;
        k.outSlope = -0.25f;
        if (weighted)
        {
            k.weightedMode = kKeyframeWeightedBoth;
            k.inWeight = 0.2f;
            k.outWeight = 0.6f;
        }
        keys.push_back(k);
    }
    AnimationCurve curve;
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    return curve;
}

// Queries inside one segment: the cached cubic answers every one.
void BM_CurveEvaluateCacheHit(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64, false);
    float t = 10.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t = t < 10.9f ? t + 0.01f : 10.0f;
    }
}

// Each query one segment further on: a miss found among the hint's neighbours.
void BM_CurveEvaluateMissNeighbour(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64, false);
    float t = 0.5f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t = t < 62.0f ? t + 1.0f : 0.5f;
    }
}

// Queries that jump across the curve: a miss that ends in the binary search.
void BM_CurveEvaluateMissFar(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(static_cast<int>(state.range(0)), false);
    const float span = static_cast<float>(state.range(0) - 1);
    uint32_t x = 2463534242u;
    for (auto _ : state)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        benchmark::DoNotOptimize(curve.Evaluate(span * static_cast<float>(x >> 8) * (1.0f / 16777216.0f)));
    }
}

// Weighted segments are never cached: each query solves the time cubic.
void BM_CurveEvaluateWeighted(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64, true);
    float t = 10.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t = t < 10.9f ? t + 0.01f : 10.0f;
    }
}
}

BENCHMARK(BM_CurveEvaluateCacheHit);
BENCHMARK(BM_CurveEvaluateMissNeighbour);
BENCHMARK(BM_CurveEvaluateMissFar)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_CurveEvaluateWeighted);
