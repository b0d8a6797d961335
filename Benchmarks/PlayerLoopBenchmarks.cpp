#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

// One player-loop frame with every system bound to a step that does nothing (and no fixed step due,
// as without a time manager), against a plain loop making the same number of indirect calls: the
// cost of walking the tree and its slots.
namespace
{
int64_t s_Calls = 0;

__attribute__((noinline)) void EmptyStep()
{
    benchmark::ClobberMemory();
}

__attribute__((noinline)) void CountingStep()
{
    ++s_Calls;
}

void BindEverySlot(PlayerLoopStepFunction step)
{
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    for (uint32_t system = 0; system < kPlayerLoopSystemCount; ++system)
        slots[system] = step;
}

// The calls one frame makes; the first frame also builds the tree (its type look-ups stay quiet).
int64_t CallsPerFrame()
{
    static const int64_t s_PerFrame = []
    {
        FILE* sink = std::fopen("/dev/null", "w");
        SetLogOutputStream(sink);
        BindEverySlot(&CountingStep);
        PlayerLoop();
        SetLogOutputStream(nullptr);
        if (sink != nullptr)
            std::fclose(sink);
        s_Calls = 0;
        PlayerLoop();
        return s_Calls;
    }();
    return s_PerFrame;
}

void BM_EmptyPlayerLoopFrame(benchmark::State& state)
{
    const int64_t calls = CallsPerFrame();
    BindEverySlot(&EmptyStep);
    for (auto _ : state)
        PlayerLoop();
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_EmptyPlayerLoopFrame);

void BM_SameNumberOfIndirectCalls(benchmark::State& state)
{
    const int64_t calls = CallsPerFrame();
    PlayerLoopStepFunction steps[kPlayerLoopSystemCount];
    for (PlayerLoopStepFunction& step : steps)
        step = &EmptyStep;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < calls; ++i)
        {
            // Read through memory as the loop reads its slots, so the calls stay indirect.
            PlayerLoopStepFunction step = steps[i % kPlayerLoopSystemCount];
            benchmark::DoNotOptimize(step);
            step();
        }
    }
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_SameNumberOfIndirectCalls);
} // namespace
