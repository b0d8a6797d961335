/*
 * Writes archives with ArchiveStorageCreator into a temporary folder and checks the finished file,
 * either byte for byte or by reading it back. The writer is driven as Begin, then BeginBlock and
 * AddData for the data and AddNode for the directory, then Finalize, which also hands out a
 * checksum. ReadArchiveFile decodes the blocks into a ReadBack, whose joined data the tests
 * compare with what went in. The remaining tests make calls that the writer must refuse and use
 * LogRecorder to check the messages it logs.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
struct ReadBack
{
    int32_t code = 99;
    ArchiveStorageContents contents;
    // The uncompressed data stream: every block decoded, in order.
    std::string data;
};

// Reads the archive with the header reader and decodes every block, independently of the writer.
void ReadArchiveFile(const std::string& path, ReadBack& out)
{
    // A fatal assertion leaves this function but not the test that called it, so after a failure
    // the test goes on with whatever was filled in by then. Tests therefore check the number of
    // blocks or nodes before they index them.
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFileAccessRead));
    out.code = ReadArchiveStorageHeader(accessor, 0, out.contents, true);
    ASSERT_EQ(kArchiveHeaderOk, out.code);
    const std::string file = ReadTestFile(path);
    // Blocks carry sizes but no offsets, so a block starts at dataStart plus the stored sizes of
    // those before it.
    uint64_t stored = out.contents.dataStart;
    for (const ArchiveStorageBlock& block : out.contents.blocks)
    {
        // Past this check substr cannot come out short, nor throw because its start lies beyond
        // the file.
        ASSERT_LE(stored + block.compressedSize, file.size());
        const std::string bytes = file.substr(stored, block.compressedSize);
        stored += block.compressedSize;
        const int32_t kind = block.flags & kArchiveBlockCompressionMask;
        if (kind == kCompressionNone)
        {
            ASSERT_EQ(block.uncompressedSize, block.compressedSize);
            out.data += bytes;
            continue;
        }
        IDecompressor* decompressor = CreateDecompressor(kind, kMemFile);
        ASSERT_NE(nullptr, decompressor);
        std::string decoded(block.uncompressedSize, '\0');
        size_t sourceSize = bytes.size();
        // Passed in as the room in the buffer and compared afterwards, so a decoder that lowers it
        // to what it really wrote is caught when it stops short.
        size_t size = decoded.size();
        EXPECT_TRUE(decompressor->Decompress(bytes.data(), sourceSize, &decoded[0], size));
        EXPECT_EQ(block.uncompressedSize, size);
        VZ_DELETE(decompressor, kMemFile);
        out.data += decoded;
    }
    // The blocks must account for the whole file, with no gap or tail, except for a block info
    // placed at the end. A 94-byte file with a 34-byte info at its end has data from 50 to 60, and
    // 60 + 34 is 94 again.
    EXPECT_EQ(file.size(), stored + ((out.contents.header.flags & kArchiveBlockInfoAtEnd) != 0
                                         ? out.contents.header.compressedBlockInfoSize
                                         : 0));
}

uint32_t Crc32Of(const std::string& data)
{
    return Crc32End(Crc32Raw(Crc32Begin(), data.data(), data.size()));
}

std::string Be32(uint32_t v)
{
    return ArchiveBytes().U32(v).Str();
}

TEST(ArchiveStorageCreator, EmptyArchiveIsAHeaderAndAnEmptyBlockInfo)
{
    // Both modes give the same 74 bytes apart from the flags word, since without data it makes no
    // difference which side of it the block info is on.
    for (int32_t mode : {kArchiveCreatorBlockInfoAtEnd, kArchiveCreatorBlockInfoFirst})
    {
        TemporaryFolder folder;
        const std::string path = folder / "empty.bundle";
        ArchiveStorageCreator creator;
        ASSERT_TRUE(creator.Begin(path.c_str(), mode));
        // Starts at a value that is not the expected one, so that Finalize has to write the 0
        // itself. The CRC-32 of no bytes is 0 as well, hence one expectation for both modes.
        uint32_t checksum = 12345;
        ASSERT_TRUE(creator.Finalize(checksum));
        EXPECT_EQ(0u, checksum);
        // The fixed part is 8 + 4 + 6 + 12 bytes followed by five 32-bit words, which makes 50.
        // The 24 bytes of block info bring it to 74.
        EXPECT_EQ(74u, creator.GetHeaderAndBlockInfoSize());

        // Byte for byte: header of 50, then the hash and two zero counts.
        const std::string expected = std::string("VuruzFS\0", 8) + Be32(6) + std::string("5.x.x\0", 6) +
                                     std::string("10.42.113f1\0", 12) + Be32(0) + Be32(74) + Be32(24) + Be32(24) +
                                     Be32(mode == kArchiveCreatorBlockInfoAtEnd ? 0xC0 : 0x40) +
                                     std::string(24, '\0');
        EXPECT_EQ(expected, ReadTestFile(path)) << mode;
        // With the info first, the writer works on path + ".tmp", so a leftover there would mean
        // that Finalize did not finish its cleanup.
        EXPECT_FALSE(TestPathExists(path + ".tmp"));
    }
}

// One block record adds 10 bytes to the 24 of an empty block info, giving 34. Header and info are
// then 50 + 34 = 84 bytes, and the 10 stored data bytes make a total of 94. The 10 bytes also stay
// far below the 1024-byte chunk, so Finalize has to write out a chunk that never filled up.
TEST(ArchiveStorageCreator, OneBlockWithoutNodesHasA34ByteBlockInfo)
{
    TemporaryFolder folder;
    const std::string path = folder / "one.bundle";
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoAtEnd));
    ASSERT_TRUE(creator.BeginBlock(false, kCompressionNone, 5, 1024));
    ASSERT_TRUE(creator.AddData("0123456789", 10));
    uint32_t checksum = 0;
    ASSERT_TRUE(creator.Finalize(checksum));
    EXPECT_EQ(84u, creator.GetHeaderAndBlockInfoSize());
    ReadBack back;
    ReadArchiveFile(path, back);
    EXPECT_EQ(34u, back.contents.header.uncompressedBlockInfoSize);
    EXPECT_EQ(94u, back.contents.header.totalSize);
    EXPECT_EQ("0123456789", back.data);
}

// Describes one way to write the data and the block records that must come out of it. The kind
// asked for and firstKind can differ: LZ4 on random data expects kind 0, because chunks that do
// not shrink are stored as they are.
struct RoundTripCase
{
    const char* name;
    int32_t mode;
    bool streamed;
    int32_t kind;
    // Largest uncompressed size of one chunk. Streamed cases pass 0, since a stream becomes a
    // single record whatever its length.
    uint32_t blockSize;
    bool compressible;
    size_t size;
    // Expected block records: count and kind of the first.
    size_t blocks;
    int32_t firstKind;
};

TEST(ArchiveStorageCreator, RoundTripsEveryKindTheWriterProduces)
{
    // For chunked cases the block count is the size divided by the chunk size, rounded up: 300000
    // / 131072 gives 3, 100000 / 65536 gives 2, 70000 / 32768 gives 3 and 10000 / 4096 gives 3.
    const RoundTripCase cases[] = {
        {"LZ4 chunks, info at end", kArchiveCreatorBlockInfoAtEnd, false, kCompressionLz4, 131072, true, 300000, 3, 2},
        {"LZ4 chunks, info first", kArchiveCreatorBlockInfoFirst, false, kCompressionLz4, 65536, true, 100000, 2, 2},
        {"LZ4 on random data", kArchiveCreatorBlockInfoAtEnd, false, kCompressionLz4, 32768, false, 70000, 3, 0},
        {"stored chunks", kArchiveCreatorBlockInfoFirst, false, kCompressionNone, 4096, true, 10000, 3, 0},
        {"stored stream, info at end", kArchiveCreatorBlockInfoAtEnd, true, kCompressionNone, 0, true, 200000, 1, 0},
        {"stored stream, info first", kArchiveCreatorBlockInfoFirst, true, kCompressionNone, 0, false, 300000, 1, 0},
    };
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder / "round.bundle";
        const std::string data = c.compressible ? MakeCompressibleData(c.size) : MakeRandomData(c.size);
        ArchiveStorageCreator creator;
        ASSERT_TRUE(creator.Begin(path.c_str(), c.mode));
        ASSERT_TRUE(creator.BeginBlock(c.streamed, c.kind, 5, c.blockSize));
        // Uneven parts: some fill a chunk partly, one covers whole chunks at once.
        const size_t steps[] = {1000, 3, 150000};
        size_t added = 0;
        for (size_t step : steps)
        {
            // The cap keeps small cases inside their data. With 10000 bytes the parts are 1000, 3
            // and 8997 instead of 150000.
            const size_t take = std::min(step, data.size() - added);
            ASSERT_TRUE(creator.AddData(data.data() + added, take));
            added += take;
        }
        // Adds what the steps left over: 148997 bytes out of 300000, but 0 bytes in the cases of
        // 100000 or less, so an empty AddData must succeed too.
        ASSERT_TRUE(creator.AddData(data.data() + added, data.size() - added));
        // The two nodes split the stream at 5000 without a gap. Their offsets count uncompressed
        // bytes and need not fall on a block boundary.
        ASSERT_TRUE(creator.AddNode("CAB-round", kArchiveNodeSerializedFile, 0, 5000));
        ASSERT_TRUE(creator.AddNode("CAB-round.resS", 0, 5000, data.size() - 5000));
        uint32_t checksum = 1;
        ASSERT_TRUE(creator.Finalize(checksum));
        // The checksum covers the uncompressed data and is produced when the info comes first. In
        // the other mode it must be set to 0, which the start value of 1 makes visible.
        EXPECT_EQ(c.mode == kArchiveCreatorBlockInfoFirst ? Crc32Of(data) : 0u, checksum);
        EXPECT_EQ(data.size(), creator.GetUncompressedTotal());
        EXPECT_FALSE(TestPathExists(path + ".tmp"));

        ReadBack back;
        ReadArchiveFile(path, back);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing hundreds of thousands of
        // bytes.
        EXPECT_TRUE(back.data == data);
        EXPECT_EQ(ReadTestFile(path).size(), back.contents.header.totalSize);
        EXPECT_EQ(c.mode == kArchiveCreatorBlockInfoAtEnd ? 0xC0u : 0x40u, back.contents.header.flags);
        ASSERT_EQ(c.blocks, back.contents.blocks.size());
        const ArchiveStorageBlock& first = back.contents.blocks[0];
        EXPECT_EQ(c.firstKind, first.flags & kArchiveBlockCompressionMask);
        EXPECT_EQ(c.streamed, (first.flags & kArchiveBlockStreamed) != 0);
        if (c.firstKind == kCompressionNone)
            EXPECT_EQ(first.uncompressedSize, first.compressedSize);
        else
            EXPECT_LT(first.compressedSize, first.uncompressedSize);
        if (!c.streamed)
        {
            // Chunks are filled to the full block size whatever the sizes of the AddData calls,
            // and the last one holds the rest: 300000 - 2 * 131072 = 37856 bytes.
            EXPECT_EQ(c.blockSize, first.uncompressedSize);
            EXPECT_EQ(c.size - (c.blocks - 1) * c.blockSize, back.contents.blocks[c.blocks - 1].uncompressedSize);
        }
        ASSERT_EQ(2u, back.contents.directory.size());
        EXPECT_EQ("CAB-round", back.contents.directory[0].path);
        EXPECT_EQ(4u, back.contents.directory[0].flags);
        EXPECT_EQ(5000u, back.contents.directory[1].offset);
        EXPECT_EQ(data.size() - 5000, back.contents.directory[1].size);
    }
}

TEST(ArchiveStorageCreator, BlocksOfDifferentKindsFollowEachOther)
{
    TemporaryFolder folder;
    const std::string path = folder / "mixed.bundle";
    const std::string first = MakeCompressibleData(50000, 2);
    const std::string second = MakeRandomData(20000, 3);
    const std::string third = MakeCompressibleData(9000, 4);
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoFirst));
    ASSERT_TRUE(creator.BeginBlock(false, kCompressionLz4, 5, 40000));
    ASSERT_TRUE(creator.AddData(first.data(), first.size()));
    // The LZ4 block is still open here, with 10000 of its 50000 bytes past the first full chunk of
    // 40000. Beginning the next block must write out that remainder first, or the data would end
    // up missing or out of order.
    ASSERT_TRUE(creator.BeginBlock(true, kCompressionNone, 5, 0));
    // Two calls into one stream must still give a single record of 20000 bytes.
    ASSERT_TRUE(creator.AddData(second.data(), 7));
    ASSERT_TRUE(creator.AddData(second.data() + 7, second.size() - 7));
    ASSERT_TRUE(creator.BeginBlock(false, kCompressionNone, 5, 100000));
    ASSERT_TRUE(creator.AddData(third.data(), third.size()));
    EXPECT_EQ(3u, creator.GetBlockCount());
    uint32_t checksum = 0;
    ASSERT_TRUE(creator.Finalize(checksum));
    // One checksum runs on across all the blocks, over their uncompressed bytes and regardless of
    // how each was stored.
    EXPECT_EQ(Crc32Of(first + second + third), checksum);

    ReadBack back;
    ReadArchiveFile(path, back);
    EXPECT_TRUE(back.data == first + second + third);
    // Three BeginBlock calls give four records, because the first splits into chunks of 40000 and
    // 10000. The 9000 bytes of the last block fit into one chunk.
    ASSERT_EQ(4u, back.contents.blocks.size());
    // In the record flags the low bits hold the kind, 2 for LZ4 and 0 for stored, and 0x40 marks a
    // stream.
    EXPECT_EQ(0x02u, back.contents.blocks[0].flags);
    EXPECT_EQ(0x02u, back.contents.blocks[1].flags);
    EXPECT_EQ(0x40u, back.contents.blocks[2].flags);
    EXPECT_EQ(20000u, back.contents.blocks[2].uncompressedSize);
    EXPECT_EQ(0x00u, back.contents.blocks[3].flags);
}

TEST(ArchiveStorageCreator, NodeNamesAndRanges)
{
    TemporaryFolder folder;
    const std::string path = folder / "nodes.bundle";
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoAtEnd));
    // No data is ever added in this test: nodes are checked against each other, not against the
    // size of the data stream.
    ASSERT_TRUE(creator.AddNode("a", 0, 0, 100));
    // Touching ranges do not overlap.
    ASSERT_TRUE(creator.AddNode("b", 0, 100, 50));
    {
        LogRecorder log;
        // The range from 500 to 501 is free, so the name alone causes the refusal.
        EXPECT_FALSE(creator.AddNode("a", 0, 500, 1));
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Node 'a' already exists in the archive", log.entries[0].message);
    }
    {
        LogRecorder log;
        // Ranges are half open. Node 'b' covers 100 up to but not including 150, so a start at 149
        // shares exactly one byte with it.
        EXPECT_FALSE(creator.AddNode("c", 0, 149, 10));
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Node 'c' overlaps with existing node 'b' in the archive", log.entries[0].message);
        // This range covers both 'a' and 'b', and the message names 'a'.
        EXPECT_FALSE(creator.AddNode("d", 0, 0, 1000));
        EXPECT_EQ("Node 'd' overlaps with existing node 'a' in the archive", log.entries[1].message);
    }
    {
        // The refused node left no name behind: corrected, it goes in.
        LogRecorder log;
        EXPECT_TRUE(creator.AddNode("c", 0, 150, 10));
        EXPECT_TRUE(log.entries.empty());
    }
    uint32_t checksum = 0;
    ASSERT_TRUE(creator.Finalize(checksum));
    ReadBack back;
    ReadArchiveFile(path, back);
    // Refused nodes leave no trace in the file, and the accepted ones keep the order in which they
    // were added.
    ASSERT_EQ(3u, back.contents.directory.size());
    EXPECT_EQ("a", back.contents.directory[0].path);
    EXPECT_EQ("b", back.contents.directory[1].path);
    EXPECT_EQ("c", back.contents.directory[2].path);
}

TEST(ArchiveStorageCreator, CallsOutOfOrderFailWithTheirMessages)
{
    TemporaryFolder folder;
    const std::string path = folder / "order.bundle";
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoAtEnd));
    const std::string beginBlock = "BeginBlock must be called before adding any data to the archive '" + path + "'!";
    const struct
    {
        const char* name;
        // A plain function pointer, which lambdas convert to only without captures. Anything that
        // depends on the path therefore goes into the expected message instead.
        bool (*call)(ArchiveStorageCreator&);
        std::string message;
    } cases[] = {
        {"data before a block", [](ArchiveStorageCreator& c) { return c.AddData("x", 1); }, beginBlock},
        {"end without a block", [](ArchiveStorageCreator& c) { return c.EndBlock(true); }, beginBlock},
        {"LZMA cannot be written",
         [](ArchiveStorageCreator& c) { return c.BeginBlock(false, kCompressionLzma, 5, 1024); },
         "Compressing this format (1) is not supported on this platform."},
        {"LZ4HC cannot be written",
         [](ArchiveStorageCreator& c) { return c.BeginBlock(false, kCompressionLz4HC, 5, 1024); },
         "Compressing this format (3) is not supported on this platform."},
        {"chunks of nothing", [](ArchiveStorageCreator& c) { return c.BeginBlock(false, kCompressionNone, 5, 0); },
         "Block size of a chunked block must not be 0 in the archive '" + path + "'!"},
    };
    // All cases share one creator, so a refused call must leave no block open and no state behind
    // that changes the answer to the next one.
    for (const auto& c : cases)
    {
        LogRecorder log;
        EXPECT_FALSE(c.call(creator)) << c.name;
        ASSERT_EQ(1u, log.entries.size()) << c.name;
        EXPECT_EQ(c.message, log.entries[0].message) << c.name;
    }
    // LZ4 has no stream: a streamed LZ4 block cannot begin, and no block is open afterwards.
    EXPECT_FALSE(creator.BeginBlock(true, kCompressionLz4, 5, 0));
    // Created after the refused BeginBlock, so that the first entry it holds is the message of
    // AddData.
    LogRecorder log;
    EXPECT_FALSE(creator.AddData("x", 1));
    EXPECT_EQ(beginBlock, log.entries.at(0).message);
}

TEST(ArchiveStorageCreator, UnopenableTargetIsReported)
{
    TemporaryFolder folder;
    // The folder "missing" is never created, so opening a file inside it for writing fails.
    const std::string path = folder / "missing/x.bundle";
    for (int32_t mode : {kArchiveCreatorBlockInfoAtEnd, kArchiveCreatorBlockInfoFirst})
    {
        // The message names the file that was really opened, which is the temporary one when the
        // info comes first.
        const std::string target = mode == kArchiveCreatorBlockInfoFirst ? path + ".tmp" : path;
        ArchiveStorageCreator creator;
        LogRecorder log;
        EXPECT_FALSE(creator.Begin(path.c_str(), mode));
        ASSERT_EQ(1u, log.entries.size());
        // A find result of 0 means that the message starts with this text. What follows is the
        // system's error, which the test leaves open.
        EXPECT_EQ(0u, log.entries[0].message.find("Unable to open archive file for writing: '" + target + "', error: "))
            << log.entries[0].message;
    }
}
} // namespace
