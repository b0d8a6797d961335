/*
 * Times three descending sorts over identical data. The input is generated once from a fixed seed,
 * and each timed iteration copies it over the previous sorted result, so all three figures include
 * that copy. Throughput is counted in entries, which lets the results be compared per entry.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSort.h"

// The draw order of 100k particles by remaining life: the renderer's introsort beside std::sort with
// the same unsigned-key comparison, and a four-pass radix sort as the floor.
namespace
{
const size_t kEntries = 100000;

// Unsigned order of these bits matches float order only for non-negative keys, since a set sign
// bit would rank a negative key above every positive one. The input stays within 0 to 500.
uint32_t Bits(const ParticleSortEntry& e)
{
    uint32_t b;
    std::memcpy(&b, &e.key, 4);
    return b;
}

const std::vector<ParticleSortEntry>& Input()
{
    static const std::vector<ParticleSortEntry> input = []
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> remaining(0.0f, 500.0f);
        std::vector<ParticleSortEntry> entries(kEntries);
        for (size_t i = 0; i < kEntries; ++i)
            entries[i] = {uint32_t(i), remaining(random)};
        return entries;
    }();
    return input;
}

void BM_IntroSort(benchmark::State& state)
{
    std::vector<ParticleSortEntry> entries(kEntries);
    for (auto _ : state)
    {
        entries = Input();
        SortByKeyDescending(entries.data(), entries.size());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntries));
}
BENCHMARK(BM_IntroSort);

void BM_StdSort(benchmark::State& state)
{
    std::vector<ParticleSortEntry> entries(kEntries);
    for (auto _ : state)
    {
        entries = Input();
        std::sort(entries.begin(), entries.end(),
                  [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return Bits(a) > Bits(b); });
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntries));
}
BENCHMARK(BM_StdSort);

void BM_RadixSort(benchmark::State& state)
{
    std::vector<ParticleSortEntry> entries(kEntries), scratch(kEntries);
    for (auto _ : state)
    {
        entries = Input();
        for (int pass = 0; pass < 4; ++pass)
        {
            const int shift = 8 * pass;
            // The extra slot shifts counts up by one, so after the running sum counts[b] is the
            // first output index of bucket b. Subtracting from 255 makes the order descending:
            // byte 255 is counted in counts[1] and written from index 0.
            size_t counts[257] = {};
            for (const ParticleSortEntry& e : entries)
                ++counts[255 - ((Bits(e) >> shift) & 0xff) + 1];
            for (int b = 0; b < 256; ++b)
                counts[b + 1] += counts[b];
            // Reading front to back keeps entries with equal bytes in the order the earlier passes
            // gave them; without that, the work on the lower bytes would be lost.
            for (const ParticleSortEntry& e : entries)
                scratch[counts[255 - ((Bits(e) >> shift) & 0xff)]++] = e;
            entries.swap(scratch);
        }
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntries));
}
BENCHMARK(BM_RadixSort);
} // namespace
