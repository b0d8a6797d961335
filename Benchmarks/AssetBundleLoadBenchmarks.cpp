// A 16 MiB bundle of LZ4 blocks loaded from memory and unloaded, against decoding its blocks alone
// with LZ4_decompress_safe (and with zlib's crc32 after, for the checked load); and the CRC check of a 16 MiB uncompressed archive against zlib's crc32
// over the same data held in memory. Only the checked load decodes every block: it is the one to
// hold against decoding and crc32; the unchecked load keeps the blocks as they are.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <lz4.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/AssetBundle/AssetBundle.h"
#include "Modules/AssetBundle/AssetBundleLoadFromMemoryAsyncOperation.h"
#include "Modules/AssetBundle/LoadAssetBundleFromMemory.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"

namespace
{
constexpr size_t kPayload = 16u << 20;

struct Fixture
{
    std::string folder;
    std::vector<uint8_t> lz4Bundle;
    std::vector<std::vector<char>> blocks;
    std::vector<uint32_t> blockSizes;
    uint64_t lz4Uncompressed = 0;
    uint64_t lz4Stored = 0;
    uint32_t lz4CRC = 0;
    std::string plainPath;
    uint32_t plainCRC = 0;
    std::vector<uint8_t> plainData;
};
Fixture* s_Fixture = nullptr;

// Text that compresses about as a game's assets do: words repeat, numbers don't.
std::string Payload()
{
    std::string text;
    text.reserve(kPayload);
    uint32_t state = 12345;
    static const char* const words[] = {"hero ", "sword ", "level ", "enemy ", "tile ", "coin ", "door ", "key "};
    while (text.size() < kPayload)
    {
        state = state * 1664525u + 1013904223u;
        text += words[state >> 29];
        text += std::to_string(state & 0xFFFF);
        text += ' ';
    }
    text.resize(kPayload);
    return text;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteBundle(const std::string& path, int32_t compression, uint32_t& crc)
{
    AssetBundleArchiveDescription description;
    description.cab = compression == kCompressionNone ? "plain" : "bench";
    description.bundleName = description.cab;
    description.compression = compression;
    description.assets = {{"assets/big.txt", "big", Payload(), {}, true}};
    std::string error;
    if (!WriteAssetBundleArchive(path, description, crc, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

bool MakeFixture(Fixture& fixture)
{
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-bundle-load-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return false;
    fixture.folder = pattern;
    const std::string lz4Path = fixture.folder + "/lz4.bundle";
    uint32_t& crc = fixture.lz4CRC;
    if (!WriteBundle(lz4Path, kCompressionLz4, crc))
        return false;
    fixture.lz4Bundle = ReadFile(lz4Path);
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    const bool read = reader->ReadHeader(FileEntry(lz4Path.c_str()), 0, true, false) == kArchiveHeaderOk;
    if (read)
    {
        const uint8_t* next = fixture.lz4Bundle.data() + reader->GetDataStart();
        for (const ArchiveStorageBlock& block : reader->GetBlocks())
        {
            // A block that did not shrink is stored as it is: loading it decodes nothing, and the
            // comparison with LZ4 decoding would flatter the load.
            if ((block.flags & kArchiveBlockCompressionMask) != kCompressionLz4 ||
                block.compressedSize >= block.uncompressedSize)
            {
                std::fprintf(stderr, "the LZ4 bundle holds a stored block\n");
                reader->ReleaseFile();
                reader->Release();
                return false;
            }
            fixture.blocks.emplace_back(next, next + block.compressedSize);
            fixture.blockSizes.push_back(block.uncompressedSize);
            fixture.lz4Uncompressed += block.uncompressedSize;
            fixture.lz4Stored += block.compressedSize;
            next += block.compressedSize;
        }
        reader->ReleaseFile();
    }
    reader->Release();
    std::remove(lz4Path.c_str());

    fixture.plainPath = fixture.folder + "/plain.bundle";
    if (!read || !WriteBundle(fixture.plainPath, kCompressionNone, fixture.plainCRC))
        return false;
    // The archive's data stream, as the check reads it: everything after the header and directory.
    ArchiveStorageReader* plain = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    const bool plainRead = plain->ReadHeader(FileEntry(fixture.plainPath.c_str()), 0, true, false) == kArchiveHeaderOk;
    if (plainRead)
    {
        fixture.plainData.resize(plain->GetUncompressedSize());
        uint64_t got = 0;
        plain->OpenFile(false);
        plain->Read(0, fixture.plainData.size(), fixture.plainData.data(), got);
        plain->ReleaseFile();
    }
    plain->Release();
    return plainRead;
}

// Argument 1 checks the CRC, which decodes every block; without it blocks that need no recompression
// are copied as they are.
// The object model with its messages, the file system, the persistent and async read managers, and
// the bundles, before the first run; the bundles' files go after the program's last.
Fixture* StartFixture()
{
    StartBenchmarkEngine(EngineStart::kTypes);
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    TypeManager::Get().CallInitializeClass();
    CreateFileSystem(kMemFile);
    CreatePersistentManager();
    // Serialized files are read through it.
    StartAsyncReadManager();
    Fixture* fixture = new Fixture();
    AtBenchmarkProgramEnd(
        [fixture]
        {
            std::remove(fixture->plainPath.c_str());
            rmdir(fixture->folder.c_str());
            delete fixture;
        });
    if (!MakeFixture(*fixture))
    {
        FailBenchmarkProgram("bundle fixture failed");
        return nullptr;
    }
    return fixture;
}

void Prepare(const benchmark::State&)
{
    static Fixture* const fixture = StartFixture();
    s_Fixture = fixture;
}

#define REQUIRE_FIXTURE(state)                      \
    if (s_Fixture == nullptr)                       \
    {                                               \
        (state).SkipWithError("no bundle fixture"); \
        return;                                     \
    }

void LoadAssetBundleFromMemoryLz4(benchmark::State& state)
{
    REQUIRE_FIXTURE(state);
    const uint32_t crc = state.range(0) != 0 ? s_Fixture->lz4CRC : 0;
    for (auto _ : state)
    {
        Object* bundle = LoadAssetBundleFromMemory(s_Fixture->lz4Bundle.data(), s_Fixture->lz4Bundle.size(), crc);
        if (bundle == nullptr)
        {
            state.SkipWithError("the bundle did not load");
            break;
        }
        UnloadAssetBundle(static_cast<AssetBundle&>(*bundle), true, true);
    }
    state.SetBytesProcessed(state.iterations() * s_Fixture->lz4Uncompressed);
    state.counters["stored_share"] =
        static_cast<double>(s_Fixture->lz4Stored) / static_cast<double>(s_Fixture->lz4Uncompressed);
}
BENCHMARK(LoadAssetBundleFromMemoryLz4)->Setup(Prepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LZ4DecompressSafeOfTheBlocks(benchmark::State& state)
{
    REQUIRE_FIXTURE(state);
    std::vector<char> output(128 * 1024 * 2);
    for (auto _ : state)
    {
        for (size_t i = 0; i < s_Fixture->blocks.size(); ++i)
        {
            if (output.size() < s_Fixture->blockSizes[i])
                output.resize(s_Fixture->blockSizes[i]);
            const std::vector<char>& block = s_Fixture->blocks[i];
            benchmark::DoNotOptimize(LZ4_decompress_safe(block.data(), output.data(), static_cast<int>(block.size()),
                                                         static_cast<int>(s_Fixture->blockSizes[i])));
        }
    }
    state.SetBytesProcessed(state.iterations() * s_Fixture->lz4Uncompressed);
}
BENCHMARK(LZ4DecompressSafeOfTheBlocks)->Setup(Prepare)->Unit(benchmark::kMillisecond);

// What the checked load must do at least: decode every block and run the CRC over the result.
void LZ4DecompressSafeAndCrc32OfTheBlocks(benchmark::State& state)
{
    REQUIRE_FIXTURE(state);
    std::vector<unsigned char> output(128 * 1024 * 2);
    for (auto _ : state)
    {
        uLong crc = crc32(0, nullptr, 0);
        for (size_t i = 0; i < s_Fixture->blocks.size(); ++i)
        {
            if (output.size() < s_Fixture->blockSizes[i])
                output.resize(s_Fixture->blockSizes[i]);
            const std::vector<char>& block = s_Fixture->blocks[i];
            const int got = LZ4_decompress_safe(block.data(), reinterpret_cast<char*>(output.data()),
                                                static_cast<int>(block.size()), static_cast<int>(s_Fixture->blockSizes[i]));
            crc = crc32(crc, output.data(), static_cast<uInt>(got > 0 ? got : 0));
        }
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * s_Fixture->lz4Uncompressed);
}
BENCHMARK(LZ4DecompressSafeAndCrc32OfTheBlocks)->Setup(Prepare)->Unit(benchmark::kMillisecond);

void VerifyCRCOfAnUncompressedArchive(benchmark::State& state)
{
    REQUIRE_FIXTURE(state);
    AssetBundleLoadFromMemoryAsyncOperation* operation =
        VZ_NEW(AssetBundleLoadFromMemoryAsyncOperation, kMemTempAlloc)(kMemTempAlloc);
    operation->SetExpectedCRC(s_Fixture->plainCRC);
    for (auto _ : state)
    {
        if (operation->OpenArchiveFile(s_Fixture->plainPath.c_str(), 0) != 0)
        {
            state.SkipWithError("the check failed");
            break;
        }
    }
    operation->Cancel();
    operation->Release();
    state.SetBytesProcessed(state.iterations() * s_Fixture->plainData.size());
}
BENCHMARK(VerifyCRCOfAnUncompressedArchive)->Setup(Prepare)->Unit(benchmark::kMillisecond);

void ZlibCrc32OfTheSameData(benchmark::State& state)
{
    REQUIRE_FIXTURE(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crc32(crc32(0, nullptr, 0), s_Fixture->plainData.data(), static_cast<uInt>(s_Fixture->plainData.size())));
    state.SetBytesProcessed(state.iterations() * s_Fixture->plainData.size());
}
BENCHMARK(ZlibCrc32OfTheSameData)->Setup(Prepare)->Unit(benchmark::kMillisecond);
} // namespace
