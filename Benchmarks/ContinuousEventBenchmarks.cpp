/*
 * Measures the per-frame cost of frame statistics plus a continuous-event manager holding three
 * configured events, and, as a yardstick, the cost of calling an empty function. The owner is a
 * stub, so nothing is queued or sent.
 */
#include <benchmark/benchmark.h>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventManager.h"
#include "Modules/VuruzAnalytics/CoreStats/FrameStats.h"

using namespace VuruzEngine::Analytics;
using namespace VuruzEngine::Analytics::ContinuousEvent;

namespace
{
// Answers with fixed values and ignores what it is given, so the owner adds next to nothing to the
// timing.
class NoOwner : public IManagerOwner
{
public:
    uint32_t CheckContinuousEventLimit(const core::string&) override { return 0; }
    void SetContinuousEventLimit(const core::string&, uint32_t, uint32_t) override {}
    void QueueContinuousEvent(BaseAnalyticsEvent&, const char*, uint32_t) override {}
    const char* GetDefaultEventPrefix() const override { return "analytics"; }
    uint32_t GetDefaultEventVersion() const override { return 1; }
};

uint64_t s_Value = 16;
uint64_t FrameMilliseconds()
{
    return s_Value;
}

// What performance reporting adds to a frame: its statistics and three sampled events, none due.
void BM_FrameTickAndThreeContinuousEvents(benchmark::State& state)
{
    NoOwner owner;
    Manager manager(&owner);
    manager.RegisterCollector("col", &FrameMilliseconds);
    // Nine values in falling order; the count passed with them below must match.
    const uint64_t thresholds[] = {1000, 250, 142, 66, 33, 22, 16, 11, 8};
    for (const char* name : {"perf.a.v1", "perf.b.v1", "perf.c.v1"})
    {
        EventDataConfig config;
        config.m_CollectorName = "col";
        config.m_Period = 300.0f;
        manager.ConfigureEvent(name, true, config);
        manager.SetEventHistogramThresholds(name, 9, thresholds);
    }
    FrameStats stats;
    for (auto _ : state)
    {
        stats.AddFrame(0.016f, 12, 9, 60);
        // The step is so small against the period of 300 that about three billion updates would be
        // needed to reach it.
        manager.Update(0.0000001f);
    }
    benchmark::DoNotOptimize(stats.GetTotalFrames());
}
BENCHMARK(BM_FrameTickAndThreeContinuousEvents);

// noinline and the memory clobber keep the call from being removed.
__attribute__((noinline)) void EmptyFunction()
{
    benchmark::ClobberMemory();
}

void BM_EmptyFrameFunction(benchmark::State& state)
{
    for (auto _ : state)
        EmptyFunction();
}
BENCHMARK(BM_EmptyFrameFunction);
} // namespace
