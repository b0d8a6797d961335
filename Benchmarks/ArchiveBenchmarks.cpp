// Reading a 64 MiB archive through the archive file system against the bare work underneath it:
// LZ4_decompress_safe over the same stored blocks in one loop, and memcpy for stored blocks. The
// ratios are the cost of lookup, locking, the block cache and the file reads.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <lz4.h>
#include <ftw.h>
#include <unistd.h>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Writes the same generated bytes into an LZ4 archive and an uncompressed one, mounts both, and
// times reading them by path against looping over their blocks in memory. Prepare runs as the
// setup of each benchmark, but a static makes it build the archives only once. MakeArchives must
// set s_Folder before Lz4Blocks or PlainBlocks is first called, because each caches what it finds
// on that call. Cleanup is registered with the benchmark program and works from s_Readers and
// s_Folder.
constexpr size_t kDataSize = 64 << 20;
// 64 MiB in blocks of 128 KiB makes 512 blocks.
constexpr uint32_t kBlockSize = 128 << 10;

std::string s_Folder;
// An empty slot means that archive was never mounted, and the cleanup skips it.
ArchiveStorageReader* s_Readers[2] = {nullptr, nullptr};

// Text-like bytes: LZ4 shrinks them to roughly half, as with typical serialized assets.
std::vector<char> MakeData()
{
    std::vector<char> data(kDataSize);
    // The fixed seed gives the same bytes in every run, so compressed sizes stay comparable.
    uint32_t state = 1;
    for (size_t i = 0; i < data.size(); ++i)
    {
        state = state * 1103515245u + 12345u;
        // Uses the high bits because the low bits of this kind of generator repeat after short
        // periods. The text has 23 characters, so the terminating zero is never picked. The first
        // state, 1103527590, gives 16838 after the shift, and 16838 % 23 = 2 selects 'r'.
        data[i] = "serialized asset bytes "[(state >> 16) % 23];
    }
    return data;
}

bool WriteArchive(const std::string& path, const std::vector<char>& data, int32_t kind)
{
    ArchiveStorageCreator creator;
    uint32_t checksum = 0;
    // The steps run in this order and stop at the first failure. The single node covers the whole
    // data from offset 0.
    return creator.Begin(path.c_str(), kArchiveCreatorBlockInfoFirst) &&
           creator.BeginBlock(false, kind, 1, kBlockSize) && creator.AddData(data.data(), data.size()) &&
           creator.AddNode("data", 0, 0, data.size()) && creator.Finalize(checksum);
}

struct StoredBlocks
{
    std::vector<ArchiveStorageBlock> blocks;
    // Starts at the first block's bytes. Blocks lie back to back, so a block's offset is the sum
    // of the compressed sizes before it.
    std::string stored;
};

// The archive's stored blocks, in memory, as the reader finds them.
StoredBlocks LoadBlocks(const std::string& path)
{
    StoredBlocks out;
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    // If the header can't be read, the result stays empty; the callers test for that before
    // timing.
    if (reader->ReadHeader(FileEntry(path.c_str()), 0, true, false) == kArchiveHeaderOk)
    {
        out.blocks.assign(reader->GetBlocks().begin(), reader->GetBlocks().end());
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.stored = file.substr(reader->GetDataStart());
        reader->ReleaseFile();
    }
    reader->Release();
    return out;
}

const StoredBlocks& Lz4Blocks()
{
    // Reads s_Folder on the first call only. A call before the folder is set would keep an empty
    // result for the rest of the program.
    static const StoredBlocks s_Blocks = LoadBlocks(s_Folder + "/lz4.bundle");
    return s_Blocks;
}

const StoredBlocks& PlainBlocks()
{
    static const StoredBlocks s_Blocks = LoadBlocks(s_Folder + "/stored.bundle");
    return s_Blocks;
}

