// The scratch allocators against what they replace: TempAlloc (the thread's stack allocator behind the
// manager) against a bare bump pointer and the C heap; TempJobAlloc (the lock-free linear allocator)
// against the C heap with eight threads allocating at once. And the default heap's small blocks against
// the C heap when many are taken and then all freed, as a load and an unload do.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
constexpr int kBatch = 64;
// Scratch sizes as engine code asks for them: small arrays and strings, some buffers.
const size_t kSizes[kBatch] = {16, 24, 32, 48, 64, 96, 128, 256, 16, 24, 32,  40,  56,  80,  112, 160,
                               16, 24, 32, 48, 64, 96, 128, 512, 16, 24, 32,  40,  56,  80,  112, 160,
                               16, 24, 32, 48, 64, 96, 128, 1024, 16, 24, 32, 40,  56,  80,  112, 160,
                               16, 24, 32, 48, 192, 384, 768, 16, 200, 300, 600, 900, 2048, 4096, 8192, 16};

// Scratch memory is freed in reverse order of allocation, as nested scopes free it.
void BM_TempAlloc(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = MallocWithLabel(kSizes[i], kMemTempAlloc, 16, __FILE__, __LINE__);
        benchmark::ClobberMemory();
        for (int i = kBatch - 1; i >= 0; --i)
            FreeWithLabel(blocks[i], kMemTempAlloc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The floor: a pointer bump in a fixed buffer, reset once per batch.
void BM_BareBump(benchmark::State& state)
{
    static char buffer[1 << 20];
    void* blocks[kBatch];
    for (auto _ : state)
    {
        size_t used = 0;
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = buffer + used;
            used = (used + kSizes[i] + 15) & ~size_t(15);
        }
        benchmark::DoNotOptimize(blocks);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SystemMallocLifo(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(kSizes[i]);
        benchmark::ClobberMemory();
        for (int i = kBatch - 1; i >= 0; --i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Job memory: taken on one thread, often freed in another order.
void BM_TempJobAlloc(benchmark::State& state)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = MallocWithLabel(kSizes[i], kMemTempJobAlloc, 16, __FILE__, __LINE__);
        benchmark::ClobberMemory();
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[(i * 37) % kBatch], kMemTempJobAlloc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SystemMalloc(benchmark::State& state)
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
// Object and node sizes of a loaded scene; all within the small-block pool.
const size_t kSmallSizes[8] = {24, 48, 64, 80, 96, 128, 176, 256};

void BM_DefaultHeapBulk(benchmark::State& state)
{
    std::vector<void*> blocks(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = MallocWithLabel(kSmallSizes[i % 8], kMemDefault, 16, __FILE__, __LINE__);
        benchmark::ClobberMemory();
        for (void* block : blocks)
            FreeWithLabel(block, kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SystemMallocBulk(benchmark::State& state)
{
    std::vector<void*> blocks(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = std::malloc(kSmallSizes[i % 8]);
        benchmark::ClobberMemory();
        for (void* block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

// Each first gives the main thread its stack allocator, as engine start-up gives it.
BENCHMARK(BM_TempAlloc)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_BareBump)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_SystemMallocLifo)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_TempJobAlloc)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_SystemMalloc)->Setup(RouteBenchmarkAllocators);
BENCHMARK(BM_TempJobAlloc)->Setup(RouteBenchmarkAllocators)->Threads(8)->UseRealTime();
BENCHMARK(BM_SystemMalloc)->Setup(RouteBenchmarkAllocators)->Threads(8)->UseRealTime();
BENCHMARK(BM_DefaultHeapBulk)->Setup(RouteBenchmarkAllocators)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SystemMallocBulk)->Setup(RouteBenchmarkAllocators)->Arg(10000)->Arg(100000)->Arg(1000000);
