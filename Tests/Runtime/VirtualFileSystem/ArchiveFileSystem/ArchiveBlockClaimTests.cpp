#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include "Tests/Fixtures/Allocator/ScopedAddressSpaceCap.h"
#include "Tests/Fuzz/ArchiveBlockFuzzInput.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

// Archives whose block records claim what their stored bytes cannot hold, and blocks too small
// for a stream's header: the smallest forms of what ArchiveBlockFuzzer found.

namespace
{
struct Reads
{
    bool headerOk = false;
    bool partOk = false;
    bool wholeOk = false;
    std::string whole;
};

// A part read inside the first block, and a read of the whole stream when it is small.
Reads ReadArchive(const ArchiveFuzzArchive& archive)
{
    TemporaryFolder folder;
    const std::string path = folder / "claims.bundle";
    WriteTestFile(path, archive.bytes);
    Reads reads;
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    reads.headerOk = reader->ReadHeader(FileEntry(path.c_str()), archive.baseOffset, true, true) == kArchiveHeaderOk;
    if (reads.headerOk)
    {
        char part[16];
        uint64_t got = 0;
        reads.partOk = reader->Read(1, sizeof(part), part, got) && got == sizeof(part);
        const uint64_t total = reader->GetUncompressedSize();
        if (total < (1u << 20))
        {
            reads.whole.assign(size_t(total), '\0');
            reads.wholeOk = reader->Read(0, total, &reads.whole[0], got) && got == total;
        }
        reader->ReleaseFile();
    }
    reader->Release();
    return reads;
}

class ConvertListener : public IArchiveStorageConverterListener
{
public:
    explicit ConvertListener(std::string path) : m_Path(std::move(path)) {}
    bool OnHeaderRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        // One stored stream: every compressed source block is decoded, none copied as it is.
        return converter.OpenOutput(m_Path.c_str(), kCompressionNone, 4096, 1);
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, const ArchiveStorageContents&) override { return true; }

private:
    std::string m_Path;
};

// The stream the converter re-stores, read back; false when the conversion failed.
bool ConvertArchive(const ArchiveFuzzArchive& archive, std::string* converted = nullptr, bool threaded = false)
{
    TemporaryFolder folder;
    const std::string path = folder / "converted.bundle";
    ConvertListener listener(path);
    {
        ArchiveStorageConverter converter(&listener, threaded);
        uint32_t checksum = 0;
        if (converter.Feed(archive.bytes.data(), archive.bytes.size()) == ArchiveStorageConverter::kProcessFailed ||
            !converter.Finish(checksum))
            return false;
    }
    if (converted != nullptr)
    {
        const Reads reads = ReadArchive(ArchiveFuzzArchive{ReadTestFile(path), 0, std::string(), false});
        if (!reads.wholeOk)
            return false;
        *converted = reads.whole;
    }
    return true;
}

// Shrinks under every encoder, so that no stored block is as large as its data (it would be read
// as stored).
const std::string kPlain = std::string(100, 'a') + MakeCompressibleData(200, 2);

ArchiveFuzzArchive ClaimingArchive(int32_t kind, bool streamed, uint32_t claimedSize, ArchiveFuzzContainer container)
{
    // Raw mode: the payload is the stored bytes, the word every block's uncompressed size.
    const std::string input = MakeArchiveFuzzInput(MakeArchiveFuzzLayout(kind, streamed, false, 1, container),
                                                   claimedSize, EncodeTestBlock(kPlain, kind));
    return BuildArchiveFromFuzzInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(ArchiveBlockClaims, ASizeTheStoredBytesCannotDecodeToFailsBeforeRoomIsMadeForIt)
{
    const struct
    {
        const char* name;
        int32_t kind;
        bool streamed;
        ArchiveFuzzContainer container;
    } cases[] = {
        // The reader sized its cache window to the claim.
        {"LZ4", kCompressionLz4, false, kFuzzContainerInfoAfterHeader},
        {"LZ4HC", kCompressionLz4HC, false, kFuzzContainerInfoAtEnd},
        {"LZMA", kCompressionLzma, false, kFuzzContainerInfoAfterHeader},
        // The dictionary, cut to the claim, would still be as large as the encoder's.
        {"streamed LZMA", kCompressionLzma, true, kFuzzContainerInfoAfterHeader},
        // The converter sized its block buffer to the claim.
        {"legacy web stream", kCompressionLzma, true, kFuzzContainerLegacy},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ArchiveFuzzArchive archive = ClaimingArchive(c.kind, c.streamed, 0xFFFFFFB0u, c.container);
        const LogRecorder log;
        const ScopedAddressSpaceCap cap;
        const Reads reads = ReadArchive(archive);
        EXPECT_TRUE(reads.headerOk);
        EXPECT_FALSE(reads.partOk);
        EXPECT_FALSE(ConvertArchive(archive));
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));

        // The same stored bytes with their true size read back.
        const Reads honest = ReadArchive(ClaimingArchive(c.kind, c.streamed, uint32_t(kPlain.size()), c.container));
        EXPECT_TRUE(honest.partOk);
        EXPECT_TRUE(honest.wholeOk);
        EXPECT_EQ(kPlain, honest.whole);
    }
}

