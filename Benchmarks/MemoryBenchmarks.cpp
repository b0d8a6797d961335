// Labelled allocation against the C heap it sits on. Every free consults the system-heap allocator's
// block record (glibc cannot answer ownership for foreign pointers), so that is the cost shown here.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
constexpr int kBatch = 64;
// A mix weighted like engine traffic: many small strings and nodes, some buffers, the odd large block.
const size_t kSizes[kBatch] = {16, 24, 32, 48, 64,  96,  128, 16, 24,  32,  40,  56,  80,  112,  160, 256,
                               16, 24, 32, 48, 64,  96,  128, 16, 24,  32,  40,  56,  80,  112,  160, 512,
                               16, 24, 32, 48, 64,  96,  128, 16, 24,  32,  40,  56,  80,  112,  160, 1024,
                               16, 24, 32, 48, 192, 384, 768, 16, 200, 300, 600, 900, 2048, 4096, 8192, 65536};

void BM_MallocWithLabel(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = MallocWithLabel(kSizes[i], kMemDefault, 16, __FILE__, __LINE__);
        benchmark::ClobberMemory();
        // Freed in an order unlike the allocation order, as real lifetimes are.
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[(i * 37) % kBatch], kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SystemMallocNoLabel(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(kSizes[i]);
        benchmark::ClobberMemory();
        for (int i = 0; i < kBatch; ++i)
            std::free(blocks[(i * 37) % kBatch]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_OperatorNew(benchmark::State& state)
{
    char* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = new char[kSizes[i]];
        benchmark::ClobberMemory();
        for (int i = 0; i < kBatch; ++i)
            delete[] blocks[(i * 37) % kBatch];
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
} // namespace

// Each first routes the allocators: the routed state the engine runs in is measured, not the
// boot-time fallback path.
BENCHMARK(BM_MallocWithLabel)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_SystemMallocNoLabel)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_OperatorNew)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_MallocWithLabel)->Setup(RouteBenchmarkAllocators)->Threads(8)->UseRealTime();
BENCHMARK(BM_SystemMallocNoLabel)->Setup(RouteBenchmarkAllocators)->Threads(8)->UseRealTime();
BENCHMARK(BM_OperatorNew)->Setup(RouteBenchmarkAllocators)->Threads(8)->UseRealTime();
