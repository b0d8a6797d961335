/*
 * Builds archives in memory, writes them to a temporary folder or a mounted test handler and reads
 * them through ArchiveStorageReader. Most tests go through OpenedReader, which reads the header
 * and keeps the file open, and then ReadRange, which returns exactly the bytes a read delivered.
 * Comparing those with the matching substr of the source data covers every block kind, pieces
 * across block borders, the block cache, and damaged or shortened files. Other tests look at the
 * reader's own state: the count of file opens, the cache entries, the stored bytes read and the
 * directory. The header code has to be Ok before any range is read.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveLegacyTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/TestFileSystemHandler.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// One reference to a reader whose header was read; the header read's open of the file is kept.
class OpenedReader
{
public:
    explicit OpenedReader(const std::string& path, bool log = true)
        : m_Reader(VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile))
    {
        // The third argument keeps the file open after the header was read, which the destructor
        // has to balance.
        m_Code = m_Reader->ReadHeader(FileEntry(path.c_str()), 0, true, log);
    }
    ~OpenedReader()
    {
        // A failed header read leaves no file open, so there is nothing to give back in that case.
        // The file goes before the reference, since the reader may be gone after Release.
        if (m_Code == kArchiveHeaderOk)
            m_Reader->ReleaseFile();
        m_Reader->Release();
    }
    // A copy would release the same file and the same reference a second time.
    OpenedReader(const OpenedReader&) = delete;
    OpenedReader& operator=(const OpenedReader&) = delete;

    ArchiveStorageReader* operator->() const { return m_Reader; }
    ArchiveStorageReader& operator*() const { return *m_Reader; }
    int32_t Code() const { return m_Code; }

private:
    ArchiveStorageReader* m_Reader;
    int32_t m_Code;
};

// Returns the bytes that were really delivered: fewer than size when the read stops at the end of
// the data, and an empty string when it fails. An empty result alone does not tell a failure
// apart, so callers that care pass ok.
std::string ReadRange(ArchiveStorageReader& reader, uint64_t position, uint64_t size, bool* ok = nullptr)
{
    std::string out(size, '\0');
    uint64_t got = 0;
    const bool result = reader.Read(position, size, &out[0], got);
    if (ok != nullptr)
        *ok = result;
    // Cutting off the unfilled zeros makes a short read differ in length from the expected bytes
    // instead of looking like data.
    out.resize(result ? got : 0);
    return out;
}

// Writing the same name again replaces the file, so tests that keep two readers open at once give
// each archive a name of its own.
std::string WriteArchive(const TemporaryFolder& folder, const std::string& bytes, const char* name = "test.bundle")
{
    const std::string path = folder / name;
    WriteTestFile(path, bytes);
    return path;
}

// The name labels failures and also serves as a file name in the short read test. The layout lists
// the kind, whether the block is streamed, and the chunk size, which is 0 for streams.
struct KindCase
{
    const char* name;
    TestBlockLayout layout;
};

// The order matters: the test that cuts an open archive picks entries 0, 2 and 3 by index.
const KindCase kKindCases[] = {
    {"stored chunks", {kCompressionNone, false, 50000}}, {"stored stream", {kCompressionNone, true, 0}},
    {"LZ4 chunks", {kCompressionLz4, false, 65536}},     {"LZ4HC chunks", {kCompressionLz4HC, false, 40000}},
    {"LZMA chunks", {kCompressionLzma, false, 100000}},  {"LZMA stream", {kCompressionLzma, true, 0}},
};

TEST(ArchiveStorageReader, ReadsTheDataStreamOfEveryKindInPiecesOfAnySize)
{
    // The odd size leaves a partial last block in each chunked layout, for instance 7 bytes after
    // six stored chunks of 50000.
    const std::string data = MakeCompressibleData(300007);
    for (const KindCase& c : kKindCases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        OpenedReader reader(WriteArchive(folder, BuildTestArchive(data, c.layout, ThreeNodesOver(data.size()))));
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        EXPECT_EQ(data.size(), reader->GetUncompressedSize());
        // Whole stream, whole blocks, pieces inside one block, pieces across blocks, odd sizes.
        EXPECT_TRUE(ReadRange(*reader, 0, data.size()) == data);
        // Each range aims at a border of some layout. 65530 + 20 crosses the LZ4 border at 65536,
        // 49999 + 2 the stored one at 50000, 100000 + 100000 is exactly one LZMA chunk, and 299000
        // + 1007 ends on the last byte.
        const struct
        {
            uint64_t position;
            uint64_t size;
        } ranges[] = {{0, 1},         {65530, 20}, {49999, 2},         {100000, 100000}, {12345, 150001},
                      {299000, 1007}, {70000, 3},  {5, 65536 * 2 + 7}, {1, 299999}};
        // One reader serves all the ranges in turn, so going back from 299000 to 70000 and then to
        // 5 also tests streams that have already moved on.
        for (const auto& r : ranges)
            EXPECT_TRUE(ReadRange(*reader, r.position, r.size) == data.substr(r.position, r.size))
                << r.position << "+" << r.size;
    }
}

TEST(ArchiveStorageReader, FileReadsThatStopShortAreContinuedNotTakenForTheEnd)
{
    const std::string data = MakeCompressibleData(300007);
    TestFileSystemHandler shortReads("shortreads:/", "ShortReads");
    // Fewer bytes per read than any block holds, and an odd count so that pieces never line up.
    shortReads.maxReadChunk = 999;
    // Locals are destroyed in reverse order, so the mount ends before the handler it refers to,
    // and the readers made in the loop are gone before both.
    ScopedMount mount(shortReads);
    for (const KindCase& c : kKindCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("shortreads:/") + c.name;
        // The archive must be in the handler's map before the reader opens its path.
        shortReads.files[path] = BuildTestArchive(data, c.layout, ThreeNodesOver(data.size()));
        OpenedReader reader(path);
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        EXPECT_TRUE(ReadRange(*reader, 0, data.size()) == data);
        EXPECT_TRUE(ReadRange(*reader, 12345, 150001) == data.substr(12345, 150001));
        // Runs past the end on purpose: of the 5000 bytes asked for, the 1007 from 299000 to
        // 300007 must arrive. A short file read and the true end of the data have to be told apart
        // here.
        EXPECT_TRUE(ReadRange(*reader, 299000, 5000) == data.substr(299000));
    }
}

TEST(ArchiveStorageReader, ReadingAtTheEndFailsAndAcrossItStopsThere)
{
    const std::string data = MakeCompressibleData(20000);
    TemporaryFolder folder;
    OpenedReader reader(
        WriteArchive(folder, BuildTestArchive(data, {kCompressionLz4, false, 8192}, ThreeNodesOver(data.size()))));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    bool ok = true;
    // The end itself is already outside: a read that could not deliver a single byte fails, rather
    // than succeeding with 0 bytes.
    ReadRange(*reader, data.size(), 10, &ok);
    EXPECT_FALSE(ok);
    ReadRange(*reader, data.size() + 5000, 10, &ok);
    EXPECT_FALSE(ok);
    // Ten of the 100 bytes exist, and delivering them counts as success.
    EXPECT_EQ(data.substr(19990), ReadRange(*reader, 19990, 100, &ok));
    EXPECT_TRUE(ok);
}

TEST(ArchiveStorageReader, BlockCacheServesRepeatedReadsWithoutDecodingAgain)
{
    const std::string data = MakeCompressibleData(4 * 65536);
    TemporaryFolder folder;
    OpenedReader reader(
        WriteArchive(folder, BuildTestArchive(data, {kCompressionLz4, false, 65536}, ThreeNodesOver(data.size()))));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    const uint32_t storedBlock1 = reader->GetBlocks()[1].compressedSize;

    // Taken after the header was read, so that only the growth caused by block reads is compared.
    const uint64_t before = reader->GetStoredBytesRead();
    EXPECT_EQ(data.substr(65536 + 10, 100), ReadRange(*reader, 65536 + 10, 100));
    // A piece of 100 bytes costs the whole stored block, since LZ4 decodes a block from its start.
    EXPECT_EQ(before + storedBlock1, reader->GetStoredBytesRead());
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
    // Other parts of the same block come from the decoded copy.
    for (uint64_t at : {65536u + 5000u, 65536u, 2u * 65536u - 50u})
        EXPECT_EQ(data.substr(at, 50), ReadRange(*reader, at, 50));
    // The last of the three pieces ends exactly on the block's border, so it must not pull in
    // block 2.
    EXPECT_EQ(before + storedBlock1, reader->GetStoredBytesRead());
    EXPECT_EQ(1u, reader->GetCacheEntryCount());

    // A whole block bypasses the cache and decodes straight into the caller's buffer.
    EXPECT_TRUE(ReadRange(*reader, 2 * 65536, 65536) == data.substr(2 * 65536, 65536));
    // Had the whole block gone through the cache, it would have added an entry or replaced the one
    // for block 1.
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
    // The least recently used idle entry is reused for another block.
    EXPECT_EQ(data.substr(3 * 65536 + 1, 10), ReadRange(*reader, 3 * 65536 + 1, 10));
    // The entry of block 1 is not in use at this point, so it is taken over for block 3 and the
    // count stays at 1.
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
}

TEST(ArchiveStorageReader, StreamedReadBehindTheWindowStartsANewEntryFromTheBlockStart)
{
    const std::string data = MakeCompressibleData(300000);
    TemporaryFolder folder;
    OpenedReader reader(
        WriteArchive(folder, BuildTestArchive(data, {kCompressionLzma, true, 0}, ThreeNodesOver(data.size()))));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
    // A stream can be decoded only from its start, so reaching 200000 means decoding everything
    // before it, while the entry keeps no more than a window of the result.
    EXPECT_EQ(data.substr(200000, 10), ReadRange(*reader, 200000, 10));
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
    // The window slid past position 100: going back decodes the block again from its start (in the
    // idle entry, reset for it), reading its first stored bytes once more.
    const uint64_t before = reader->GetStoredBytesRead();
    EXPECT_EQ(data.substr(100, 1000), ReadRange(*reader, 100, 1000));
    EXPECT_GT(reader->GetStoredBytesRead(), before);
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
    // Forward from there the same entry slides on without starting over.
    const uint64_t slid = reader->GetStoredBytesRead();
    // The previous read ended at 1100, so these bytes come from input that was already fetched and
    // the count of stored bytes stands still.
    EXPECT_EQ(data.substr(1100, 10), ReadRange(*reader, 1100, 10));
    EXPECT_EQ(slid, reader->GetStoredBytesRead());
    EXPECT_EQ(data.substr(250000, 10), ReadRange(*reader, 250000, 10));
    // The last ten bytes of the block, where the window has to stop at the end of the data.
    EXPECT_EQ(data.substr(299990, 10), ReadRange(*reader, 299990, 10));
}

TEST(ArchiveStorageReader, ABlockStoredAtItsFullSizeIsReadAsStoredWhateverItsKind)
{
    // Random bytes are neither valid LZ4 nor valid LZMA, so the reads succeed only if equal sizes
    // in the record take precedence over the kind in its flags.
    const std::string data = MakeRandomData(3000);
    const std::vector<ArchiveStorageBlock> blocks = {{1000, 1000, kCompressionLz4}, {2000, 2000, kCompressionLzma}};
    TemporaryFolder folder;
    OpenedReader reader(WriteArchive(folder, BuildTestArchiveWithBlocks(blocks, data, {{"n", 0, 3000, 0}})));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    EXPECT_TRUE(ReadRange(*reader, 0, 3000) == data);
    // Takes the second half of the first block and an equally long part of the second, 500 to 1000
    // and 1000 to 1500.
    EXPECT_EQ(data.substr(500, 1000), ReadRange(*reader, 500, 1000));
}

// The expected value is the largest stored size of the blocks that are not streamed, at least
// 65536, divided by the smallest ratio of stored to uncompressed size. The first full case has
// ratios of 0.5 and 0.25, so 100000 / 0.25 gives 400000. The streamed case falls back to the
// floor, and 65536 / 0.75 gives 87381 after rounding down. Blocks with a size of 0 are left out of
// the ratio, which stays at 1 if no others exist, and a result beyond 32 bits is capped.
TEST(ArchiveStorageReader, MaximumReadSizeFollowsTheSmallestRatioAndSurvivesEmptyBlocks)
{
    const struct
    {
        const char* name;
        std::vector<ArchiveStorageBlock> blocks;
        uint32_t expected;
    } cases[] = {
        {"no blocks", {}, 0},
        {"largest stored size above the floor",
         {{200000, 100000, kCompressionLz4}, {4000, 1000, kCompressionLz4}},
         400000},
        {"floor of 65536", {{2000, 1000, kCompressionLz4}}, 131072},
        {"streamed blocks do not raise m", {{400000, 300000, kCompressionLzma | kArchiveBlockStreamed}}, 87381},
        {"a block stored in 0 bytes", {{0, 0, 0}, {1000, 0, kCompressionLz4}, {2000, 1000, kCompressionLz4}}, 131072},
        {"only empty blocks", {{0, 0, 0}, {1000, 0, kCompressionLz4}}, 65536},
        {"a ratio too small for 32 bits", {{0xFFFFFFFFu, 1, kCompressionLz4}}, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The file holds exactly as many stored bytes as the records claim. Their content is
        // filler, as this test reads no range and looks at the sizes alone.
        uint64_t stored = 0;
        for (const ArchiveStorageBlock& block : c.blocks)
            stored += block.compressedSize;
        TemporaryFolder folder;
        OpenedReader reader(WriteArchive(folder, BuildTestArchiveWithBlocks(c.blocks, std::string(stored, 'x'), {})));
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        EXPECT_EQ(c.expected, reader->GetMaximumReadSize());
    }
}

TEST(ArchiveStorageReader, EmptyBlocksInsideTheStreamDoNotEndAReadEarly)
{
    const std::string data = MakeRandomData(300);
    const std::vector<ArchiveStorageBlock> blocks = {{100, 100, 0}, {0, 0, 0}, {200, 200, 0}};
    TemporaryFolder folder;
    OpenedReader reader(WriteArchive(folder, BuildTestArchiveWithBlocks(blocks, data, {{"n", 0, 300, 0}})));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    EXPECT_TRUE(ReadRange(*reader, 0, 300) == data);
    // Position 100 is the start of both the empty block and the one after it. The lookup must end
    // up at the block of 200 bytes, or the read would find nothing to deliver.
    EXPECT_TRUE(ReadRange(*reader, 100, 200) == data.substr(100));
}

TEST(ArchiveStorageReader, CorruptBlocksFailTheirReadsAndAreTriedAgain)
{
    const std::string data = MakeCompressibleData(3 * 65536);
    std::string archive = BuildTestArchive(data, {kCompressionLz4, false, 65536}, ThreeNodesOver(data.size()));
    TemporaryFolder folder;
    // An intact copy is opened first because its block records tell where block 1 begins in the
    // file.
    OpenedReader good(WriteArchive(folder, archive, "good.bundle"));
    ASSERT_EQ(kArchiveHeaderOk, good.Code());
    // Zeros at the start of block 1: a match with offset 0, which no LZ4 stream may hold.
    const uint64_t block1 = good->GetDataStart() + good->GetBlocks()[0].compressedSize;
    // Block records and header stay as they were, so the damaged archive still opens and the fault
    // shows only when block 1 is decoded.
    for (size_t i = 0; i < 64; ++i)
        archive[block1 + i] = '\0';
    OpenedReader reader(WriteArchive(folder, archive, "bad.bundle"));
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    // The second round makes sure that a failed decode leaves nothing in the cache that a later
    // read would take for good data.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        bool ok = true;
        // A piece of a block goes through the cache, while the whole block below is decoded
        // straight into the caller's buffer. Both ways must report the failure.
        ReadRange(*reader, 65536 + 10, 100, &ok);
        EXPECT_FALSE(ok);
        ReadRange(*reader, 65536, 65536, &ok);
        EXPECT_FALSE(ok);
    }
    // The other blocks are unharmed.
    EXPECT_EQ(data.substr(10, 100), ReadRange(*reader, 10, 100));
    // Block 2 is found through the stored sizes of the blocks before it, which still hold although
    // block 1 cannot be decoded.
    EXPECT_EQ(data.substr(2 * 65536 + 7, 100), ReadRange(*reader, 2 * 65536 + 7, 100));
}

TEST(ArchiveStorageReader, TruncatedArchivesFailCleanlyAndNeverYieldWrongBytes)
{
    const std::string data = MakeCompressibleData(200000);
    for (const KindCase& c : kKindCases)
    {
        SCOPED_TRACE(c.name);
        const std::string archive = BuildTestArchive(data, c.layout, ThreeNodesOver(data.size()));
        TemporaryFolder folder;
        for (size_t length : {size_t(0), size_t(10), size_t(49), size_t(60), size_t(140), archive.size() / 3,
                              archive.size() / 2, archive.size() - 1})
        {
            SCOPED_TRACE(length);
            // Collects the messages that failing opens and reads may log.
            LogRecorder log;
            OpenedReader reader(WriteArchive(folder, archive.substr(0, length), "cut.bundle"));
            if (reader.Code() != kArchiveHeaderOk)
            {
                // Giving up on a header must also close the file that was opened to read it.
                EXPECT_FALSE(reader->IsFileOpen());
                continue;
            }
            bool ok = false;
            const std::string got = ReadRange(*reader, 0, data.size(), &ok);
            // Holds even when a single byte is missing, since the last block then cannot be
            // complete.
            EXPECT_LT(got.size(), data.size());
            // What arrives before the cut must be a true prefix of the data. A failed read gives
            // an empty string, which passes as well.
            EXPECT_TRUE(got == data.substr(0, got.size()));
            for (uint64_t at : {uint64_t(70000), uint64_t(199990)})
            {
                const std::string part = ReadRange(*reader, at, 10, &ok);
                // Depending on the cut, these positions may still be readable in part or not at
                // all, but wrong bytes are never accepted.
                EXPECT_TRUE(part.empty() || part == data.substr(at, part.size()));
            }
        }
    }
}

TEST(ArchiveStorageReader, AnArchiveCutShortWhileOpenReadsLikeOneThatWasShortFromTheStart)
{
    const std::string data = MakeCompressibleData(200000);
    const KindCase cases[] = {kKindCases[0], kKindCases[2], kKindCases[3]};
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string archive = BuildTestArchive(data, c.layout, ThreeNodesOver(data.size()));
        TemporaryFolder folder;
        const std::string path = WriteArchive(folder, archive);
        OpenedReader reader(path);
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        // Reads everything once while the file is whole, so whatever the reader keeps from that
        // read is in place when the file shrinks.
        ASSERT_TRUE(ReadRange(*reader, 0, data.size()) == data);

        // Cut inside a page, so that the bytes of the last page past the end are still addressable;
        // for stored blocks just before a block's end, so that the block's bytes all lie on that page.
        const size_t cut = c.layout.kind == kCompressionNone ? size_t(reader->GetDataStart()) + 100000 - 10
                                                             : archive.size() / 2 + 123;
        // For stored chunks the cut falls ten bytes before the end of block 1, which covers 50000
        // to 100000. Those ten bytes must lie on the same page as the cut: on a mapped file they
        // would read as zeros instead of faulting, and could be mistaken for data.
        ASSERT_EQ(cut / 4096, (cut + 9) / 4096);
        // Shrinks the file in place, so the open reader sees the change.
        ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(cut)));
        // The reference is a second file with the same bytes, opened only after it was short. It
        // needs its own name, or it would overwrite the archive under test.
        OpenedReader fresh(WriteArchive(folder, archive.substr(0, cut), "short.bundle"));
        ASSERT_EQ(kArchiveHeaderOk, fresh.Code());
        // Includes whole blocks, 50000 + 50000 for the stored layout and 65536 + 65536 for LZ4, as
        // well as small pieces and a range behind the cut.
        const struct
        {
            uint64_t position;
            uint64_t size;
        } ranges[] = {{0, 200000}, {70000, 10}, {199990, 10}, {50000, 50000}, {65536, 65536}, {0, 65536}};
        for (const auto& r : ranges)
        {
            bool ok = false;
            bool freshOk = false;
            const std::string got = ReadRange(*reader, r.position, r.size, &ok);
            const std::string expected = ReadRange(*fresh, r.position, r.size, &freshOk);
            EXPECT_TRUE(expected == got) << r.position << "+" << r.size << ": " << got.size() << " bytes, not "
                                         << expected.size();
            // The verdict must match as well as the bytes, because an empty result alone would not
            // show whether the read failed.
            EXPECT_EQ(freshOk, ok) << r.position << "+" << r.size;
        }
        // Guards against both readers agreeing on a full length that the file can no longer
        // provide.
        EXPECT_LT(ReadRange(*reader, 0, data.size()).size(), data.size());
    }
}

TEST(ArchiveStorageReader, UnreadableHeadersReportTheirCodesAndMessage)
{
    TemporaryFolder folder;
    const std::string path = WriteArchive(folder, "NotAnArchive" + std::string(100, '\0'), "junk.bundle");
    {
        LogRecorder log;
        OpenedReader reader(path);
        EXPECT_EQ(kArchiveHeaderUnsupported, reader.Code());
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Unable to read header from archive file: " + path, log.entries[0].message);
        EXPECT_FALSE(reader->IsFileOpen());
    }
    {
        LogRecorder log;
        // With logging off the same junk gives the same code but no message.
        OpenedReader reader(path, false);
        EXPECT_EQ(kArchiveHeaderUnsupported, reader.Code());
        EXPECT_TRUE(log.entries.empty());
    }
    {
        LogRecorder log;
        const std::string missing = folder / "missing.bundle";
        OpenedReader reader(missing);
        // A file that cannot be opened gives the same code as one that is no archive, and the two
        // differ in the message.
        EXPECT_EQ(kArchiveHeaderUnsupported, reader.Code());
        EXPECT_GE(log.ModeOf("Unable to open archive file: " + missing), 0);
    }
}

TEST(ArchiveStorageReader, LastReleaseClosesTheFileAndEmptiesTheCache)
{
    const std::string data = MakeCompressibleData(100000);
    TemporaryFolder folder;
    const std::string path =
        WriteArchive(folder, BuildTestArchive(data, {kCompressionLz4, false, 32768}, ThreeNodesOver(data.size())));
    // Managed by hand, because OpenedReader would release the file once more in its destructor
    // after the test has already closed it.
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    ASSERT_EQ(kArchiveHeaderOk, reader->ReadHeader(FileEntry(path.c_str()), 0, true, true));
    // The second open of a file that ReadHeader kept open. Opens are counted, so the first
    // ReleaseFile below must leave it open and the next one closes it.
    EXPECT_TRUE(reader->OpenFile(true));
    reader->ReleaseFile();
    EXPECT_TRUE(reader->IsFileOpen());
    EXPECT_EQ(data.substr(40000, 10), ReadRange(*reader, 40000, 10));
    EXPECT_EQ(1u, reader->GetCacheEntryCount());
    reader->ReleaseFile();
    EXPECT_FALSE(reader->IsFileOpen());
    EXPECT_EQ(0u, reader->GetCacheEntryCount());
    // Opening again does not need another ReadHeader: the block records outlive the closed file,
    // while the cache is filled anew.
    ASSERT_TRUE(reader->OpenFile(true));
    EXPECT_EQ(data.substr(40000, 10), ReadRange(*reader, 40000, 10));
    reader->ReleaseFile();
    reader->Release();
}

TEST(ArchiveStorageReader, ManyThreadsReadTheSameBlocksAndSeeTheSameBytes)
{
    const std::string data = MakeCompressibleData(8 * 32768);
    // One layout where threads share decoded chunks, and one where they compete for a sliding
    // window that has to move back and forth.
    for (const KindCase& c :
         {KindCase{"LZ4", {kCompressionLz4, false, 32768}}, KindCase{"LZMA stream", {kCompressionLzma, true, 0}}})
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        OpenedReader reader(WriteArchive(folder, BuildTestArchive(data, c.layout, ThreeNodesOver(data.size()))));
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        std::atomic<int> mismatches(0);
        std::vector<std::thread> threads;
        for (uint32_t t = 0; t < 6; ++t)
        {
            threads.emplace_back(
                [&, t]()
                {
                    // A fixed seed for each thread gives different positions per thread but the
                    // same ones in every run.
                    uint32_t state = t + 1;
                    for (int i = 0; i < 60; ++i)
                    {
                        state = state * 1103515245u + 12345u;
                        // The shift drops the low bits, which repeat quickly in this kind of
                        // generator. The modulo keeps the read inside the data: the highest start
                        // is 257143, and 3000 bytes from there end at 260143 of 262144.
                        const uint64_t at = (state >> 8) % (data.size() - 5000);
                        // Threads only count their mismatches, and the test checks the sum after
                        // the joins.
                        if (ReadRange(*reader, at, 3000) != data.substr(at, 3000))
                            mismatches.fetch_add(1);
                    }
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(0, mismatches.load());
    }
}

TEST(ArchiveStorageReader, NodeLocationPointsIntoTheArchiveFileForStoredNodesOnly)
{
    const std::string data = MakeRandomData(30000);
    // The stored size of the middle block must not equal 10000, or the reader would take the block
    // for a stored one. It is computed with the same encoder call that produces the bytes below.
    const std::vector<ArchiveStorageBlock> blocks = {
        {10000, 10000, 0},
        {10000, uint32_t(EncodeLz4ForTest(data.substr(10000, 10000), false).size()), kCompressionLz4},
        {10000, 10000, 0}};
    const std::string stored =
        data.substr(0, 10000) + EncodeLz4ForTest(data.substr(10000, 10000), false) + data.substr(20000);
    TemporaryFolder folder;
    const std::string archive = BuildTestArchiveWithBlocks(
        blocks, stored, {{"first", 100, 5000, 0}, {"middle", 9000, 2000, 0}, {"last", 22000, 3000, 0}});
    const std::string path = WriteArchive(folder, archive);
    OpenedReader reader(path);
    ASSERT_EQ(kArchiveHeaderOk, reader.Code());
    const dynamic_array<ArchiveStorageNode>& directory = reader->GetDirectory();
    core::string where;
    uint64_t offset = 0;
    uint64_t size = 0;
    for (size_t index : {size_t(0), size_t(2)})
    {
        // Nodes 0 and 2 lie inside stored blocks. The offset returned counts from the start of the
        // archive file, so for "last" it includes the encoded size of the middle block, not its
        // 10000 uncompressed bytes.
        ASSERT_TRUE(reader->GetNodeLocation(directory[index], where, offset, size));
        EXPECT_EQ(path, where.c_str());
        EXPECT_EQ(directory[index].size, size);
        EXPECT_TRUE(archive.substr(offset, size) == data.substr(directory[index].offset, size));
    }
    // Node 1 covers 9000 to 11000. Its first 1000 bytes are stored as they are, but the rest is
    // LZ4, so no single range of the file holds its content.
    EXPECT_FALSE(reader->GetNodeLocation(directory[1], where, offset, size));
}

TEST(ArchiveStorageReader, WebArchiveFindsItsDirectoryInTheFirstDecodedBytes)
{
    const std::string content = MakeCompressibleData(100000);
    const std::string payload = WebPayload(content);
    TemporaryFolder folder;
    const std::string path = WriteArchive(folder, BuildWebArchive(payload), "web.vuruz3d");
    {
        OpenedReader reader(path);
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        // For this format the directory is part of the compressed data, so reading the header
        // alone cannot provide it and the list is still empty.
        EXPECT_FALSE(reader->IsDirectoryLoaded());
        EXPECT_TRUE(reader->GetDirectory().empty());
        // An ordinary read from the start decodes the directory's bytes on the way, which is
        // enough to load it.
        EXPECT_TRUE(ReadRange(*reader, 0, 4096) == payload.substr(0, 4096));
        ASSERT_TRUE(reader->IsDirectoryLoaded());
        ASSERT_EQ(2u, reader->GetDirectory().size());
        EXPECT_EQ("level0.resS", std::string(reader->GetDirectory()[1].path.c_str()));
        // Node offsets count from the start of the decoded stream, directory included, so they can
        // be passed to Read directly.
        EXPECT_TRUE(ReadRange(*reader, reader->GetDirectory()[0].offset, 100) == content.substr(0, 100));
        EXPECT_TRUE(ReadRange(*reader, 0, payload.size()) == payload);
    }
    {
        // In order, a few bytes at a time: the directory appears once its last byte has been read.
        OpenedReader reader(path);
        ASSERT_EQ(kArchiveHeaderOk, reader.Code());
        uint64_t at = 0;
        // The limit of 200 ends the loop after at most 29 reads if the directory never appears,
        // and the check below then fails instead of the test hanging.
        while (!reader->IsDirectoryLoaded() && at < 200)
        {
            EXPECT_TRUE(ReadRange(*reader, at, 7) == payload.substr(at, 7));
            at += 7;
        }
        EXPECT_TRUE(reader->IsDirectoryLoaded());
        EXPECT_EQ(2u, reader->GetDirectory().size());
    }
}
} // namespace