TEST(ArchiveBlockClaims, StoredBytesBeyondTheFileFailTheReadWithoutBeingAllocated)
{
    const std::string stored = EncodeTestBlock(kPlain, kCompressionLz4);
    const std::string archive = BuildFuzzFsArchive(
        {{uint32_t(kPlain.size()), 0xFFFFFF00u, kCompressionLz4}}, stored, kPlain.size(), false);
    const LogRecorder log;
    const ScopedAddressSpaceCap cap;
    const Reads reads = ReadArchive(ArchiveFuzzArchive{archive, 0, std::string(), false});
    EXPECT_TRUE(reads.headerOk);
    EXPECT_FALSE(reads.partOk);
    EXPECT_FALSE(reads.wholeOk);
    EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));
}

TEST(ArchiveBlockClaims, StoredBytesBeyondTheStreamFailTheConversionWithoutBeingAllocated)
{
    // Stored at its size, so the block would be taken whole as it is; the worker must not make room
    // for it before the bytes could have arrived.
    const ArchiveFuzzArchive archive{
        BuildFuzzFsArchive({{0xFFFFFF00u, 0xFFFFFF00u, kCompressionLz4}}, kPlain, kPlain.size(), false), 0,
        std::string(), false};
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "in the feeding call");
        const LogRecorder log;
        const ScopedAddressSpaceCap cap;
        EXPECT_FALSE(ConvertArchive(archive, nullptr, threaded));
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));
    }
}

// An open archive is read through what it was opened as: its path may meanwhile name another file,
// or none, without the blocks' stored bytes looking cut short.
TEST(ArchiveBlockClaims, AnOpenArchiveWhosePathIsUnlinkedOrReplacedStillReadsItsBlocks)
{
    const std::string stored = EncodeTestBlock(kPlain, kCompressionLz4);
    const std::string archive = BuildFuzzFsArchive(
        {{uint32_t(kPlain.size()), uint32_t(stored.size()), kCompressionLz4}}, stored, kPlain.size(), false);
    for (const bool replaced : {false, true})
    {
        SCOPED_TRACE(replaced ? "replaced by an empty file" : "unlinked");
        TemporaryFolder folder;
        const std::string path = folder / "open.bundle";
        WriteTestFile(path, archive);
        ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        ASSERT_EQ(kArchiveHeaderOk, reader->ReadHeader(FileEntry(path.c_str()), 0, true, true));
        if (replaced)
        {
            WriteTestFile(folder / "empty", "");
            ASSERT_EQ(0, std::rename((folder / "empty").c_str(), path.c_str()));
        }
        else
            ASSERT_EQ(0, std::remove(path.c_str()));
        const LogRecorder log;
        char part[16];
        uint64_t got = 0;
        EXPECT_TRUE(reader->Read(1, sizeof(part), part, got));
        EXPECT_EQ(kPlain.substr(1, sizeof(part)), std::string(part, size_t(got)));
        std::string whole(kPlain.size(), '\0');
        EXPECT_TRUE(reader->Read(0, whole.size(), &whole[0], got));
        EXPECT_EQ(kPlain, whole.substr(0, size_t(got)));
        EXPECT_TRUE(log.entries.empty());
        reader->ReleaseFile();
        reader->Release();
    }
}

TEST(ArchiveBlockClaims, AWholeBlockStoredAtItsSizeIsConvertedAsTheReaderReadsIt)
{
    // Blocks whose stored size equals their size hold their bytes as they are: the reader copies
    // them, and the converter decoded them by their kind.
    for (int32_t kind : {kCompressionLzma, kCompressionLz4HC})
    {
        SCOPED_TRACE(kind);
        const uint32_t size = uint32_t(kPlain.size());
        const ArchiveFuzzArchive archive{BuildFuzzFsArchive({{size, size, uint16_t(kind)}}, kPlain, size, false), 0,
                                         std::string(), false};
        const Reads source = ReadArchive(archive);
        EXPECT_TRUE(source.wholeOk);
        EXPECT_EQ(kPlain, source.whole);
        std::string converted;
        EXPECT_TRUE(ConvertArchive(archive, &converted));
        EXPECT_EQ(kPlain, converted);
    }
}

TEST(ArchiveBlockClaims, StreamedBlocksSmallerThanTheStreamHeaderReadWhole)
{
    // Three LZMA streams of 3 bytes each: a whole-block read took its first stored piece no larger
    // than the block, which left the decoder without its 5 property bytes.
    for (uint32_t blocks : {1u, 3u})
    {
        SCOPED_TRACE(blocks);
        const std::string plain = std::string(" tt\xad\0\0\0i\0", 3 * blocks);
        const std::string input = MakeArchiveFuzzInput(
            MakeArchiveFuzzLayout(kCompressionLzma, true, true, blocks, kFuzzContainerInfoAtEnd), 0, plain);
        const ArchiveFuzzArchive archive =
            BuildArchiveFromFuzzInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ASSERT_TRUE(archive.expectExact);
        const Reads reads = ReadArchive(archive);
        EXPECT_TRUE(reads.wholeOk);
        EXPECT_EQ(plain, reads.whole);
    }
}
} // namespace
