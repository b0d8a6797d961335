#include <gtest/gtest.h>
#include <memory>
#include "Runtime/File/CachedReader.h"
#include "Runtime/File/FileCacherRead.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/File/FailedFileRecorder.h"
#include "Tests/Runtime/File/FileTestSupport.h"

namespace
{
// The same stream of bytes, once in equal memory blocks and once as a real file.
class StreamFixture
{
public:
    StreamFixture(uint64_t length, uint64_t cacheSize) : m_Bytes(PatternBytes(length))
    {
        for (uint64_t at = 0; at < length; at += cacheSize)
            m_Blocks.push_back(reinterpret_cast<uint8_t*>(&m_Bytes[static_cast<size_t>(at)]));
        m_Path = m_Folder / "stream.bin";
        WriteTestFile(m_Path, m_Bytes);
        m_Memory.reset(new MemoryCacherReadBlocks(m_Blocks.data(), static_cast<int32_t>(length), cacheSize));
        m_File.reset(new FileCacherRead(kMemTempAlloc, m_Path.c_str(), cacheSize, false));
    }

    CacheReaderBase& Cacher(bool file) { return file ? static_cast<CacheReaderBase&>(*m_File) : *m_Memory; }
    const std::string& Bytes() const { return m_Bytes; }

private:
    TemporaryFolder m_Folder;
    std::string m_Path;
    std::string m_Bytes;
    std::vector<uint8_t*> m_Blocks;
    std::unique_ptr<MemoryCacherReadBlocks> m_Memory;
    std::unique_ptr<FileCacherRead> m_File;
};

class CachedReaderOverBothCachers : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Cachers, CachedReaderOverBothCachers, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "File" : "Memory"; });

TEST_P(CachedReaderOverBothCachers, ReadsBeyondTheRangeEndPostOneMessageAndYieldZerosFromThenOn)
{
    struct Case
    {
        const char* name;
        std::vector<uint64_t> reads;
    };
    const Case cases[] = {
        {"one read one byte too long", {101}},
        {"the whole range, then one byte more", {100, 1}},
    };
    StreamFixture stream(1000, 7168);
    CacheReaderBase& cacher = stream.Cacher(GetParam());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        FailedFileRecorder failed;
        CachedReader reader;
        reader.Reset();
        reader.Init(&cacher, 100, 100);
        uint64_t at = 100;
        for (size_t i = 0; i < c.reads.size(); ++i)
        {
            std::string got(static_cast<size_t>(c.reads[i]), '\x55');
            reader.Read(&got[0], c.reads[i]);
            const bool last = i + 1 == c.reads.size();
            EXPECT_EQ(last ? std::string(got.size(), '\0') : stream.Bytes().substr(at, got.size()), got);
            at += c.reads[i];
        }
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(CorruptedMessage(cacher.GetPathName().c_str()), log.entries[0].message);
        EXPECT_EQ(kLogModeError, log.entries[0].mode);

        // Later reads, even of bytes inside the range, give zeros and report nothing more.
        uint32_t value = 0xFFFFFFFFu;
        reader.Read(value);
        EXPECT_EQ(0u, value);
        value = 0xFFFFFFFFu;
        reader.ReadAt(value, 120);
        EXPECT_EQ(0u, value);
        std::string range(20, '\x55');
        reader.ReadRange(&range[0], range.size());
        EXPECT_EQ(std::string(20, '\0'), range);
        reader.End();
        EXPECT_EQ(1u, log.entries.size());
        // The player hears of the file once, so that a bounded run ends with status 1.
        EXPECT_EQ(std::vector<std::string>{cacher.GetPathName().c_str()}, failed.Reported());
    }
}

