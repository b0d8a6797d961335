// Reads from memory files against a plain memcpy of the same bytes: the cost of the data object's
// lock and, for multi-block data, of walking 8 KiB blocks.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/VirtualFileSystem/SingleBlockMemoryFileData.h"

namespace
{
// Has to be a multiple of each chunk size used below, because BM_Memcpy does not shorten its last
// copy. 4,194,304 bytes make 16,384 chunks of 256, 1,024 of 4,096 or 64 of 65,536.
constexpr size_t kContentSize = 4 << 20;

std::vector<char> MakeContent()
{
    std::vector<char> bytes(kContentSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31);
    return bytes;
}

const std::vector<char>& Content()
{
    static const std::vector<char> s_Content = MakeContent();
    return s_Content;
}

// Reads the whole content in chunks of the benchmark's argument.
void ReadInChunks(benchmark::State& state, MemoryFile& file)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> out(chunk);
    for (auto _ : state)
    {
        for (uint64_t position = 0; position < kContentSize; position += chunk)
        {
            uint64_t read = 0;
            file.ReadAt(position, chunk, out.data(), read);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    // One iteration reads the whole content whatever the chunk size, so throughput is comparable
    // across arguments.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kContentSize));
}

void BM_Memcpy(benchmark::State& state)
{
    const size_t chunk = static_cast<size_t>(state.range(0));
    const std::vector<char>& content = Content();
    std::vector<char> out(chunk);
    for (auto _ : state)
    {
        for (size_t position = 0; position < kContentSize; position += chunk)
        {
            std::memcpy(out.data(), content.data() + position, chunk);
            // Exposes the buffer to the compiler's view of outside code, so it cannot drop a copy
            // whose result is never read.
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kContentSize));
}

void BM_SingleBlockMemoryFileRead(benchmark::State& state)
{
    // Declared before the file, so it is destroyed after it and the buffer outlives the reads.
    std::vector<char> bytes = Content();
    SingleBlockMemoryFileData* data =
        VZ_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, bytes.data(), bytes.size(), false);
    MemoryFile file(kMemFile, data, kFileAccessRead);
    // Drops the creator's reference. It comes after the file is constructed, since the file must
    // already hold the data by then.
    data->Release();
    ReadInChunks(state, file);
}

void BM_MultiBlocksMemoryFileRead(benchmark::State& state)
{
    MultiBlocksMemoryFileData* data =
        VZ_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    // Fills all blocks before timing starts. With 8 KiB blocks the content takes 512 of them: a
    // 65,536-byte read spans 8, while the 256- and 4,096-byte reads are aligned and stay within
    // one.
    data->WriteData(0, kContentSize, Content().data());
    MemoryFile file(kMemFile, data, kFileAccessRead);
    data->Release();
    ReadInChunks(state, file);
}
} // namespace

BENCHMARK(BM_Memcpy)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_SingleBlockMemoryFileRead)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_MultiBlocksMemoryFileRead)->Arg(256)->Arg(4096)->Arg(65536);
