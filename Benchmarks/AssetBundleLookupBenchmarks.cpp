#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/AssetBundle/AssetBundle.h"
#include "Runtime/BaseClasses/TypeManager.h"

// A bundle's container of 10,000 paths looked up by name, beside the standard multimap's
// equal_range on the same keys: the engine's look-up adds the separator and case folding of the
// requested name, and a miss on full paths falls through to the name index.
namespace
{
constexpr int kKeyCount = 10000;

std::string PathOf(int i)
{
    char path[64];
    std::snprintf(path, sizeof(path), "assets/folder%02d/asset_%05d.png", i % 50, i);
    return path;
}

struct Lookups
{
    AssetBundle* bundle = nullptr;
    std::multimap<std::string, AssetInfo> reference;
    std::vector<core::string> paths;
    std::vector<std::string> referencePaths;
    std::vector<core::string> shortNames;

    Lookups()
    {
        StartBenchmarkEngine(EngineStart::kTypes);
        const Vuruz::Type* type = AssetBundle::GetStaticType();
        bundle = static_cast<AssetBundle*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        for (int i = 0; i < kKeyCount; ++i)
        {
            AssetInfo info;
            info.asset = PPtr<Object>(2 * i + 2);
            const std::string path = PathOf(i);
            bundle->m_Container.insert(std::make_pair(core::string(path.c_str()), info));
            reference.insert(std::make_pair(path, info));
        }
        bundle->RebuildLookupTables();
        // Requests in a scattered order, so neither side walks the tree in key order.
        for (int i = 0; i < kKeyCount; ++i)
        {
            const int k = (i * 7919) % kKeyCount;
            paths.emplace_back(PathOf(k).c_str());
            referencePaths.push_back(PathOf(k));
            char name[32];
            std::snprintf(name, sizeof(name), "asset_%05d", k);
            shortNames.emplace_back(name);
        }
    }
};

Lookups& Shared()
{
    static Lookups lookups;
    return lookups;
}

// One look-up per iteration, cycling through the requests.
template <class Key, class Find> void RunLookups(benchmark::State& state, const std::vector<Key>& keys, Find find)
{
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(find(keys[i]));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_FindContainerEntriesFullPath(benchmark::State& state)
{
    const AssetBundle& bundle = *Shared().bundle;
    RunLookups(state, Shared().paths, [&](const core::string& key) { return bundle.FindContainerEntries(key).first; });
}
BENCHMARK(BM_FindContainerEntriesFullPath);

void BM_FindContainerEntriesShortName(benchmark::State& state)
{
    const AssetBundle& bundle = *Shared().bundle;
    RunLookups(state, Shared().shortNames,
               [&](const core::string& key) { return bundle.FindContainerEntries(key).first; });
}
BENCHMARK(BM_FindContainerEntriesShortName);

void BM_StdMultimapEqualRange(benchmark::State& state)
{
    const std::multimap<std::string, AssetInfo>& reference = Shared().reference;
    RunLookups(state, Shared().referencePaths,
               [&](const std::string& key) { return reference.equal_range(key).first; });
}
BENCHMARK(BM_StdMultimapEqualRange);
} // namespace