TEST_P(CachedReaderOverBothCachers, ReadsAcrossABlockBorderJoinTheTwoBlocks)
{
    const uint64_t cacheSize = GetParam() ? 7168 : 256;
    StreamFixture stream(4 * cacheSize, cacheSize);
    CacheReaderBase& cacher = stream.Cacher(GetParam());
    const uint64_t border = 2 * cacheSize;
    struct Case
    {
        const char* name;
        uint64_t start;
        bool absolute;
    };
    const Case cases[] = {
        {"sequential read 2 bytes before the border", border - 2, false},
        {"absolute read 2 bytes before the border", border - 2, true},
        {"sequential read 1 byte before the border", border - 1, false},
        {"absolute read from the block before", border - 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        CachedReader reader;
        reader.Reset();
        reader.Init(&cacher, 0, 4 * cacheSize);
        uint32_t value = 0;
        if (c.absolute)
            reader.ReadAt(value, c.start);
        else
        {
            reader.Skip(c.start);
            reader.Read(value);
        }
        EXPECT_EQ(0, std::memcmp(&value, stream.Bytes().data() + c.start, 4));
        EXPECT_EQ(c.start + 4, reader.GetPosition());
        EXPECT_EQ(c.start + 4, reader.End());
        EXPECT_TRUE(log.entries.empty());
    }
}

// With a later block locked, an absolute read that starts just before it must not index backwards
// from the locked block (the offset wraps below zero).
TEST_P(CachedReaderOverBothCachers, AbsoluteReadJustBeforeTheLockedBlockReadsTheRightBytes)
{
    const uint64_t cacheSize = GetParam() ? 7168 : 256;
    StreamFixture stream(4 * cacheSize, cacheSize);
    const uint64_t border = 2 * cacheSize;
    for (uint64_t before = 1; before < 4; ++before)
    {
        SCOPED_TRACE(before);
        LogRecorder log;
        CachedReader reader;
        reader.Reset();
        reader.Init(&stream.Cacher(GetParam()), 0, 4 * cacheSize);
        uint32_t value = 0;
        reader.ReadAt(value, border + 8);
        reader.ReadAt(value, border - before);
        EXPECT_EQ(0, std::memcmp(&value, stream.Bytes().data() + border - before, 4));
        EXPECT_EQ(border - before + 4, reader.End());
        EXPECT_TRUE(log.entries.empty());
    }
}

TEST(CachedReader, ReadRangeCopiesTheHeadSendsWholeBlocksToOneDirectReadAndTheTailThroughTheCache)
{
    const uint64_t cacheSize = 7168;
    StreamFixture stream(6 * cacheSize, cacheSize);
    RecordingCacher recorder(stream.Cacher(true));
    CachedReader reader;
    reader.Reset();
    reader.Init(&recorder, 0, 6 * cacheSize);
    const uint64_t start = cacheSize + 100;
    const uint64_t size = 3 * cacheSize + 10;
    reader.Skip(start);
    std::string got(static_cast<size_t>(size), '\0');
    reader.ReadRange(&got[0], size);
    EXPECT_EQ(stream.Bytes().substr(start, size), got);
    // The head ends at the border of block 2; blocks 2 and 3 are whole; the rest is read cached.
    const std::vector<RecordingCacher::DirectReadCall> expected = {{2 * cacheSize, 2 * cacheSize}};
    EXPECT_EQ(expected, recorder.directReads);
    // The cursor continues right behind the range.
    uint8_t next = 0;
    reader.Read(next);
    EXPECT_EQ(PatternByte(start + size), next);
    EXPECT_EQ(start + size + 1, reader.End());
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST(CachedReader, ReadRangeThatEndsAtTheStreamEndReadsTheShortLastBlockThroughTheCache)
{
    StreamFixture stream(10000, 7168);
    RecordingCacher recorder(stream.Cacher(true));
    CachedReader reader;
    reader.Reset();
    reader.Init(&recorder, 0, 10000);
    std::string got(10000, '\0');
    reader.ReadRange(&got[0], got.size());
    EXPECT_EQ(stream.Bytes(), got);
    const std::vector<RecordingCacher::DirectReadCall> expected = {{0, 7168}};
    EXPECT_EQ(expected, recorder.directReads);
    EXPECT_EQ(10000u, reader.End());
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST(CachedReader, Align4RoundsTheOffsetUpAndLeavesAlignedPositionsAlone)
{
    StreamFixture stream(1024, 256);
    const uint64_t cases[][2] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {254, 256}, {256, 256}, {257, 260}};
    for (const auto& c : cases)
    {
        CachedReader reader;
        reader.Reset();
        reader.Init(&stream.Cacher(false), 0, 1024);
        reader.Skip(c[0]);
        reader.Align4();
        EXPECT_EQ(c[1], reader.GetPosition()) << "from " << c[0];
        reader.End();
    }
}

TEST(CachedReader, ReadsBeforeTheRangeStartOrPastTheStreamReportEachBrokenRule)
{
    StreamFixture stream(1000, 256);
    struct Case
    {
        const char* name;
        uint64_t rangeStart, rangeSize, readAt;
        size_t messages;
    };
    const Case cases[] = {
        {"before the range start, in the block before", 300, 100, 250, 1},
        {"past the range end inside the stream", 300, 100, 398, 1},
        {"past the stream and the range end", 900, 100, 998, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        CachedReader reader;
        reader.Reset();
        reader.Init(&stream.Cacher(false), c.rangeStart, c.rangeSize);
        uint32_t value = 0xFFFFFFFFu;
        reader.ReadAt(value, c.readAt);
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(reader.IsOutOfBounds());
        EXPECT_EQ(c.messages, log.entries.size());
        reader.End();
        // Reset clears the state: the same reader reads again.
        reader.Reset();
        reader.Init(&stream.Cacher(false), 0, 1000);
        reader.ReadAt(value, 4);
        EXPECT_EQ(0, std::memcmp(&value, stream.Bytes().data() + 4, 4));
        reader.End();
        EXPECT_EQ(c.messages, log.entries.size());
    }
}

TEST(CachedReader, KeepsTheResourceImagesItIsGiven)
{
    ResourceImage* images[3] = {reinterpret_cast<ResourceImage*>(0x10), nullptr, reinterpret_cast<ResourceImage*>(0x30)};
    CachedReader reader;
    reader.Reset();
    reader.SetResourceImages(images);
    EXPECT_EQ(images[0], reader.GetResourceImage(0));
    EXPECT_EQ(images[2], reader.GetResourceImage(2));
    reader.Reset();
    EXPECT_EQ(nullptr, reader.GetResourceImage(0));
}
} // namespace
