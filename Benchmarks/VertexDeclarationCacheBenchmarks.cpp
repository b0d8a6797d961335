#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include "Runtime/GfxDevice/VertexDeclarationMRUCache.h"

// A vertex-declaration MRU hit against std::unordered_map on the same 56-byte layout keys.
namespace
{
struct LayoutHash
{
    size_t operator()(const VertexChannelsInfo& key) const
    {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&key), sizeof(key)));
    }
};

VertexChannelsInfo Layout(int n)
{
    VertexChannelsInfo layout = {};
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[1] = {0, 12, 0, 3};
    layout.channels[3] = {0, 24, 2, 4};
    layout.channels[4] = {0, 28, 0, 2};
    // Layouts differ only at the end, so every compare reads the whole key.
    layout.channels[13] = {1, 0, 0, static_cast<uint8_t>(1 + n)};
    return layout;
}

char s_Declarations[4];

VertexDeclaration* Declaration(int n)
{
    return reinterpret_cast<VertexDeclaration*>(&s_Declarations[n]);
}

// range(0): how many layouts are drawn in turn (1 = the same layout each time; 4 = each hit is the
// least recently used entry).
void BM_MRUCacheHit(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    VertexChannelsInfo layouts[4];
    VertexDeclarationMRUCache cache;
    for (int i = 0; i < count; ++i)
    {
        layouts[i] = Layout(i);
        cache.Get(layouts[i], [i](const VertexChannelsInfo&) { return Declaration(i); });
    }
    int next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache.Get(layouts[next], [](const VertexChannelsInfo&) { return Declaration(0); }));
        next = next + 1 == count ? 0 : next + 1;
    }
}

void BM_UnorderedMapHit(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    VertexChannelsInfo layouts[4];
    std::unordered_map<VertexChannelsInfo, VertexDeclaration*, LayoutHash> map;
    for (int i = 0; i < count; ++i)
    {
        layouts[i] = Layout(i);
        map.emplace(layouts[i], Declaration(i));
    }
    int next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(layouts[next])->second);
        next = next + 1 == count ? 0 : next + 1;
    }
}
} // namespace

BENCHMARK(BM_MRUCacheHit)->Arg(1)->Arg(4);
BENCHMARK(BM_UnorderedMapHit)->Arg(1)->Arg(4);
