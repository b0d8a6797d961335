#include <benchmark/benchmark.h>
#include <zlib.h>
#include <string>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// Animator.StringToHash on a managed string (the binding, the UTF-8 conversion and the CRC-32) against
// zlib's crc32() on the same UTF-8 bytes, for a parameter-sized name and a long state path.
namespace
{
std::string Name(int64_t length)
{
    std::string name = "Base Layer.Locomotion.Run";
    while (static_cast<int64_t>(name.size()) < length)
        name += ".Blend";
    name.resize(static_cast<size_t>(length));
    return name;
}

void BM_AnimatorStringToHash(benchmark::State& state)
{
    if (const char* failure = StartManagedBenchmarkRuntime())
    {
        state.SkipWithError(failure);
        return;
    }
    const std::string text = Name(state.range(0));
    ScriptingString* name = scripting_string_new(text.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(Animator_StringToHash(name));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorStringToHash)->Arg(3)->Arg(8)->Arg(64);

void BM_ZlibCrc32(benchmark::State& state)
{
    const std::string text = Name(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(
            crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(3)->Arg(8)->Arg(64);
} // namespace
