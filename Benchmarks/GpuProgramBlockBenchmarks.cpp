// Parameter-block writes, declaration-cache hits and instancing setters against their raw baselines.
#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <xxhash.h>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancedPropertySetters.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

namespace
{
// Twelve vectors and four matrices, no sheets: every value is the zero default.
GpuProgramParameters& TypicalParams()
{
    // Built on first use and then shared, so the block writer and the memcpy baseline work from
    // the same layout.
    static GpuProgramParameters params;
    static bool made = false;
    if (!made)
    {
        // The vectors take bytes 0 to 191 at 16 bytes each; the matrices follow from 192 at 64
        // bytes each and end at 448. The size is computed only once all parameters are in.
        for (int i = 0; i < 12; ++i)
            params.AddValueParam("_V", i * 16, 0, 0, 4, -1, -1, nullptr);
        for (int i = 0; i < 4; ++i)
            params.AddMatrixParam("_M", 192 + i * 64, 0, 0, 4, 4, -1, -1, nullptr);
        params.ComputeShaderParamsSize();
        made = true;
    }
    return params;
}

void BM_FullParamsBlock(benchmark::State& state)
{
    const GpuProgramParameters& params = TypicalParams();
    dynamic_array<uint8_t> out;
    for (auto _ : state)
    {
        // Each pass starts from an empty array. The array itself is declared outside the loop, so
        // it isn't constructed anew per pass.
        out.resize_uninitialized(0);
        WriteFullShaderParamsBlock(params, nullptr, nullptr, out, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FullParamsBlock);

void BM_MemcpyParamsBlock(benchmark::State& state)
{
    // The baseline copies as many bytes as the parameter block holds. The source is declared first
    // because the output takes its size from it.
    std::vector<uint8_t> source(TypicalParams().GetBlockSize(), 1), out(source.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyParamsBlock);

VertexChannelsInfo Layout(int n)
{
    VertexChannelsInfo layout;
    // Clears padding and unused channels as well: the hashes below run over the raw bytes of the
    // struct, so two equal layouts must match in every byte.
    std::memset(&layout, 0, sizeof(layout));
    // The offset alone tells the layouts apart. It is one byte wide, so n has to stay below 256
    // for them to be distinct.
    layout.channels[0] = ChannelInfo{0, static_cast<uint8_t>(n), 0, 3};
    return layout;
}

// Creates plain declarations on the heap, with each new matched by the delete in the other
// override.
class Cache : public VertexDeclarationCache
{
public:
    Cache() : VertexDeclarationCache(2) {}
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override
    {
        return new VertexDeclaration(layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override { delete declaration; }
};

void BM_DeclarationCacheHit(benchmark::State& state)
{
    Cache cache;
    // Filling the cache before the loop means the timed lookups ask for a layout that has been
    // requested already. The key is a separate object with the contents of number 7, so it can't
    // be matched by its address.
    for (int n = 0; n < 20; ++n)
        cache.GetVertexDeclaration(Layout(n));
    const VertexChannelsInfo key = Layout(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetVertexDeclaration(key));
}
BENCHMARK(BM_DeclarationCacheHit);

void BM_RawXXH32(benchmark::State& state)
{
    const VertexChannelsInfo key = Layout(7);
    // Hashes the same key with the same seed as LayoutHash, which shows how much of the map lookup
    // is hashing.
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH32(&key, sizeof(key), 0x8F37154Bu));
}
BENCHMARK(BM_RawXXH32);

struct LayoutHash
{
    size_t operator()(const VertexChannelsInfo& key) const { return XXH32(&key, sizeof(key), 0x8F37154Bu); }
};

void BM_UnorderedMapHit(benchmark::State& state)
{
    std::unordered_map<VertexChannelsInfo, int, LayoutHash> map;
    for (int n = 0; n < 20; ++n)
        map[Layout(n)] = n;
    const VertexChannelsInfo key = Layout(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(BM_UnorderedMapHit);

const uint32_t kInstances = 256;

void InstancingSetter(benchmark::State& state, int32_t valueType)
{
    InstancingProperties layout;
    layout.AddProperty(-5, 0, valueType, 1, 4, 16, 0);
    // The reference points into layout, which must outlive it and take no further properties while
    // it is in use.
    const InstancedProperty& property = layout.GetInstancedProperties()[0];
    std::vector<float> source(kInstances * 4, 1.0f);
    std::vector<uint8_t> buffer(kInstances * 16);
    // The setters' copy kernel over per-instance array elements of 16 bytes.
    for (auto _ : state)
    {
        // The source is tightly packed, four floats or 16 bytes per instance, and the destination
        // advances by 16 bytes too, so 256 instances fill the 4,096-byte buffer.
        WriteInstancedValues(property, 4, source.data(), 16, buffer.data(), kInstances, false);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void BM_FloatInstancingSetter(benchmark::State& state)
{
    InstancingSetter(state, 0);
}
BENCHMARK(BM_FloatInstancingSetter);

void BM_HalfInstancingSetter(benchmark::State& state)
{
    InstancingSetter(state, 3);
}
BENCHMARK(BM_HalfInstancingSetter);

void BM_MemcpyInstances(benchmark::State& state)
{
    std::vector<float> source(kInstances * 4, 1.0f);
    std::vector<uint8_t> buffer(kInstances * 16);
    for (auto _ : state)
    {
        // Copies instance by instance, as a setter has to, rather than in one block. The source
        // index counts floats and the destination bytes: instance 5 starts at float 20 and at byte
        // 80, the same distance.
        for (uint32_t i = 0; i < kInstances; ++i)
            std::memcpy(buffer.data() + i * 16, source.data() + i * 4, 16);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MemcpyInstances);

// The attribute enables F16C instructions for this function alone, so the rest needs no special
// compiler flag. The processor running it must support them.
__attribute__((target("f16c"))) void BM_F16CInstances(benchmark::State& state)
{
    std::vector<float> source(kInstances * 4, 1.0f);
    std::vector<uint8_t> buffer(kInstances * 16);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kInstances; ++i)
        {
            const __m128i half = _mm_cvtps_ph(_mm_loadu_ps(source.data() + i * 4), _MM_FROUND_TO_NEAREST_INT);
            // Four halves take 8 bytes, so only the lower half of each 16-byte slot is written:
            // instance 1 fills bytes 16 to 23 and leaves 24 to 31 as they were.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(buffer.data() + i * 16), half);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_F16CInstances);
} // namespace
