#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "VuruzEngine/CoreModule/PooledList.h"

// A list taken from the pool and given back, against a list made with new and freed with delete,
// empty and filled with a few elements as the UI's per-frame look-ups fill theirs. The "allocs" counter
// is the managed allocations per iteration: a warm pool makes none.
namespace
{
void BM_PooledListGetRelease(benchmark::State& state)
{
    if (const char* failure = StartManagedBenchmarkRuntime())
    {
        state.SkipWithError(failure);
        return;
    }
    PooledList<int32_t>::Release(PooledList<int32_t>::Get()); // warm: one list in the pool
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    const int32_t elements = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        ManagedList<int32_t>* list = PooledList<int32_t>::Get();
        for (int32_t i = 0; i < elements; ++i)
            List_Add(list, i);
        benchmark::DoNotOptimize(list);
        PooledList<int32_t>::Release(list);
    }
    state.counters["allocs"] = benchmark::Counter(
        double(GarbageCollector::GetThreadAllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_PooledListGetRelease)->Arg(0)->Arg(8);

void BM_NewDeleteVector(benchmark::State& state)
{
    const int32_t elements = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        std::vector<int32_t>* list = new std::vector<int32_t>();
        for (int32_t i = 0; i < elements; ++i)
            list->push_back(i);
        benchmark::DoNotOptimize(list->data());
        delete list;
    }
}
BENCHMARK(BM_NewDeleteVector)->Arg(0)->Arg(8);
} // namespace
