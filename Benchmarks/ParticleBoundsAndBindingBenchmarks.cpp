/*
 * Holds two separate comparisons: the particle bounds update against a plain minimum and maximum
 * scan, and the property binding's Find against a standard map. Each pair starts from the same
 * data, because FillPositions and LookupKeys use fixed seeds. Storage, keys and the map are
 * prepared before the timed loops, which then only read positions or look up keys.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
const size_t kParticles = 100000;
const size_t kLookups = 4096;

void FillPositions(ParticleStorage& p)
{
    // Rounds the capacity up to a multiple of 32. 100,000 is already 3,125 * 32 and stays as it
    // is; 100,001 would become 100,032.
    p.reserve((kParticles + 31) & ~size_t(31));
    p.resize(kParticles);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (size_t i = 0; i < kParticles; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // One draw per axis, particle by particle, so the three arrays are filled together;
            // the values set around it are the same for each particle.
            p.position[axis][i] = value(random);
            p.velocity[axis][i] = 0.0f;
            p.animatedVelocity[axis][i] = 0.0f;
        }
        p.rotation[2][i] = 0.0f;
        p.startSize[0][i] = 1.0f;
        p.agePercent[i] = 0.0f;
    }
}

void BM_UpdateBounds(benchmark::State& state)
{
    ParticleStorage particles(kMemParticles);
    FillPositions(particles);
    ParticleSystemState runtime;
    runtime.supportsProcedural = false;
    ParticleSystemReadOnlyState settings;
    ParticleSystemModules modules;
    for (auto _ : state)
    {
        UpdateParticleSystemBounds(particles, runtime, settings, modules, nullptr);
        benchmark::DoNotOptimize(runtime.boundsMax);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_UpdateBounds);

// The reference: one pass over the three position arrays keeping the extremes.
void BM_PlainMinMaxLoop(benchmark::State& state)
{
    ParticleStorage particles(kMemParticles);
    FillPositions(particles);
    for (auto _ : state)
    {
        const float* x = particles.position[0].data();
        const float* y = particles.position[1].data();
        const float* z = particles.position[2].data();
        // Starting from opposite infinities lets the first particle set both limits: x values 3,
        // -5 and 8 end as lo -5 and hi 8. With no particles the limits would stay inverted.
        float lo[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
        float hi[3] = {-lo[0], -lo[1], -lo[2]};
        for (size_t i = 0; i < kParticles; ++i)
        {
            // The running limit is the first argument on purpose: std::min and std::max return the
            // first when the comparison is false, so a NaN position leaves the limit unchanged.
            // Swapped arguments would let it in.
            lo[0] = std::min(lo[0], x[i]);
            lo[1] = std::min(lo[1], y[i]);
            lo[2] = std::min(lo[2], z[i]);
            hi[0] = std::max(hi[0], x[i]);
            hi[1] = std::max(hi[1], y[i]);
            hi[2] = std::max(hi[2], z[i]);
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_PlainMinMaxLoop);

// Keys drawn from the registered texts' hashes, in random order.
std::vector<int32_t> LookupKeys(const ParticleSystemPropertyBinding& binding)
{
    std::vector<int32_t> keys;
    std::mt19937 random(11);
    // Both ends of this distribution are inclusive, hence the - 1. The binding must have at least
    // one entry, or the unsigned subtraction wraps to a huge index.
    std::uniform_int_distribution<size_t> pick(0, binding.GetEntryCount() - 1);
    for (size_t i = 0; i < kLookups; ++i)
        keys.push_back(binding.GetEntry(pick(random)).hash);
    return keys;
}

void BM_PropertyLookup(benchmark::State& state)
{
    ParticleSystemPropertyBinding binding;
    const std::vector<int32_t> keys = LookupKeys(binding);
    for (auto _ : state)
    {
        int32_t sum = 0;
        // The result is dereferenced unchecked, which relies on LookupKeys drawing from hashes of
        // registered entries. Adding up the indices makes each look-up contribute to a value that
        // is kept.
        for (int32_t key : keys)
            sum += binding.Find(key)->index;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_PropertyLookup);

void BM_UnorderedMapFind(benchmark::State& state)
{
    ParticleSystemPropertyBinding binding;
    const std::vector<int32_t> keys = LookupKeys(binding);
    std::unordered_map<int32_t, ParticlePropertyEntry> map;
    // emplace keeps the first entry if two share a hash. The map is filled ahead of the loop, so
    // the timing covers finds alone.
    for (size_t i = 0; i < binding.GetEntryCount(); ++i)
        map.emplace(binding.GetEntry(i).hash, binding.GetEntry(i));
    for (auto _ : state)
    {
        int32_t sum = 0;
        for (int32_t key : keys)
            sum += map.find(key)->second.index;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapFind);
} // namespace
