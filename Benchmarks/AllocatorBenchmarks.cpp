// The scratch allocators against what they replace: TempAlloc (the thread's stack allocator behind the
// manager) against a bare bump pointer and the C heap; TempJobAlloc (the lock-free linear allocator)
// against the C heap with eight threads allocating at once.
#include <benchmark/benchmark.h>
#include <cstdlib>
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
} // namespace

BENCHMARK(BM_TempAlloc);
BENCHMARK(BM_BareBump);
BENCHMARK(BM_SystemMallocLifo);
BENCHMARK(BM_TempJobAlloc);
BENCHMARK(BM_SystemMalloc);
BENCHMARK(BM_TempJobAlloc)->Threads(8)->UseRealTime();
BENCHMARK(BM_SystemMalloc)->Threads(8)->UseRealTime();

int main(int argc, char** argv)
{
    // The main thread gets its stack allocator here, as engine start-up gives it.
    GetMemoryManager().ThreadInitialize(1 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