void ReadThroughFileSystem(benchmark::State& state, const char* path)
{
    // Must divide kDataSize evenly, since a shorter last read would count as a failure. 128 KiB
    // takes 512 reads per iteration and 16 KiB takes 4,096.
    const size_t chunk = static_cast<size_t>(state.range(0));
    std::vector<char> out(chunk);
    FileAccessor file;
    if (!file.Open(path, kFileAccessRead))
    {
        state.SkipWithError("cannot open the node");
        return;
    }
    for (auto _ : state)
    {
        for (uint64_t position = 0; position < kDataSize; position += chunk)
        {
            uint64_t read = 0;
            if (!file.ReadAt(position, chunk, out.data(), read) || read != chunk)
            {
                state.SkipWithError("short read");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}

void BM_ArchiveFileSystemRead_Lz4(benchmark::State& state)
{
    ReadThroughFileSystem(state, "archive:/lz4/data");
}

void BM_ArchiveFileSystemRead_Stored(benchmark::State& state)
{
    ReadThroughFileSystem(state, "archive:/stored/data");
}

void BM_Lz4DecompressSafe(benchmark::State& state)
{
    const StoredBlocks& blocks = Lz4Blocks();
    if (blocks.blocks.empty())
    {
        state.SkipWithError("no blocks");
        return;
    }
    // Holds one block and is reused for each, so no block may decode to more than kBlockSize, the
    // size given to BeginBlock.
    std::vector<char> out(kBlockSize);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (const ArchiveStorageBlock& block : blocks.blocks)
        {
            LZ4_decompress_safe(blocks.stored.data() + offset, out.data(), int(block.compressedSize),
                                int(block.uncompressedSize));
            offset += block.compressedSize;
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}

void BM_MemcpyStoredBlocks(benchmark::State& state)
{
    const StoredBlocks& blocks = PlainBlocks();
    if (blocks.blocks.empty())
    {
        state.SkipWithError("no blocks");
        return;
    }
    std::vector<char> out(kBlockSize);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (const ArchiveStorageBlock& block : blocks.blocks)
        {
            std::memcpy(out.data(), blocks.stored.data() + offset, block.uncompressedSize);
            // An uncompressed block has equal stored and plain sizes, so the copy and the step
            // cover the same bytes.
            offset += block.compressedSize;
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    // nftw continues while this returns 0; a failed removal returns nonzero and ends the walk.
    return ::remove(path);
}

// The two archives, written and mounted before the first run; unmounted and removed after the
// program's last. The player routes every label to its allocator before it reads anything.
bool MakeArchives()
{
    RouteBenchmarkAllocators();
    CreateFileSystem(kMemFile);
    const char* root = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X characters in place, so the path has
    // to be a writable string.
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-archive-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return false;
    s_Folder = pattern;
    // Registered as soon as the folder exists, so that a failure further down still has it
    // removed.
    AtBenchmarkProgramEnd(
        []
        {
            for (ArchiveStorageReader* reader : s_Readers)
            {
                if (reader == nullptr)
                    continue;
                // The reader leaves the file system before its reference is released, and the file
                // system is destroyed after both are gone.
                AssetBundleFileSystem::Get().RemoveReader(reader);
                reader->Release();
            }
            AssetBundleFileSystem::Destroy();
            // FTW_DEPTH visits a folder after its contents, so it is empty when removed. FTW_PHYS
            // keeps the walk from following symbolic links.
            nftw(s_Folder.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
            DestroyFileSystem();
        });
    {
        // The enclosing block frees these 64 MiB before the archives are read back.
        const std::vector<char> data = MakeData();
        if (!WriteArchive(s_Folder + "/lz4.bundle", data, kCompressionLz4) ||
            !WriteArchive(s_Folder + "/stored.bundle", data, kCompressionNone))
            return false;
    }
    // As a bundle loader would: the nodes appear under "archive:/" + the mount prefix.
    const char* names[] = {"lz4", "stored"};
    for (int i = 0; i < 2; ++i)
    {
        const std::string path = s_Folder + "/" + names[i] + ".bundle";
        ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        if (reader->ReadHeader(FileEntry(path.c_str()), 0, true, true) != kArchiveHeaderOk)
        {
            reader->Release();
            return false;
        }
        // Stored only after the header was read. On failure the reader is released on the spot and
        // its slot stays null, so the cleanup can't release it twice.
        s_Readers[i] = reader;
        // The prefix "lz4/" and the node "data" together form "archive:/lz4/data", the path the
        // benchmark opens.
        reader->SetMountPrefix((std::string(names[i]) + "/").c_str());
        AssetBundleFileSystem::Get().AddReader(reader);
        reader->ReleaseFile();
    }
    // Loads both block sets during setup, while the files are known to exist.
    Lz4Blocks();
    PlainBlocks();
    return true;
}

void Prepare(const benchmark::State&)
{
    // Setup can run many times, but the static runs MakeArchives once and keeps its result, so a
    // failure is reported again on each later setup.
    static const bool made = MakeArchives();
    if (!made)
        FailBenchmarkProgram("archive fixture failed");
}

// Whole blocks decode straight into the caller's buffer; smaller reads go through the block cache.
BENCHMARK(BM_ArchiveFileSystemRead_Lz4)->Setup(Prepare)->Arg(kBlockSize)->Arg(16 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4DecompressSafe)->Setup(Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveFileSystemRead_Stored)->Setup(Prepare)->Arg(kBlockSize)->Arg(16 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyStoredBlocks)->Setup(Prepare)->Unit(benchmark::kMillisecond);
} // namespace
