// The GI kit's stream over a file against stdio's fread, both with the page cache warm, in the
// reads the loaders make (block headers of a few bytes, payloads of kilobytes); and the hash-set
// difference walk against std::set_difference run for both sides.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/BenchmarkScratchFile.h"
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/GI/Enlighten/VuruzGeoStream.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
constexpr size_t kFileSize = 4 << 20;
std::string s_Path;

// The file system and the file, made before the first run and removed after the program's last.
void MakeFile(const benchmark::State&)
{
    if (!s_Path.empty())
        return;
    s_Path = MakeBenchmarkPatternFileSystem("gi.bin", kFileSize);
}

void BM_GIRead_Fread(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(chunk);
    for (auto _ : state)
    {
        FILE* file = std::fopen(s_Path.c_str(), "rb");
        while (std::fread(buffer.data(), chunk, 1, file) == 1)
            benchmark::DoNotOptimize(buffer.data());
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_GIRead_VuruzGeoStream(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(chunk);
    for (auto _ : state)
    {
        FileAccessor accessor;
        accessor.Open(s_Path.c_str(), kFileAccessRead);
        VuruzGeoStream stream(accessor);
        while (stream.Read(buffer.data(), chunk, 1) == 1)
            benchmark::DoNotOptimize(buffer.data());
        accessor.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

BENCHMARK(BM_GIRead_Fread)->Setup(MakeFile)->Arg(8)->Arg(256)->Arg(16384);
BENCHMARK(BM_GIRead_VuruzGeoStream)->Setup(MakeFile)->Arg(8)->Arg(256)->Arg(16384);

// 10,000 hashes each, a fifth of them only on one side.
void FillSets(std::vector<Hash128>& a, std::vector<Hash128>& b)
{
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 10000; ++i)
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const Hash128 hash(x, x * 3);
        if (i % 5 != 0)
            a.push_back(hash), b.push_back(hash);
        else if (i % 10 == 0)
            a.push_back(hash), b.push_back(Hash128(x + 1, 0));
        else
            a.push_back(Hash128(x, 1)), b.push_back(hash);
    }
}

// Inline, as a caller of the standard algorithm would write it.
struct InlineLess
{
    bool operator()(const Hash128& a, const Hash128& b) const
    {
        return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
    }
};

void BM_Diff10000_SetDifference(benchmark::State& state)
{
    std::vector<Hash128> a, b;
    FillSets(a, b);
    std::sort(a.begin(), a.end(), InlineLess());
    std::sort(b.begin(), b.end(), InlineLess());
    std::vector<Hash128> onlyA, onlyB;
    for (auto _ : state)
    {
        onlyA.clear();
        onlyB.clear();
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA), InlineLess());
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB), InlineLess());
        benchmark::DoNotOptimize(onlyA.data());
        benchmark::DoNotOptimize(onlyB.data());
    }
    state.counters["differences"] = double(onlyA.size() + onlyB.size());
}

void BM_Diff10000_Hash128SortedSet(benchmark::State& state)
{
    std::vector<Hash128> a, b;
    FillSets(a, b);
    Hash128SortedSet self, other;
    for (const Hash128& hash : a)
        self.Push(hash);
    for (const Hash128& hash : b)
        other.Push(hash);
    dynamic_array<Hash128> onlyInOther, onlyInSelf;
    for (auto _ : state)
    {
        self.Diff(other, onlyInOther, onlyInSelf);
        benchmark::DoNotOptimize(onlyInOther.data());
        benchmark::DoNotOptimize(onlyInSelf.data());
    }
    state.counters["differences"] = double(onlyInOther.size() + onlyInSelf.size());
}

BENCHMARK(BM_Diff10000_SetDifference)->Setup(MakeFile);
BENCHMARK(BM_Diff10000_Hash128SortedSet)->Setup(MakeFile);
} // namespace
