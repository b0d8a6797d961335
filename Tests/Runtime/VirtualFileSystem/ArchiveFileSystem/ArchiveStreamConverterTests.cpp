/*
 * Feeds hand-built archives through ArchiveStorageConverter and checks the file that comes out.
 * The source builders return archive bytes together with the plain data they encode; Convert
 * pushes the bytes in slices and finishes, while a TestListener opens the output from the header
 * callback. The result is judged either by decoding it with ReadArchive and comparing plain data,
 * or, where no recompression is needed, by comparing it with the source archive byte for byte.
 * Further tests cover the recompression decision and streams that must fail. Slice size and
 * threading vary because neither may change the output.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Opens the output the way the bundle loaders do, or refuses.
class TestListener : public IArchiveStorageConverterListener
{
public:
    // The default chunk size sets the block split the tests expect: 240000 bytes of data become
    // blocks of 131072 and 108928 bytes.
    TestListener(std::string path, int32_t kind, uint32_t chunkSize = 131072)
        : m_Path(std::move(path)), m_Kind(kind), m_ChunkSize(chunkSize)
    {
    }
    bool OnHeaderRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        // Counted before the decision, so a refused header still shows up as one call.
        ++headerCalls;
        // The && stops before OpenOutput when the header is refused, so the listener opens no
        // output file. A failed open reports the same false to the converter.
        return acceptHeader && converter.OpenOutput(m_Path.c_str(), m_Kind, m_ChunkSize, 1);
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        ++directoryCalls;
        // Sampled inside the callback, because the directory has to be available at this moment
        // and not merely after the conversion.
        directoryKnown = converter.GetSourceDirectory() != nullptr;
        return true;
    }

    // Set to false before feeding to make the listener refuse the stream.
    bool acceptHeader = true;
    int headerCalls = 0;
    int directoryCalls = 0;
    bool directoryKnown = false;

private:
    std::string m_Path;
    int32_t m_Kind;
    uint32_t m_ChunkSize;
};

// The archive as fed to the converter, and the plain bytes its blocks decode to in order.
// Recompressed output is compared with data, copied output with archive.
struct Source
{
    std::string archive;
    std::string data;
};

// Two chunked LZMA blocks made with the SDK's encoder, and two nodes over the data.
Source MakeLzmaArchive()
{
    Source source;
    const std::string first = MakeCompressibleData(150000, 3);
    const std::string second = MakeCompressibleData(90000, 4);
    // Node offsets count from the start of this joined data, so the block records and the stored
    // bytes below must keep the same order, first before second.
    source.data = first + second;
    const std::string storedFirst = EncodeLzmaForTest(first);
    const std::string storedSecond = EncodeLzmaForTest(second);
    // The block info is built ahead of the header because the header states its size and the size
    // of the whole archive.
    ArchiveBytes blob;
    blob.Zeros(kArchiveHashSize).U32(2);
    blob.Block(uint32_t(first.size()), uint32_t(storedFirst.size()), kCompressionLzma);
    blob.Block(uint32_t(second.size()), uint32_t(storedSecond.size()), kCompressionLzma);
    // The nodes cover bytes 0 to 100000 and 100000 to 240000, while the blocks meet at 150000. The
    // second node therefore spans both blocks, so node and block borders do not coincide.
    blob.U32(2).Node(0, 100000, kArchiveNodeSerializedFile, "CAB-main").Node(100000, 140000, 0, "CAB-main.resS");
    // 50 is the length of what FsHeader writes with its default texts. Changing those texts means
    // changing this number here and in MakeLz4HCArchive.
    const uint64_t total = 50 + blob.Size() + storedFirst.size() + storedSecond.size();
    // The block info size is passed twice because the blob is stored uncompressed. Str() refers
    // into a temporary, which lives until the concatenation has copied it.
    source.archive = ArchiveBytes()
                         .FsHeader(total, uint32_t(blob.Size()), uint32_t(blob.Size()), kArchiveDirectoryInBlockInfo)
                         .Str() +
                     blob.Str() + storedFirst + storedSecond;
    return source;
}

// Chunked LZ4HC blocks, as other tools write them (the engine writes LZ4 only).
Source MakeLz4HCArchive(uint32_t extraNodes = 0)
{
    Source source;
    // The random part comes first, so the first 65536-byte block does not shrink at all, while the
    // last blocks do. The total is 200000 bytes.
    source.data = MakeRandomData(120000, 5) + MakeCompressibleData(80000, 6);
    ArchiveBytes blob;
    std::string stored;
    const uint32_t chunk = 65536;
    // Rounds up so that a partial last chunk gets its own block: 200000 bytes give 4 blocks, the
    // last with 3392 bytes.
    const uint32_t count = uint32_t((source.data.size() + chunk - 1) / chunk);
    blob.Zeros(kArchiveHashSize).U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // substr stops at the end of the data, which makes the last slice the short one without a
        // special case.
        const std::string slice = source.data.substr(size_t(i) * chunk, chunk);
        const std::string packed = EncodeLz4ForTest(slice, true);
        blob.Block(uint32_t(slice.size()), uint32_t(packed.size()), kCompressionLz4HC);
        stored += packed;
    }
    blob.U32(1 + extraNodes).Node(0, source.data.size(), kArchiveNodeSerializedFile, "CAB-only");
    // The extra nodes are one byte each and overlap CAB-only. They add no data and serve only to
    // enlarge the directory.
    for (uint32_t i = 0; i < extraNodes; ++i)
        blob.Node(i, 1, 0, "Assets/Folder/node-number-" + std::to_string(i));
    const uint64_t total = 50 + blob.Size() + stored.size();
    source.archive = ArchiveBytes()
                         .FsHeader(total, uint32_t(blob.Size()), uint32_t(blob.Size()), kArchiveDirectoryInBlockInfo)
                         .Str() +
                     blob.Str() + stored;
    return source;
}

// Feeds the bytes in slices of the given size and finishes; the slices' results must never be -1.
bool Convert(ArchiveStorageConverter& converter, const std::string& bytes, size_t sliceSize)
{
    // sliceSize must not be zero, or the loop would not advance. The last slice is cut to what is
    // left.
    for (size_t at = 0; at < bytes.size(); at += sliceSize)
    {
        const size_t size = std::min(sliceSize, bytes.size() - at);
        if (converter.Feed(bytes.data() + at, size) == ArchiveStorageConverter::kProcessFailed)
            return false;
    }
    uint32_t checksum = 0;
    // The checksum is required by the call but not examined; only success or failure of Finish
    // counts here.
    return converter.Finish(checksum);
}

// ReadArchive appends to data, so each check starts with a new ReadBack.
struct ReadBack
{
    ArchiveStorageContents contents;
    std::string data;
};

// Decodes every block of an archive file, independently of the converter.
bool ReadArchive(const std::string& path, ReadBack& out)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFileAccessRead) || ReadArchiveStorageHeader(accessor, 0, out.contents, true) != 0)
        return false;
    const std::string file = ReadTestFile(path);
    // Blocks lie back to back from dataStart and their records hold no offsets, so each position
    // is the sum of the compressed sizes before it.
    uint64_t stored = out.contents.dataStart;
    for (const ArchiveStorageBlock& block : out.contents.blocks)
    {
        const std::string bytes = file.substr(stored, block.compressedSize);
        stored += block.compressedSize;
        // The flags also carry other bits, such as the streamed one, so the kind has to be masked
        // out before it is compared.
        const int32_t kind = block.flags & kArchiveBlockCompressionMask;
        if (kind == kCompressionNone)
        {
            out.data += bytes;
            continue;
        }
        IDecompressor* decompressor = CreateDecompressor(kind, kMemFile);
        std::string decoded(block.uncompressedSize, '\0');
        // Both sizes are passed as variables; size is checked after the call against the block
        // record, so a block that decodes short is rejected.
        size_t sourceSize = bytes.size();
        size_t size = decoded.size();
        const bool ok = decompressor->Decompress(bytes.data(), sourceSize, &decoded[0], size);
        // Deleted before the result is tested, so the early return does not leak it.
        VZ_DELETE(decompressor, kMemFile);
        if (!ok || size != block.uncompressedSize)
            return false;
        out.data += decoded;
    }
    return true;
}

class ArchiveStreamConverterTest : public ::testing::Test
{
protected:
    // GoogleTest constructs a new fixture for each test, so every test works with its own
    // TemporaryFolder object. Loops inside one test do reuse the same output name.
    TemporaryFolder m_Folder;
};

TEST_F(ArchiveStreamConverterTest, LzmaSourceIsRestoredAsLz4Chunks)
{
    const Source source = MakeLzmaArchive();
    const std::string output = m_Folder / "__data";
    TestListener listener(output, kCompressionLz4);
    ArchiveStorageConverter converter(&listener, false);
    ASSERT_TRUE(Convert(converter, source.archive, source.archive.size()));
    EXPECT_EQ(1, listener.headerCalls);
    EXPECT_EQ(1, listener.directoryCalls);
    EXPECT_TRUE(listener.directoryKnown);
    EXPECT_TRUE(converter.IsRecompressing());
    EXPECT_EQ(source.archive.size(), converter.GetArchiveSize());
    EXPECT_FLOAT_EQ(1.0f, converter.GetProgress());
    // The data counts at its uncompressed 240000 bytes although it is written as LZ4. Added to it
    // are the 50 header bytes, 21 bytes plus the path length for each node, and 10 bytes for each
    // of the two block records.
    EXPECT_EQ(240000u + 50 + 4 + (21 + 8) + (21 + 13) + 20 + 10 * 2, converter.GetExpectedSize());

    ReadBack back;
    ASSERT_TRUE(ReadArchive(output, back));
    EXPECT_TRUE(back.data == source.data);
    ASSERT_EQ(2u, back.contents.blocks.size());
    for (const ArchiveStorageBlock& block : back.contents.blocks)
        EXPECT_EQ(kCompressionLz4, block.flags & kArchiveBlockCompressionMask);
    // The output is cut by the listener's chunk size, not at the source's block border of 150000.
    EXPECT_EQ(131072u, back.contents.blocks[0].uncompressedSize);
    EXPECT_EQ(240000u - 131072u, back.contents.blocks[1].uncompressedSize);
    ASSERT_EQ(2u, back.contents.directory.size());
    EXPECT_EQ("CAB-main.resS", back.contents.directory[1].path);
    EXPECT_EQ(100000u, back.contents.directory[1].offset);
    EXPECT_EQ(kArchiveNodeSerializedFile, back.contents.directory[0].flags);
}

TEST_F(ArchiveStreamConverterTest, LzmaSourceWithKindZeroBecomesOneStreamedBlock)
{
    const Source source = MakeLzmaArchive();
    const std::string output = m_Folder / "__data";
    TestListener listener(output, kCompressionNone);
    ArchiveStorageConverter converter(&listener, false);
    ASSERT_TRUE(Convert(converter, source.archive, 4096));
    ReadBack back;
    ASSERT_TRUE(ReadArchive(output, back));
    EXPECT_TRUE(back.data == source.data);
    // The 131072 chunk size does not split uncompressed output: all 240000 bytes end up in one
    // block marked as streamed.
    ASSERT_EQ(1u, back.contents.blocks.size());
    EXPECT_EQ(kCompressionNone, back.contents.blocks[0].flags & kArchiveBlockCompressionMask);
    EXPECT_NE(0, back.contents.blocks[0].flags & kArchiveBlockStreamed);
}

TEST_F(ArchiveStreamConverterTest, FeedingOneByteAtATimeGivesTheSameOutput)
{
    const Source source = MakeLzmaArchive();
    // Covers both output kinds without threading, and LZ4 again with it.
    const struct
    {
        int32_t kind;
        bool threaded;
    } cases[] = {{kCompressionLz4, false}, {kCompressionNone, false}, {kCompressionLz4, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " threaded " << c.threaded);
        const std::string whole = m_Folder / "whole";
        const std::string bytewise = m_Folder / "bytewise";
        {
            // The archive in a single feed gives the reference file. Each case overwrites both
            // files.
            TestListener listener(whole, c.kind);
            ArchiveStorageConverter converter(&listener, c.threaded);
            ASSERT_TRUE(Convert(converter, source.archive, source.archive.size()));
        }
        {
            TestListener listener(bytewise, c.kind);
            ArchiveStorageConverter converter(&listener, c.threaded);
            ASSERT_TRUE(Convert(converter, source.archive, 1));
            // The header arrives over many feeds here, yet must be reported once, when it is
            // complete.
            EXPECT_EQ(1, listener.headerCalls);
        }
        const std::string expected = ReadTestFile(whole);
        // Without this check two empty files would compare equal and the test would prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(expected == ReadTestFile(bytewise));
    }
}

TEST_F(ArchiveStreamConverterTest, Lz4HCSourceIsCopiedByteForByte)
{
    const Source source = MakeLz4HCArchive();
    // Several copy slices and ring blocks.
    ASSERT_GT(source.archive.size(), 2 * 65536u);
    // The slices are the whole archive, single bytes, less than 65536 bytes and more than twice
    // that. The casts give the list one element type, which the range-for needs.
    for (const size_t sliceSize : {source.archive.size(), size_t(1), size_t(40000), size_t(150000)})
    {
        SCOPED_TRACE(sliceSize);
        const std::string output = m_Folder / "__data";
        TestListener listener(output, kCompressionLz4);
        ArchiveStorageConverter converter(&listener, false);
        ASSERT_TRUE(Convert(converter, source.archive, sliceSize));
        // LZ4HC blocks already satisfy a request for LZ4, so the blocks are passed through and
        // keep their kind.
        EXPECT_FALSE(converter.IsRecompressing());
        EXPECT_TRUE(source.archive == ReadTestFile(output));
    }
}

// A big directory puts the data start past a ring block: the copy still needs the bytes before it.
TEST_F(ArchiveStreamConverterTest, CopyKeepsBytesUntilTheyAreWritten)
{
    // Each extra node takes 47 bytes plus the digits of its number, which makes 151890 bytes for
    // 3000 nodes.
    const Source source = MakeLz4HCArchive(3000);
    for (const bool threaded : {false, true})
        for (const size_t sliceSize : {size_t(10000), source.archive.size()})
        {
            SCOPED_TRACE(testing::Message() << "threaded " << threaded << " slice " << sliceSize);
            const std::string output = m_Folder / "__data";
            TestListener listener(output, kCompressionLz4);
            ArchiveStorageConverter converter(&listener, threaded);
            ASSERT_TRUE(Convert(converter, source.archive, sliceSize));
            // Guards the premise of the test: with a smaller directory the case would pass without
            // exercising it.
            ASSERT_GT(converter.GetSource().dataStart, 2 * 32768u);
            EXPECT_TRUE(source.archive == ReadTestFile(output));
        }
}

// Bytes after the size the header states are not part of the copy, however they arrive.
TEST_F(ArchiveStreamConverterTest, CopyEndsAtTheStatedSize)
{
    const Source source = MakeLz4HCArchive();
    const std::string fed = source.archive + std::string(70000, 'x');
    // Fed whole, the surplus shares a feed with the last archive bytes. In slices of 40000 at most
    // 39999 of the 70000 surplus bytes can share one, so the rest arrives in feeds that lie wholly
    // past the end. Those feeds must not fail either.
    for (const bool threaded : {false, true})
        for (const size_t sliceSize : {fed.size(), size_t(40000)})
        {
            SCOPED_TRACE(testing::Message() << "threaded " << threaded << " slice " << sliceSize);
            const std::string output = m_Folder / "__data";
            TestListener listener(output, kCompressionLz4);
            ArchiveStorageConverter converter(&listener, threaded);
            ASSERT_TRUE(Convert(converter, fed, sliceSize));
            EXPECT_TRUE(source.archive == ReadTestFile(output));
        }
}

TEST_F(ArchiveStreamConverterTest, RecompressionNeedFollowsBlockKinds)
{
    ArchiveStorageContents source;
    // With no blocks there is nothing to recompress.
    EXPECT_FALSE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionLz4));
    source.blocks.push_back(ArchiveStorageBlock{10, 5, kCompressionLz4HC});
    // LZ4HC counts as LZ4, but not as uncompressed.
    EXPECT_FALSE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionLz4));
    EXPECT_TRUE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionNone));
    source.blocks[0] = ArchiveStorageBlock{10, 10, kCompressionNone};
    EXPECT_FALSE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionNone));
    EXPECT_TRUE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionLz4));
    source.blocks[0] = ArchiveStorageBlock{10, 5, uint16_t(kCompressionLzma | kArchiveBlockStreamed)};
    // A matching kind is not enough for LZMA: the source is LZMA and so is the target, and
    // recompression is still needed.
    EXPECT_TRUE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionLzma));
    source.blocks[0] = ArchiveStorageBlock{10, 10, uint16_t(kCompressionNone | kArchiveBlockStreamed)};
    // The streamed flag makes no difference for uncompressed blocks.
    EXPECT_FALSE(ArchiveStorageConverter::NeedsRecompression(source, kCompressionNone));
}

TEST_F(ArchiveStreamConverterTest, RefusedStreamsFail)
{
    const Source source = MakeLzmaArchive();
    std::string legacyArchive = "VuruzArchive";
    // Appended separately because building the string from the literal leaves out its terminating
    // zero.
    legacyArchive.push_back('\0');
    legacyArchive += std::string(40000, '\1');
    {
        SCOPED_TRACE("VuruzArchive");
        TestListener listener(m_Folder / "a", kCompressionLz4);
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(ArchiveStorageConverter::kProcessFailed, converter.Feed(legacyArchive.data(), legacyArchive.size()));
        // The signature alone rules the stream out, so the listener is never asked.
        EXPECT_EQ(0, listener.headerCalls);
    }
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "listener refuses, threaded " << threaded);
        TestListener listener(m_Folder / "b", kCompressionLz4);
        listener.acceptHeader = false;
        ArchiveStorageConverter converter(&listener, threaded);
        // Convert fails whether a Feed or the closing Finish reports the refusal, so this holds
        // for both threading modes.
        EXPECT_FALSE(Convert(converter, source.archive, 1000));
        EXPECT_EQ(1, listener.headerCalls);
        EXPECT_FALSE(TestPathExists(m_Folder / "b"));
        // Once the conversion has failed, feeding more is refused.
        EXPECT_EQ(ArchiveStorageConverter::kProcessFailed, converter.Feed("x", 1));
    }
    {
        SCOPED_TRACE("cut stream");
        TestListener listener(m_Folder / "c", kCompressionLz4);
        ArchiveStorageConverter converter(&listener, false);
        // The header still states the full size, so the last LZMA block ends 10 bytes early and
        // the conversion must not count as complete.
        EXPECT_FALSE(Convert(converter, source.archive.substr(0, source.archive.size() - 10), 50000));
    }
    {
        SCOPED_TRACE("unwritable output");
        LogRecorder log;
        // The parent folders do not exist, so opening the output fails after the listener has
        // accepted the header. The recorder is created first so that it sees the message.
        TestListener listener(m_Folder / "missing/folder/out", kCompressionLz4HC);
        ArchiveStorageConverter converter(&listener, false);
        const Source copySource = MakeLz4HCArchive();
        EXPECT_FALSE(Convert(converter, copySource.archive, copySource.archive.size()));
        EXPECT_NE(-1, log.ModeOf("Unable to open archive file for writing: '"));
    }
}
} // namespace
