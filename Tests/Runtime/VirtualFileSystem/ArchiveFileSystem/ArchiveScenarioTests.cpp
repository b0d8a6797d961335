/*
 * Runs archives through whole read paths and compares the bytes with the source they were built
 * from. One scenario writes an archive with the creator, checks its blocks, mounts it and reads
 * its nodes as files. The others build archives in the readable layouts, open them through
 * ScenarioReader and read ranges of the decoded stream, at random or from two threads at once.
 * ScenarioReader holds one reader reference and the open file for as long as a test needs them,
 * while the mount scenario replaces the global file system around itself.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/PlayerDataArchive.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveLegacyTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
constexpr size_t kChunk = 131072;

// Eight chunks: whole random ones the writer must store, runs, text, and a half-random chunk that
// still shrinks.
std::string MakeMixedMegabyte()
{
    // The third chunk is half runs and half random bytes. The order alternates between chunks that
    // shrink and chunks that do not, which is what kMixedMegabyteKinds lists by index.
    return MakeCompressibleData(kChunk, 3) + MakeRandomData(kChunk, 11) + std::string(kChunk / 2, 'r') +
           MakeRandomData(kChunk / 2, 12) + MakeRandomData(kChunk, 13) + MakeCompressibleData(kChunk, 4) +
           MakeRandomData(kChunk, 14) + std::string(kChunk, '\0') + MakeRandomData(kChunk, 15);
}
const int32_t kMixedMegabyteKinds[] = {kCompressionLz4, kCompressionNone, kCompressionLz4, kCompressionNone,
                                       kCompressionLz4, kCompressionNone, kCompressionLz4, kCompressionNone};

// Failures come back as marker texts, which then differ from the expected content. The result is
// cut to the bytes really read, so a short read also shows up as a difference.
std::string ReadThroughFileSystem(const std::string& path)
{
    FileAccessor file;
    if (!file.Open(path.c_str(), kFileAccessRead))
        return "<cannot open>";
    std::string out(size_t(file.GetSize()), '\0');
    uint64_t got = 0;
    if (!out.empty() && !file.Read(out.size(), &out[0], got))
        return "<cannot read>";
    out.resize(size_t(got));
    return out;
}

// The player-data mount cannot be undone: a fresh global file system before and after.
class PlayerDataScenario : public ::testing::Test
{
protected:
    // The support is installed before the file system is created anew, so the new one starts with
    // it in place.
    void SetUp() override
    {
        InstallPlayerDataArchiveSupport();
        DestroyFileSystem();
        CreateFileSystem(kMemFile);
    }
    void TearDown() override
    {
        // Reset while the file system still exists, then replaced, so that later tests do not
        // inherit the mount.
        FileSystem::SetCurrentDirectory("");
        DestroyFileSystem();
        CreateFileSystem(kMemFile);
    }
};

TEST_F(PlayerDataScenario, WrittenArchiveMountsAndKeepsIncompressibleChunksStored)
{
    TemporaryFolder folder;
    const std::string path = folder / "data.zorov3i";
    const std::string data = MakeMixedMegabyte();
    ASSERT_EQ(size_t(1) << 20, data.size());
    // Lies inside the third chunk (262144 to 393215), so both nodes share a block and neither
    // boundary helps the reader.
    const size_t split = 300001;
    {
        // The scope ends the creator's life before the file is opened for reading below.
        ArchiveStorageCreator creator;
        ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoFirst));
        ASSERT_TRUE(creator.BeginBlock(false, kCompressionLz4, 5, kChunk));
        ASSERT_TRUE(creator.AddData(data.data(), data.size()));
        ASSERT_TRUE(creator.AddNode("a", kArchiveNodeSerializedFile, 0, split));
        ASSERT_TRUE(creator.AddNode("b", 0, split, data.size() - split));
        uint32_t checksum = 0;
        ASSERT_TRUE(creator.Finalize(checksum));
    }

    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(path.c_str(), kFileAccessRead));
        ArchiveStorageContents contents;
        ASSERT_EQ(kArchiveHeaderOk, ReadArchiveStorageHeader(accessor, 0, contents, true));
        ASSERT_EQ(8u, contents.blocks.size());
        for (size_t i = 0; i < 8; ++i)
        {
            const ArchiveStorageBlock& block = contents.blocks[i];
            EXPECT_EQ(kChunk, block.uncompressedSize) << i;
            // The kind is chosen per chunk: LZ4 was asked for, yet a chunk that does not shrink is
            // marked kCompressionNone and keeps its full 131072 bytes.
            EXPECT_EQ(kMixedMegabyteKinds[i], block.flags & kArchiveBlockCompressionMask) << i;
            if (kMixedMegabyteKinds[i] == kCompressionNone)
                EXPECT_EQ(kChunk, block.compressedSize) << i;
            else
                EXPECT_LT(block.compressedSize, kChunk) << i;
        }
    }

    {
        ConsoleRecorder console;
        ASSERT_TRUE(GetFileSystem().MountPlayerDataArchive(folder.Path().c_str(), path.c_str()));
        EXPECT_EQ("Loading player data from " + path + "\n", console.text);
    }
    // The folder itself holds only the archive, so "a" and "b" can come only from the mount.
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing hundreds of kilobytes.
    EXPECT_TRUE(ReadThroughFileSystem(folder / "b") == data.substr(split));
    EXPECT_TRUE(ReadThroughFileSystem(folder / "a") == data.substr(0, split));
}

// One reader reference with its header read; the header read's open of the file is kept.
class ScenarioReader
{
public:
    explicit ScenarioReader(const std::string& path) : m_Reader(VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile))
    {
        m_Code = m_Reader->ReadHeader(FileEntry(path.c_str()), 0, true, true);
    }
    ~ScenarioReader()
    {
        // The file is held open only after a successful header read, so only then is there an open
        // to give back. This must come before Release, which drops the reference the call needs.
        if (m_Code == kArchiveHeaderOk)
            m_Reader->ReleaseFile();
        m_Reader->Release();
    }
    // A copy would release the same reference twice.
    ScenarioReader(const ScenarioReader&) = delete;
    ScenarioReader& operator=(const ScenarioReader&) = delete;

    ArchiveStorageReader* operator->() const { return m_Reader; }
    int32_t Code() const { return m_Code; }

    std::string ReadRange(uint64_t position, uint64_t size) const
    {
        std::string out(size, '\0');
        uint64_t got = 0;
        if (!m_Reader->Read(position, size, &out[0], got))
            return "<failed>";
        // Shortened to the bytes delivered, so a partial read cannot pass as a full one.
        out.resize(got);
        return out;
    }

private:
    ArchiveStorageReader* m_Reader;
    int32_t m_Code;
};

// The archive builders write a 50-byte "VuruzFS" header, the block info, then the stored data.
constexpr size_t kFsHeaderSize = 50;

// The bytes go through uint8_t first: where char is signed, a byte of 0x80 or more would otherwise
// be sign-extended and fill the higher bits. 00 00 01 02 gives 258. At least four bytes must exist
// from the given position.
uint32_t BigEndian32At(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Rewrites a built archive with a new header, the block info optionally compressed.
std::string Reheader(const std::string& archive, const std::string& signature, int32_t blockInfoKind,
                     uint32_t extraFlags = 0, size_t padding = 0)
{
    // Offset 38 is the compressed block info size: 8 + 4 + 6 + 12 bytes of signature, version and
    // strings, then the 8-byte total. The input must have its block info stored right after a
    // "VuruzFS" header, so this is the uncompressed size as well.
    const uint32_t blobSize = BigEndian32At(archive, 38);
    const std::string blob = archive.substr(kFsHeaderSize, blobSize);
    const std::string stored = archive.substr(kFsHeaderSize + blobSize);
    const std::string storedBlob = EncodeTestBlock(blob, blockInfoKind);
    const uint32_t flags = kArchiveDirectoryInBlockInfo | uint32_t(blockInfoKind) | extraFlags;
    // The numeric fields have fixed widths, so a header of zeros has the same length as the final
    // one. The padding counts as header: 51 + 1 = 52 for "VuruzWeb".
    const size_t headerSize = ArchiveBytes().FsHeader(0, 0, 0, 0, 6, signature).Size() + padding;
    return ArchiveBytes()
               .FsHeader(headerSize + storedBlob.size() + stored.size(), uint32_t(storedBlob.size()), blobSize, flags,
                         6, signature)
               .Str() +
           std::string(padding, '\0') + storedBlob + stored;
}

// The data cut into 65536-byte blocks for the "VuruzArchive" layout, LZ4 and stored in turn.
std::string BuildLegacyArchiveOver(const std::string& data, const std::vector<TestArchiveNode>& nodes)
{
    std::vector<LegacyBlockPosition> positions;
    std::string stored;
    for (size_t at = 0; at < data.size(); at += 65536)
    {
        const int32_t kind = positions.size() % 2 == 0 ? kCompressionLz4 : kCompressionNone;
        // The stored offset is noted before the block is appended, so it marks the block's start.
        positions.push_back({at, stored.size(), uint32_t(kind), 0});
        stored += EncodeTestBlock(data.substr(at, 65536), kind);
    }
    // The closing position gives the last block its end. The 400004 bytes used below make 7 blocks
    // and 8 positions, the last block being 400004 - 393216 = 6788 bytes.
    positions.push_back({data.size(), stored.size(), 0, 0});
    return BuildLegacyArchive(5, positions, nodes, 0, stored);
}

// Each readable kind read at random ranges against the source; the same draws in every run, so a
// longer run covers the shorter one.
void ExpectEveryReadableKindMatchesTheSourceAtRandomRanges(int reads)
{
    const std::string data = MakeCompressibleData(200003, 5) + MakeRandomData(70001, 6) + std::string(30000, 'z') +
                             MakeCompressibleData(100000, 8);
    const std::vector<TestArchiveNode> nodes = ThreeNodesOver(data.size());
    const TestBlockLayout lz4Chunks = {kCompressionLz4, false, 65536};
    // The stream layouts carry their directory at the start of the data they decode to.
    const std::string payload = WebPayload(data);
    // The stream member is a reference to data or payload, so both must outlive this array. For
    // the stream layouts the source is the payload, because positions there count from the
    // directory in front of the content.
    const struct
    {
        const char* name;
        std::string archive;
        const std::string& stream;
        // Nodes known once the header is read.
        size_t nodeCount;
    } cases[] = {
        {"LZMA streamed", BuildTestArchive(data, {kCompressionLzma, true, 0}, nodes), data, 3},
        {"LZ4 chunks", BuildTestArchive(data, lz4Chunks, nodes), data, 3},
        {"LZ4HC chunks", BuildTestArchive(data, {kCompressionLz4HC, false, 40000}, nodes), data, 3},
        {"stored chunks", BuildTestArchive(data, {kCompressionNone, false, 50000}, nodes), data, 3},
        {"stored stream", BuildTestArchive(data, {kCompressionNone, true, 0}, nodes), data, 3},
        {"LZ4 block info", Reheader(BuildTestArchive(data, lz4Chunks, nodes), "VuruzFS", kCompressionLz4), data, 3},
        {"LZMA block info", Reheader(BuildTestArchive(data, lz4Chunks, nodes), "VuruzFS", kCompressionLzma), data, 3},
        // Read under the shorter "VuruzFS" name its header counts 50 bytes, not 51: only the longer
        // count of flag 0x100 (52) fits it, with one byte of padding.
        {"VuruzWeb version 6",
         Reheader(BuildTestArchive(data, lz4Chunks, nodes), "VuruzWeb", kCompressionNone, kArchiveAlternativeHeaderLength,
                  1),
         data, 3},
        {"VuruzRaw version 2", BuildRawArchive(payload, 2), payload, 2},
        {"VuruzRaw version 3", BuildRawArchive(payload, 3), payload, 2},
        {"VuruzWeb version 4", BuildWebArchive(payload), payload, 0},
        {"VuruzArchive", BuildLegacyArchiveOver(data, nodes), data, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder / "scenario.bundle";
        WriteTestFile(path, c.archive);
        ScenarioReader reader(path);
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        ASSERT_EQ(c.stream.size(), reader->GetUncompressedSize());
        // "VuruzWeb" below version 6 has its directory inside the compressed data.
        const bool directoryInData = c.nodeCount == 0;
        ASSERT_EQ(!directoryInData, reader->IsDirectoryLoaded());
        EXPECT_EQ(c.nodeCount, reader->GetDirectory().size());
        // Seeded anew for each layout. The engine's sequence is fixed by the C++ standard, and
        // plain modulo is used instead of a distribution, whose results may differ between
        // libraries.
        std::mt19937 random(20261215);
        int mismatches = 0;
        for (int i = 0; i < reads; ++i)
        {
            const uint64_t at = random() % c.stream.size();
            // Mostly small reads inside a block, sometimes long ones across many.
            const uint64_t limit = std::min<uint64_t>(c.stream.size() - at, i % 10 == 0 ? 300000 : 5000);
            const uint64_t size = 1 + random() % limit;
            // The count goes up only on a mismatch, and messages stop after five while the
            // counting goes on.
            if (reader.ReadRange(at, size) != c.stream.substr(at, size) && ++mismatches <= 5)
                ADD_FAILURE() << "range " << at << "+" << size;
        }
        EXPECT_EQ(0, mismatches);
    }
}

TEST(ArchiveScenario, EveryReadableKindMatchesTheSourceAtRandomRanges)
{
    ExpectEveryReadableKindMatchesTheSourceAtRandomRanges(100);
}

TEST(ArchiveScenarioSlow, EveryReadableKindMatchesTheSourceAtRandomRanges)
{
    ExpectEveryReadableKindMatchesTheSourceAtRandomRanges(1000);
}

TEST(ArchiveScenario, TwoThreadsReadingOneLz4BlockDecodeItOnce)
{
    const size_t blockCount = 32;
    const std::string data = MakeCompressibleData(blockCount * 65536, 9);
    TemporaryFolder folder;
    const std::string path = folder / "shared.bundle";
    WriteTestFile(path, BuildTestArchive(data, {kCompressionLz4, false, 65536}, ThreeNodesOver(data.size())));
    ScenarioReader reader(path);
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    // Every round is a block not yet decoded; both threads start together on it.
    for (size_t block = 0; block < blockCount; ++block)
    {
        SCOPED_TRACE(block);
        const uint64_t start = block * 65536;
        // Taken before the threads start, so the growth measured at the end belongs to this round
        // alone.
        const uint64_t before = reader->GetStoredBytesRead();
        std::atomic<int> ready(0);
        std::string seen[2];
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
        {
            threads.emplace_back(
                [&, t]()
                {
                    ready.fetch_add(1);
                    // Each thread spins until both have arrived, which makes their first reads of
                    // the block overlap as closely as possible.
                    while (ready.load() < 2)
                    {
                    }
                    // The ranges start at 100 and 1100 and are 3000 long, so they overlap and stay
                    // inside the block. Each thread writes its own string, and t is captured by
                    // value because the loop changes it.
                    seen[t] = reader.ReadRange(start + 100 + 1000 * t, 3000);
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_TRUE(seen[0] == data.substr(start + 100, 3000));
        EXPECT_TRUE(seen[1] == data.substr(start + 1100, 3000));
        // One decode adds the block's compressed size exactly once; if each thread read the block
        // for itself, the counter would grow by twice that.
        EXPECT_EQ(before + reader->GetBlocks()[block].compressedSize, reader->GetStoredBytesRead())
            << "block stored in " << reader->GetBlocks()[block].compressedSize;
    }
}
} // namespace
