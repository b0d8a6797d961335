// Property sheets against std::unordered_map for look-up and set, sheet hashing against one raw XXH32
// over the same bytes, and a variant-cache hit against one XXH32 of a 32-byte keyword set.
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <vector>
#include <xxhash.h>
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Inside the benchmarks, once every unit's start-up node is registered.
void EnsureStarted()
{
    // The library calls a benchmark function several times, and several benchmarks come through
    // here; the static keeps the initialisers to a single run.
    static const bool s_Started = [] {
        RunStaticInitializers();
        return true;
    }();
    (void)s_Started;
}

std::vector<FastPropertyName> Names(int count)
{
    // Has to precede the first FastPropertyName, since making one from text uses the name
    // registry.
    EnsureStarted();
    std::vector<FastPropertyName> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(("_BenchProperty" + std::to_string(i)).c_str());
    return names;
}

void BM_SheetSetAndFind(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = Names(static_cast<int>(state.range(0)));
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    // Fills the sheet before timing, so that the timed sets overwrite existing entries and do not
    // grow it.
    for (const FastPropertyName& name : names)
        sheet->SetVector(name, Vector4f(1, 2, 3, 4), 0);
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (const FastPropertyName& name : names)
        {
            // The value written comes from the previous look-up, so the steps form a chain and
            // cannot be dropped or reordered. From 0 the sum stays 0 (0 + 0 x 0.5), so it cannot
            // overflow in a long run.
            sheet->SetVector(name, Vector4f(sum, 2, 3, 4), 0);
            sum += sheet->GetVector(sheet->FindPropertyIndex(name, kSheetVector)).x * 0.5f;
        }
    }
    benchmark::DoNotOptimize(sum);
    sheet->Release();
}
BENCHMARK(BM_SheetSetAndFind)->Arg(8)->Arg(32);

void BM_UnorderedMapSetAndFind(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = Names(static_cast<int>(state.range(0)));
    std::unordered_map<int32_t, Vector4f> map;
    // Keyed by the integer index of the name, so the map hashes no text and the comparison with
    // the sheet is fair.
    for (const FastPropertyName& name : names)
        map[name.index] = Vector4f(1, 2, 3, 4);
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (const FastPropertyName& name : names)
        {
            map[name.index] = Vector4f(sum, 2, 3, 4);
            // The find cannot miss, because the line above has just stored this key.
            sum += map.find(name.index)->second.x * 0.5f;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_UnorderedMapSetAndFind)->Arg(8)->Arg(32);

void BM_SheetHash(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = Names(32);
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    for (const FastPropertyName& name : names)
        sheet->SetVector(name, Vector4f(1, 2, 3, 4), 0);
    for (auto _ : state)
    {
        // Asks for the hash outright each time, since the sheet does not change between
        // iterations.
        sheet->ComputeHash();
        benchmark::DoNotOptimize(sheet->GetHash());
    }
    sheet->Release();
}
BENCHMARK(BM_SheetHash);

// Hashes 32 x 4 + 32 x 4 + 32 x 16 = 768 bytes per iteration, the floor for BM_SheetHash.
void BM_RawXXH32SheetBytes(benchmark::State& state)
{
    // The same byte count as the 32-vector sheet: names, descriptors, values.
    std::vector<uint8_t> bytes(32 * 4 + 32 * 4 + 32 * 16, 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH32(bytes.data(), bytes.size(), 0x8F37154Bu));
}
BENCHMARK(BM_RawXXH32SheetBytes);

void BM_VariantCacheHit(benchmark::State& state)
{
    EnsureStarted();
    ShaderFormProgram* program = ShaderFormProgram::Create(kMemShader, 4, 1, 0);
    ShaderKeywordSet keywords;
    keywords.Enable(GetShaderKeywordIndex("BENCH_A"));
    const uint8_t code[1] = {0};
    // The single variant has exactly the keywords asked for below, so the look-up has a match to
    // remember.
    program->AddSubProgram(new ShaderFormSubProgram("Bench", 24, code, 1, nullptr, keywords));
    int status = 0;
    // Does the full match once before timing, so that the timed calls find the answer in the
    // cache.
    program->GetMatchingSubProgram(keywords, nullptr, status);
    for (auto _ : state)
        benchmark::DoNotOptimize(program->GetMatchingSubProgram(keywords, nullptr, status));
    program->Release();
}
BENCHMARK(BM_VariantCacheHit);

void BM_RawXXH32KeywordSet(benchmark::State& state)
{
    ShaderKeywordSet keywords;
    // Enabled by number, not by name, so this benchmark needs no keyword registry and no
    // EnsureStarted.
    keywords.Enable(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH32(keywords.GetWords(), 32, 0x8F37154Bu));
}
BENCHMARK(BM_RawXXH32KeywordSet);
} // namespace
