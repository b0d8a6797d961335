// 1,000 looping float tweens ticked by the tween manager against a plain loop that eases and
// interpolates the same 1,000 values: what the tween bookkeeping (delays, loops, callbacks, the
// sweep of dead tweens, the setter call) costs beyond the arithmetic.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"

namespace
{
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

float StartOf(int i)
{
    return static_cast<float>(i);
}

float EndOf(int i)
{
    return static_cast<float>(i) + 10.0f;
}

float DurationOf(int i)
{
    // From 0.5 to 1.499 seconds, so the loops do not all restart in the same frame: the first
    // value wraps after about 30 frames, the last after about 90.
    return 0.5f + 0.001f * static_cast<float>(i);
}

void BM_TweenManagerUpdate(benchmark::State& state)
{
    // The setters keep pointers into this vector, so it must not be resized while the tweens live,
    // and the manager is cleared before it goes out of scope.
    std::vector<float> values(kTweens);
    TweenManager& manager = TweenManager::Get();
    manager.Clear();
    for (int i = 0; i < kTweens; ++i)
    {
        float* value = &values[static_cast<size_t>(i)];
        manager.Add((new Tween([i] { return TweenValue{{StartOf(i), 0, 0, 0}}; },
                               [value](const TweenValue& v) { *value = v.v[0]; }, TweenValue{{EndOf(i), 0, 0, 0}},
                               DurationOf(i)))
                        ->SetEase(kEaseInOutQuad)
                        ->SetLoops(-1, kLoopRestart));
    }
    // One tick outside the timing, so work done only on a tween's first update is not measured.
    manager.Update(kFrame);
    for (auto _ : state)
    {
        manager.Update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    manager.Clear();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenManagerUpdate);

void BM_PlainEasedLoop(benchmark::State& state)
{
    std::vector<float> values(kTweens);
    std::vector<float> elapsed(kTweens, 0.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kTweens; ++i)
        {
            const size_t k = static_cast<size_t>(i);
            const float duration = DurationOf(i);
            elapsed[k] += kFrame;
            if (elapsed[k] >= duration)
                elapsed[k] -= duration;
            const float e = Ease_Evaluate(kEaseInOutQuad, elapsed[k] / duration);
            values[k] = (1.0f - e) * StartOf(i) + e * EndOf(i);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainEasedLoop);
} // namespace
