// Sequential reads through the virtual file system's accessor against plain read() on the same
// file, with the page cache warm: the cost of the handler layer per call.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/BenchmarkScratchFile.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
constexpr size_t kFileSize = 16 << 20;
std::string s_Path;

// The file system and the file, made before the first run and removed after the program's last.
void MakeFile(const benchmark::State&)
{
    if (!s_Path.empty())
        return;
    s_Path = MakeBenchmarkPatternFileSystem("sequential.bin", kFileSize);
    // Warm the page cache.
    std::vector<char> data(1 << 20);
    FILE* file = std::fopen(s_Path.c_str(), "rb");
    while (std::fread(data.data(), 1, data.size(), file) > 0)
    {
    }
    std::fclose(file);
}

void BM_SequentialRead_Posix(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(chunk);
    for (auto _ : state)
    {
        const int descriptor = ::open(s_Path.c_str(), O_RDONLY);
        ssize_t got;
        while ((got = ::read(descriptor, buffer.data(), chunk)) > 0)
            benchmark::DoNotOptimize(buffer.data());
        ::close(descriptor);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_SequentialRead_FileAccessor(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(chunk);
    for (auto _ : state)
    {
        FileAccessor accessor;
        accessor.Open(s_Path.c_str(), kFileAccessRead);
        uint64_t got = 0;
        while (accessor.Read(chunk, buffer.data(), got))
            benchmark::DoNotOptimize(buffer.data());
        accessor.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

BENCHMARK(BM_SequentialRead_Posix)->Setup(MakeFile)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_SequentialRead_FileAccessor)->Setup(MakeFile)->Arg(4096)->Arg(65536)->Arg(1 << 20);
} // namespace
