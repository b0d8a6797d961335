/*
 * Checks how archive headers of several layouts are turned into an ArchiveStorageContents, and
 * which code comes back when the bytes are cut short or cannot be used. The archives are assembled
 * in strings and mostly pass through ReadHeader, which serves them from memory; one test writes a
 * real file because it needs a path in the log message. The blob from TwoNodeBlockInfo pairs with
 * ExpectTwoNodeContents, so one set of expected blocks and nodes covers the stored, compressed,
 * moved and embedded variants. The legacy layouts are compared field by field instead.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveLegacyTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Runs the header reader with logging on. The memory file and the accessor die on return, so
// callers can only look at what was put into contents. The open is checked with EXPECT because
// gtest's ASSERT macros return void and do not compile in a function that returns a value.
int32_t ReadHeader(const std::string& bytes, ArchiveStorageContents& contents, uint64_t base = 0)
{
    MemoryTestFile file(bytes);
    FileAccessor accessor;
    EXPECT_TRUE(OpenMemoryFile(accessor, file));
    return ReadArchiveStorageHeader(accessor, base, contents, true);
}

// Two blocks and two nodes, as the writer would store them uncompressed.
std::string TwoNodeBlockInfo()
{
    // The sizes add up as 16 hash bytes, 4 for the block count, 10 per block, 4 for the node
    // count, then 20 bytes plus a terminated path per node: 16 + 4 + 20 + 4 + 30 + 35 = 109. The
    // blocks hold 5 + 3 = 8 uncompressed bytes, which the two nodes cover without a gap, and 5 + 2
    // = 7 stored bytes, the length of the default data "0123456".
    return ArchiveBytes()
        .Zeros(16)
        .U32(2)
        .Block(5, 5, 0)
        .Block(3, 2, kCompressionLz4 | kArchiveBlockStreamed)
        .U32(2)
        .Node(0, 5, kArchiveNodeSerializedFile, "CAB-first")
        .Node(5, 3, 0, "CAB-first.resS")
        .Str();
}

// A failing ASSERT leaves this helper only and the calling test carries on. The size checks come
// first because the lines after them index the vectors.
void ExpectTwoNodeContents(const ArchiveStorageContents& contents)
{
    ASSERT_EQ(2u, contents.blocks.size());
    EXPECT_EQ(5u, contents.blocks[0].uncompressedSize);
    EXPECT_EQ(5u, contents.blocks[0].compressedSize);
    EXPECT_EQ(0u, contents.blocks[0].flags);
    EXPECT_EQ(3u, contents.blocks[1].uncompressedSize);
    EXPECT_EQ(2u, contents.blocks[1].compressedSize);
    // 0x42 is kCompressionLz4 (2) joined with the streamed bit 0x40.
    EXPECT_EQ(0x42u, contents.blocks[1].flags);
    ASSERT_EQ(2u, contents.directory.size());
    EXPECT_EQ(0u, contents.directory[0].offset);
    EXPECT_EQ(5u, contents.directory[0].size);
    EXPECT_EQ(4u, contents.directory[0].flags);
    EXPECT_EQ("CAB-first", contents.directory[0].path);
    EXPECT_EQ(5u, contents.directory[1].offset);
    EXPECT_EQ(3u, contents.directory[1].size);
    EXPECT_EQ(0u, contents.directory[1].flags);
    EXPECT_EQ("CAB-first.resS", contents.directory[1].path);
    EXPECT_TRUE(contents.directoryLoaded);
}

// header | blob | data, or header | data | blob with the flag 0x80.
std::string BuildFsArchive(const std::string& storedBlob, uint32_t uncompressedBlobSize, uint32_t flags,
                           const std::string& data = "0123456")
{
    // 50 is the header length under the "VuruzFS" name: 8 for the signature, 4 for the version, 6
    // and 12 for the two version strings, 8 for the total and 12 for the last three fields. The
    // total has to be exact when the blob is at the end, since its offset is counted back from
    // there.
    const uint64_t total = 50 + storedBlob.size() + data.size();
    const std::string header =
        ArchiveBytes().FsHeader(total, uint32_t(storedBlob.size()), uncompressedBlobSize, flags).Str();
    if ((flags & kArchiveBlockInfoAtEnd) != 0)
        return header + data + storedBlob;
    return header + storedBlob + data;
}

// Any kind but LZMA ends up as LZ4, so kCompressionNone must be handled by the caller.
std::string CompressBlob(const std::string& blob, int32_t kind)
{
    return kind == kCompressionLzma ? EncodeLzmaForTest(blob) : EncodeLz4ForTest(blob, kind == kCompressionLz4HC);
}

TEST(ArchiveHeaderReader, ReadsAnUncompressedBlockInfoAfterTheHeader)
{
    const std::string blob = TwoNodeBlockInfo();
    // No compression bits are set in the flags, so the blob is taken as stored and both of its
    // sizes are equal.
    const std::string archive = BuildFsArchive(blob, uint32_t(blob.size()), kArchiveDirectoryInBlockInfo);
    ArchiveStorageContents contents;
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(archive, contents));
    EXPECT_EQ("VuruzFS", contents.header.signature);
    EXPECT_EQ(6u, contents.header.formatVersion);
    EXPECT_EQ("5.x.x", contents.header.playerVersion);
    EXPECT_EQ("10.42.113f1", contents.header.engineRevision);
    EXPECT_EQ(archive.size(), contents.header.totalSize);
    EXPECT_EQ(blob.size(), contents.header.compressedBlockInfoSize);
    EXPECT_EQ(50u, contents.header.GetHeaderLength());
    EXPECT_EQ(50u + blob.size(), contents.dataStart);
    ExpectTwoNodeContents(contents);
}

TEST(ArchiveHeaderReader, ReadsCompressedBlockInfoOfEveryKindAndPlace)
{
    const std::string blob = TwoNodeBlockInfo();
    for (int32_t kind : {kCompressionLzma, kCompressionLz4, kCompressionLz4HC})
    {
        for (uint32_t place : {0u, uint32_t(kArchiveBlockInfoAtEnd)})
        {
            const std::string stored = CompressBlob(blob, kind);
            // An encoder that returned nothing would otherwise surface below as a confusing header
            // error.
            ASSERT_FALSE(stored.empty());
            const std::string archive =
                BuildFsArchive(stored, uint32_t(blob.size()), uint32_t(kind) | kArchiveDirectoryInBlockInfo | place);
            ArchiveStorageContents contents;
            ASSERT_EQ(kArchiveHeaderOk, ReadHeader(archive, contents)) << kind << " " << place;
            ExpectTwoNodeContents(contents);
            // With the blob at the end the data directly follows the 50-byte header. Otherwise it
            // follows the blob, and it is the compressed size that counts, not the decoded one.
            EXPECT_EQ(place != 0 ? 50u : 50u + stored.size(), contents.dataStart) << kind << " " << place;
        }
    }
}

TEST(ArchiveHeaderReader, LargeLzmaBlockInfoDecodes)
{
    // Well beyond the first output buffer, so the reader has to grow it.
    ArchiveBytes blob;
    blob.Zeros(16).U32(1).Block(100, 100, 0).U32(6000);
    for (uint32_t i = 0; i < 6000; ++i)
        blob.Node(i, 1, 0, "Assets/Folder/node-number-" + std::to_string(i));
    // Guards the premise of the test: a node takes at least 48 bytes here, so 6000 of them give
    // 288000 or more.
    ASSERT_GT(blob.Size(), 200000u);
    const std::string stored = EncodeLzmaForTest(blob.Str());
    const std::string archive =
        BuildFsArchive(stored, uint32_t(blob.Size()), kCompressionLzma | kArchiveDirectoryInBlockInfo);
    ArchiveStorageContents contents;
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(archive, contents));
    ASSERT_EQ(6000u, contents.directory.size());
    // The last node shows that growing the buffer lost nothing at the end of the list.
    EXPECT_EQ("Assets/Folder/node-number-5999", contents.directory[5999].path);
}

// One input with the code it must produce; the name identifies the row when a check fails.
struct CodeCase
{
    const char* name;
    std::string bytes;
    int32_t code;
};

TEST(ArchiveHeaderReader, ReturnsTheDocumentedCodes)
{
    const std::string blob = TwoNodeBlockInfo();
    const uint32_t blobSize = uint32_t(blob.size());
    // Base for the first rows. Swapping seven characters keeps the signature's terminator, and a
    // cut at 30 bytes leaves the signature, version and both strings but none of the size fields.
    const std::string good = BuildFsArchive(blob, blobSize, kArchiveDirectoryInBlockInfo);
    // Properly encoded blobs let the declared size be wrong by a single byte. The decoded length
    // must match exactly, so for 109 bytes both 108 and 110 are refused.
    const std::string lz4Blob = EncodeLz4ForTest(blob, false);
    const std::string lzmaBlob = EncodeLzmaForTest(blob);
    // -1 means the archive is of a kind that cannot be read, 1 that the bytes run out or
    // contradict the sizes. A total of 10 with a 109-byte blob at the end would wrap around if
    // subtracted unsigned. 0x45 selects kind 5, which has no decompressor. 0xFFFFFFF0 claims
    // almost 4 GiB from a tiny blob. In the row with 30 declared bytes, the blob ends after 16 + 4
    // + 10, so the second block must not be read although its bytes follow in the file.
    const CodeCase cases[] = {
        {"foreign signature", "VuruzFX" + good.substr(7), -1},
        {"cut after 30 bytes", good.substr(0, 30), 1},
        {"empty file", std::string(), 1},
        {"signature only", "VuruzFS", 1},
        {"newer version", ArchiveBytes().FsHeader(100, 10, 10, 0x40, 7).Str() + blob, -1},
        {"compressed bigger than uncompressed", ArchiveBytes().FsHeader(100, blobSize + 1, blobSize, 0x40).Str() + blob,
         -1},
        {"blob at end, total unknown", ArchiveBytes().FsHeader(0, blobSize, blobSize, 0xC0).Str() + blob, 1},
        {"blob at end, total below blob", ArchiveBytes().FsHeader(10, blobSize, blobSize, 0xC0).Str() + blob, 1},
        {"no decompressor for the blob", BuildFsArchive(blob, blobSize, 0x45), -1},
        {"LZ4 blob shorter than declared", BuildFsArchive(lz4Blob, blobSize + 1, 0x42), 1},
        {"LZ4 blob longer than declared", BuildFsArchive(lz4Blob, blobSize - 1, 0x42), 1},
        {"LZMA blob shorter than declared", BuildFsArchive(lzmaBlob, blobSize + 1, 0x41), 1},
        {"LZ4 blob declared far beyond what it can hold", BuildFsArchive(lz4Blob, 0xFFFFFFF0u, 0x42), 1},
        {"LZMA blob declared far beyond what it holds", BuildFsArchive(lzmaBlob, 0xFFFFFFF0u, 0x41), 1},
        {"stored blob cut short", BuildFsArchive(lz4Blob, blobSize, 0x42).substr(0, 50 + lz4Blob.size() / 2), 1},
        {"block count beyond the blob",
         BuildFsArchive(ArchiveBytes().Zeros(16).U32(0xFFFFFFFFu).Block(1, 1, 0).Str(), 34, 0x40), 1},
        {"node count beyond the blob",
         BuildFsArchive(ArchiveBytes().Zeros(16).U32(0).U32(0x7FFFFFFFu).Node(0, 1, 0, "a").Str(), 47, 0x40), 1},
        {"block list running past the blob",
         ArchiveBytes().FsHeader(100, 30, 30, 0x40).Zeros(16).U32(2).Block(1, 1, 0).Block(1, 1, 0).Str() + "data", 1},
        {"hash cut short", BuildFsArchive(ArchiveBytes().Zeros(10).Str(), 10, 0x40, ""), 1},
    };
    for (const CodeCase& c : cases)
    {
        // A new recorder per case, so entries from an earlier row cannot satisfy or spoil this
        // one.
        LogRecorder log;
        ArchiveStorageContents contents;
        EXPECT_EQ(c.code, ReadHeader(c.bytes, contents)) << c.name;
        // Truncation is told by the code alone and must stay silent; the other code must leave a
        // message even though the log text is not compared in full.
        if (c.code == kArchiveHeaderTruncated)
            EXPECT_TRUE(log.entries.empty()) << c.name;
        else
            EXPECT_GE(log.ModeOf("Unable to read header from archive file: "), 0) << c.name;
    }
}

TEST(ArchiveHeaderReader, LogsThePathOfAnUnsupportedArchiveOnlyWhenAsked)
{
    TemporaryFolder folder;
    const std::string path = folder / "foreign.bundle";
    // The explicit length 8 keeps the terminator inside the literal. With 68 bytes in total the
    // file is longer than a 50-byte header, so the signature is what fails, not the length.
    WriteTestFile(path, std::string("VuruzFX\0", 8) + std::string(60, '\0'));
    for (bool log : {true, false})
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(path.c_str(), kFileAccessRead));
        // Created after the open, so the entries counted below come from the header read only.
        LogRecorder recorder;
        ArchiveStorageContents contents;
        EXPECT_EQ(kArchiveHeaderUnsupported, ReadArchiveStorageHeader(accessor, 0, contents, log));
        if (log)
        {
            ASSERT_EQ(1u, recorder.entries.size());
            EXPECT_EQ("Unable to read header from archive file: " + path, recorder.entries[0].message);
            EXPECT_EQ(kLogModeError, recorder.entries[0].mode);
        }
        else
        {
            EXPECT_TRUE(recorder.entries.empty());
        }
    }
}

TEST(ArchiveHeaderReader, ArchiveInsideALargerFile)
{
    const std::string blob = TwoNodeBlockInfo();
    // 0xC0 puts the blob at the end, which makes its offset depend on the total size. That size
    // counts from the archive's start, not the file's: 100 + 166 - 109 = 157.
    const std::string archive = BuildFsArchive(blob, uint32_t(blob.size()), 0xC0);
    const std::string file = std::string(100, 'x') + archive;
    MemoryTestFile memory(file);
    FileAccessor accessor;
    ASSERT_TRUE(OpenMemoryFile(accessor, memory));
    ArchiveStorageContents contents;
    ASSERT_EQ(kArchiveHeaderOk, ReadArchiveStorageHeader(accessor, 100, contents, false));
    ExpectTwoNodeContents(contents);
    // 100 + 50. The blob at 157 lies behind this point, so the reader has to seek back after
    // reading it.
    EXPECT_EQ(150u, contents.dataStart);
    // Left at the data start, ready for the first block.
    EXPECT_EQ(150u, accessor.Position());
}

TEST(ArchiveHeaderReader, WithoutTheDirectoryFlagThereAreNoNodes)
{
    const std::string blob = TwoNodeBlockInfo();
    ArchiveStorageContents contents;
    // The blob still contains its two nodes; the missing flag 0x40 alone keeps them out. The
    // directory nevertheless counts as loaded, because nothing is left to wait for.
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(BuildFsArchive(blob, uint32_t(blob.size()), 0), contents));
    EXPECT_EQ(2u, contents.blocks.size());
    EXPECT_TRUE(contents.directory.empty());
    EXPECT_TRUE(contents.directoryLoaded);
}

TEST(ArchiveHeaderReader, PathRunningToTheEndOfTheBlobIsTakenWhole)
{
    // Raw leaves out the terminator that Node would write, so the 52-byte blob ends on the last
    // letter of the path.
    const std::string blob = ArchiveBytes().Zeros(16).U32(0).U32(1).U64(0).U64(4).U32(0).Raw("lastpath").Str();
    // Data follows the blob: the path must stop where the blob ends, not run into the data.
    for (int32_t kind : {kCompressionNone, kCompressionLz4})
    {
        const std::string stored = kind == kCompressionNone ? blob : CompressBlob(blob, kind);
        ArchiveStorageContents contents;
        ASSERT_EQ(kArchiveHeaderOk,
                  ReadHeader(BuildFsArchive(stored, uint32_t(blob.size()), 0x40 | uint32_t(kind), "DATA"), contents));
        ASSERT_EQ(1u, contents.directory.size());
        EXPECT_EQ("lastpath", contents.directory[0].path) << kind;
    }
}

// Pure arithmetic on the header fields, with no file behind it. Fields keep their values from one
// step to the next, so the order of the steps matters.
TEST(ArchiveHeaderStorage, DerivedValues)
{
    ArchiveStorageHeader header;
    EXPECT_EQ(0u, header.flags);
    header.compressedBlockInfoSize = 34;
    header.uncompressedBlockInfoSize = 34;
    uint64_t offset = 0;
    EXPECT_EQ(50u, header.GetHeaderLength());
    ASSERT_TRUE(header.GetBlockInfoOffset(offset));
    EXPECT_EQ(50u, offset);
    // 50 + 34: the data follows the blob, and the block list can be read once that many bytes are
    // there.
    EXPECT_EQ(84u, header.GetDataOffset());
    EXPECT_EQ(84u, header.GetBytesNeededForBlockList());

    // With the blob at the end and a total of 0 there is nothing to count back from, so no offset
    // is given and the needed byte count is 0. The data offset does not depend on the total.
    header.flags = 0xC0;
    EXPECT_FALSE(header.GetBlockInfoOffset(offset));
    EXPECT_EQ(0u, header.GetBytesNeededForBlockList());
    EXPECT_EQ(50u, header.GetDataOffset());
    header.totalSize = 1000;
    ASSERT_TRUE(header.GetBlockInfoOffset(offset));
    // 1000 - 34. The blob is the last thing in the archive, so the block list needs all 1000
    // bytes.
    EXPECT_EQ(966u, offset);
    EXPECT_EQ(1000u, header.GetBytesNeededForBlockList());

    // Bit 0x100 selects the alternative length, two bytes more than the usual 50.
    header.flags = 0x140;
    EXPECT_EQ(52u, header.GetHeaderLength());

    // Under this signature the block info size holds the length of the header itself, so 63 is
    // already the data offset and no 50 is added.
    header.signature = "VuruzRaw";
    header.flags = 0;
    header.compressedBlockInfoSize = 63;
    header.uncompressedBlockInfoSize = 63;
    EXPECT_EQ(63u, header.GetDataOffset());
    EXPECT_EQ(63u, header.GetBytesNeededForBlockList());
}

// This layout stores a name, an offset and a size per entry but no flags, so a reader has to
// derive them from the name. The names include a dot in a folder, a trailing dot and no dot at
// all.
std::string LegacyDirectory()
{
    return ArchiveBytes()
        .U32(6)
        .Text("level0").U32(0).U32(10)
        .Text("a.assets").U32(10).U32(1)
        .Text("b.sharedAssets").U32(11).U32(1)
        .Text("c.resS").U32(12).U32(1)
        .Text("dir.x/file").U32(13).U32(1)
        .Text("Library/vuruz default resources.").U32(14).U32(1)
        .Str();
}

TEST(ArchiveHeaderReader, LegacyRawArchiveReadsItsDirectoryFromTheFile)
{
    // Two levels are written and the expected block comes from the last pair, 400 stored and 500
    // uncompressed bytes.
    const std::string header = LegacyStreamHeader("VuruzRaw", 3, 1, {{10, 20}, {400, 500}}, 777);
    ArchiveStorageContents contents;
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(header + LegacyDirectory(), contents));
    EXPECT_EQ("VuruzRaw", contents.header.signature);
    EXPECT_EQ(0u, contents.header.flags);
    EXPECT_EQ(777u, contents.header.totalSize);
    EXPECT_EQ(header.size(), contents.header.uncompressedBlockInfoSize);
    // The data starts right at the header's end, so the directory bytes are themselves the
    // beginning of the data.
    EXPECT_EQ(header.size(), contents.dataStart);
    ASSERT_EQ(1u, contents.blocks.size());
    EXPECT_EQ(500u, contents.blocks[0].uncompressedSize);
    EXPECT_EQ(400u, contents.blocks[0].compressedSize);
    EXPECT_EQ(kArchiveBlockStreamed, contents.blocks[0].flags);
    EXPECT_FALSE(contents.webSkip);
    ASSERT_TRUE(contents.directoryLoaded);
    // Only "c.resS" gets 0; the others get 4, the value of kArchiveNodeSerializedFile.
    // "dir.x/file" shows that a dot in a folder name is not taken as an extension of the resource
    // kind.
    const struct
    {
        const char* path;
        uint64_t offset;
        uint32_t flags;
    } expected[] = {{"level0", 0, 4},     {"a.assets", 10, 4},   {"b.sharedAssets", 11, 4},
                    {"c.resS", 12, 0},    {"dir.x/file", 13, 4}, {"Library/vuruz default resources.", 14, 4}};
    ASSERT_EQ(6u, contents.directory.size());
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i].path, contents.directory[i].path);
        EXPECT_EQ(expected[i].offset, contents.directory[i].offset);
        EXPECT_EQ(expected[i].flags, contents.directory[i].flags) << expected[i].path;
    }
}

TEST(ArchiveHeaderReader, LegacyWebArchiveWaitsForItsDirectory)
{
    // The directory of this kind lies inside the compressed stream, so the header read succeeds
    // without it. Filler is enough for the 108 stream bytes because nothing here decodes them.
    const std::string header = LegacyStreamHeader("VuruzWeb", 4, 2, {{10, 20}, {108, 500}}, 900);
    ArchiveStorageContents contents;
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(header + std::string(108, 'z'), contents));
    EXPECT_EQ("VuruzWeb", contents.header.signature);
    EXPECT_EQ(900u, contents.header.totalSize);
    EXPECT_FALSE(contents.directoryLoaded);
    EXPECT_TRUE(contents.directory.empty());
    ASSERT_EQ(1u, contents.blocks.size());
    EXPECT_EQ(500u, contents.blocks[0].uncompressedSize);
    // The 8-byte size after the LZMA properties is not part of the stored stream.
    EXPECT_EQ(100u, contents.blocks[0].compressedSize);
    EXPECT_EQ(kArchiveBlockStreamed | kCompressionLzma, contents.blocks[0].flags);
    // Set along with the shortened size above; it stays false for the raw archive, whose payload
    // has no such size field.
    EXPECT_TRUE(contents.webSkip);

    // The directory, once decoded, parses from memory.
    const std::string directory = LegacyDirectory();
    ArchiveByteReader in(directory.data(), directory.size());
    ASSERT_TRUE(ParseLegacyArchiveDirectory(in, contents.directory));
    EXPECT_EQ(6u, contents.directory.size());
    // Three bytes less cuts into the 32-bit size of the last entry.
    ArchiveByteReader cut(directory.data(), directory.size() - 3);
    EXPECT_FALSE(ParseLegacyArchiveDirectory(cut, contents.directory));
}

TEST(ArchiveHeaderReader, LegacyStreamHeaderFailures)
{
    // Counts must be checked against the bytes present before they are used. 0x40000000 levels of
    // 8 bytes make 0x200000000, whose low 32 bits are zero, so a bound computed in 32 bits would
    // let it through. The first row claims 3 levels before streaming where only 2 exist.
    const CodeCase cases[] = {
        {"levels before streaming above the level count", LegacyStreamHeader("VuruzWeb", 3, 3, {{1, 2}, {3, 4}}, 0), 1},
        {"level count beyond the file",
         ArchiveBytes().Text("VuruzRaw").U32(1).Text("a").Text("b").U32(0).U32(0).U32(0).U32(0x40000000u).Str(), 1},
        {"raw directory count beyond the file",
         LegacyStreamHeader("VuruzRaw", 2, 1, {{9, 9}}, 0) + ArchiveBytes().U32(0x10000000u).Text("x").Str(), 1},
        {"raw directory missing", LegacyStreamHeader("VuruzRaw", 2, 1, {{9, 9}}, 0), 1},
    };
    for (const CodeCase& c : cases)
    {
        ArchiveStorageContents contents;
        EXPECT_EQ(c.code, ReadHeader(c.bytes, contents)) << c.name;
    }
}

TEST(ArchiveHeaderReader, VersionSixWebArchiveReadsAsCurrentLayout)
{
    const std::string blob = TwoNodeBlockInfo();
    const std::string data = "0123456";
    // "VuruzWeb" is one letter longer than "VuruzFS", hence 51. The blob is found from the end, at
    // 51 + 7 + 109 - 109 = 58, whatever length the header is taken to have.
    const uint64_t total = 51 + data.size() + blob.size();
    for (uint32_t flags : {0xC0u, 0x1C0u})
    {
        const std::string archive =
            ArchiveBytes().FsHeader(total, uint32_t(blob.size()), uint32_t(blob.size()), flags, 6, "VuruzWeb").Str() +
            data + blob;
        ArchiveStorageContents contents;
        ASSERT_EQ(kArchiveHeaderOk, ReadHeader(archive, contents));
        EXPECT_EQ("VuruzFS", contents.header.signature);
        EXPECT_EQ(flags, contents.header.flags);
        ExpectTwoNodeContents(contents);
        // Computed for the reported name "VuruzFS", so it is 50 or 52 and not the 51 bytes
        // written.
        EXPECT_EQ(flags == 0xC0u ? 50u : 52u, contents.header.GetHeaderLength());
    }
}

// Three positions at a fixed data offset: the first block streamed LZMA (its kind field has a bit
// above the mask), the second stored.
std::string LegacyArchive(uint32_t version, const std::vector<uint64_t>& uncompressed,
                          const std::vector<uint64_t>& stored)
{
    std::vector<LegacyBlockPosition> positions;
    for (size_t i = 0; i < stored.size(); ++i)
        positions.push_back({uncompressed[i], stored[i], i == 0 ? 0x41u : 0u, i == 0 ? 1u : 2u});
    // The data offset is 300 although the built bytes end at 186: reading the header does not
    // touch the stored data.
    return BuildLegacyArchive(version, positions, {{"CAB-legacy", 0, 10, 4}}, 300);
}

TEST(ArchiveHeaderReader, LegacyArchiveLayout)
{
    ArchiveStorageContents contents;
    // A block is the difference between neighbouring positions: 6 - 0 and 10 - 6 uncompressed, 4 -
    // 0 and 10 - 4 stored.
    ASSERT_EQ(kArchiveHeaderOk, ReadHeader(LegacyArchive(5, {0, 6, 10}, {0, 4, 10}), contents));
    EXPECT_EQ("VuruzArchive", contents.header.signature);
    EXPECT_EQ(kArchiveDirectoryInBlockInfo, contents.header.flags);
    EXPECT_EQ(300u, contents.header.uncompressedBlockInfoSize);
    EXPECT_EQ(300u, contents.dataStart);
    ASSERT_EQ(2u, contents.blocks.size());
    EXPECT_EQ(6u, contents.blocks[0].uncompressedSize);
    EXPECT_EQ(4u, contents.blocks[0].compressedSize);
    // Kind masked to six bits, streamed from bit 0 of its field.
    EXPECT_EQ(0x41u, contents.blocks[0].flags);
    EXPECT_EQ(4u, contents.blocks[1].uncompressedSize);
    EXPECT_EQ(6u, contents.blocks[1].compressedSize);
    EXPECT_EQ(0u, contents.blocks[1].flags);
    ASSERT_EQ(1u, contents.directory.size());
    EXPECT_EQ("CAB-legacy", contents.directory[0].path);

    // Falling positions would give a negative size. 0x100000006 - 6 is 0x100000000, one more than
    // a 32-bit block size can hold. The cut at 120 bytes falls inside the first uncompressed
    // position, which starts at byte 114.
    const CodeCase cases[] = {
        {"version other than 5", LegacyArchive(4, {0, 6, 10}, {0, 4, 10}), -1},
        {"stored positions falling", LegacyArchive(5, {0, 6, 10}, {0, 8, 4}), 1},
        {"uncompressed positions falling", LegacyArchive(5, {0, 6, 2}, {0, 4, 10}), 1},
        {"block beyond 32 bits", LegacyArchive(5, {0, 6, 0x100000006ull}, {0, 4, 10}), 1},
        {"positions cut short", LegacyArchive(5, {0, 6, 10}, {0, 4, 10}).substr(0, 120), 1},
    };
    for (const CodeCase& c : cases)
    {
        ArchiveStorageContents failed;
        EXPECT_EQ(c.code, ReadHeader(c.bytes, failed)) << c.name;
    }
}
} // namespace
