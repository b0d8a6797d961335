#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/CachedReader.h"
#include "Runtime/File/CachedWriter.h"
#include "Runtime/File/FileCacherRead.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/File/FileTestSupport.h"

namespace
{
TEST(CachedWriter, AWriteThatEndsOnABlockBorderMovesOnToTheNextBlock)
{
    struct Case
    {
        uint64_t written;
        size_t keptBlocks;
    };
    // CompleteWriting keeps (size / 256) + 1 blocks.
    const Case cases[] = {{0, 1}, {4, 1}, {252, 1}, {256, 2}, {260, 2}, {512, 3}, {600, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        BlockMemoryCacheWriter cacher(kMemTempAlloc);
        CachedWriter writer;
        writer.InitWrite(&cacher);
        for (uint64_t i = 0; i < c.written; i += 4)
        {
            const uint32_t value = static_cast<uint32_t>(i);
            writer.Write(value);
        }
        EXPECT_EQ(c.written, writer.GetPosition());
        EXPECT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(c.written, cacher.GetFileLength());
        EXPECT_EQ(c.keptBlocks, cacher.GetCacheBlockCount());
    }
}

TEST(CachedWriter, WhatIsWrittenReadsBackThroughTheSameBlockTable)
{
    const std::string big = PatternBytes(1000, 7);
    BlockMemoryCacheWriter cacher(kMemTempAlloc);
    CachedWriter writer;
    writer.InitWrite(&cacher);
    writer.Write(uint8_t(0xA1));
    writer.Align4();
    writer.Write(uint16_t(0xB2C3));
    writer.Align4();
    // Starts 8 bytes before the first border, so the value straddles it.
    writer.SwitchBlock(248);
    writer.Write(uint64_t(0x1122334455667788ull));
    writer.Write(uint32_t(0xDEADBEEFu));
    writer.WriteRange(big.data(), big.size());
    writer.Align4();
    const uint64_t length = writer.GetPosition();
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(248u + 8 + 4 + 1000, length);

    MemoryCacherReadBlocks blocks(cacher.GetCacheBlocks(), static_cast<int32_t>(length), 256);
    CachedReader reader;
    reader.Reset();
    reader.Init(&blocks, 0, length);
    uint8_t a = 0;
    uint8_t pad[3] = {1, 1, 1};
    uint16_t b = 0;
    reader.Read(a);
    reader.Read(pad, 3);
    reader.Read(b);
    EXPECT_EQ(0xA1, a);
    EXPECT_EQ(0, pad[0] | pad[1] | pad[2]);
    EXPECT_EQ(0xB2C3, b);
    uint64_t c = 0;
    uint32_t d = 0;
    reader.ReadAt(c, 248);
    reader.Read(d);
    EXPECT_EQ(0x1122334455667788ull, c);
    EXPECT_EQ(0xDEADBEEFu, d);
    std::string back(big.size(), '\0');
    reader.ReadRange(&back[0], back.size());
    EXPECT_EQ(big, back);
    EXPECT_EQ(length, reader.End());
    EXPECT_FALSE(reader.IsOutOfBounds());
}

// The slow paths take the rest of the current block and the whole next one: the next block is the
// one written and read, not the block after the value's end.
TEST(CachedWriter, AValueLongerThanABlockThatEndsOnABlockEndFillsTheNextBlockBothWays)
{
    struct Case
    {
        uint64_t start;
        uint64_t size;
    };
    const Case cases[] = {{212, 300}, {0, 512}};
    const uint32_t marker = 0xC0DEFACEu;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes from " << c.start);
        const std::string filler(static_cast<size_t>(c.start), '\x11');
        const std::string value = PatternBytes(c.size, 3);
        std::string expected = filler + value;
        expected.append(reinterpret_cast<const char*>(&marker), 4);

        BlockMemoryCacheWriter cacher(kMemTempAlloc);
        CachedWriter writer;
        writer.InitWrite(&cacher);
        writer.WriteRange(filler.data(), filler.size());
        writer.Write(value.data(), value.size());
        writer.Write(marker);
        EXPECT_EQ(expected.size(), writer.GetPosition());
        ASSERT_TRUE(writer.CompleteWriting());
        std::string written;
        for (uint64_t at = 0; at < expected.size(); at += 256)
            written.append(reinterpret_cast<const char*>(cacher.GetCacheBlocks()[at / 256]),
                           static_cast<size_t>(std::min<uint64_t>(256, expected.size() - at)));
        EXPECT_EQ(expected, written);

        std::vector<uint8_t*> table;
        for (uint64_t at = 0; at < expected.size(); at += 256)
            table.push_back(reinterpret_cast<uint8_t*>(&expected[static_cast<size_t>(at)]));
        MemoryCacherReadBlocks blocks(table.data(), static_cast<int32_t>(expected.size()), 256);
        LogRecorder log;
        CachedReader reader;
        reader.Reset();
        reader.Init(&blocks, 0, expected.size());
        reader.Skip(c.start);
        std::string back(value.size(), '\0');
        reader.Read(&back[0], back.size());
        uint32_t after = 0;
        reader.Read(after);
        EXPECT_EQ(value, back);
        EXPECT_EQ(marker, after);
        EXPECT_EQ(expected.size(), reader.End());
        EXPECT_TRUE(log.entries.empty());
    }
}

TEST(CachedWriter, Align4WritesOneToThreeZeroBytes)
{
    for (uint64_t start = 0; start < 8; ++start)
    {
        BlockMemoryCacheWriter cacher(kMemTempAlloc);
        CachedWriter writer;
        writer.InitWrite(&cacher);
        for (uint64_t i = 0; i < start; ++i)
            writer.Write(uint8_t(0xFF));
        for (uint64_t i = start; i < 8; ++i)
            writer.Write(uint8_t(0xEE));
        writer.SwitchBlock(start);
        writer.Align4();
        const uint64_t aligned = (start + 3) & ~uint64_t(3);
        EXPECT_EQ(aligned, writer.GetPosition()) << "from " << start;
        const uint8_t* block = cacher.GetCacheBlocks()[0];
        for (uint64_t i = start; i < aligned; ++i)
            EXPECT_EQ(0, block[i]) << "from " << start << " byte " << i;
        for (uint64_t i = aligned; i < 8; ++i)
            EXPECT_EQ(0xEE, block[i]) << "from " << start << " byte " << i;
        writer.CompleteWriting();
    }
}

TEST(MemoryCacherReadBlocks, TheLastBlockHoldsOnlyWhatTheStreamHas)
{
    std::string bytes = PatternBytes(768);
    uint8_t* table[3] = {reinterpret_cast<uint8_t*>(&bytes[0]), reinterpret_cast<uint8_t*>(&bytes[256]),
                         reinterpret_cast<uint8_t*>(&bytes[512])};
    MemoryCacherReadBlocks cacher(table, 600, 256);
    const int64_t lengths[] = {256, 256, 88, 0, 0};
    for (int32_t block = 0; block < 5; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        EXPECT_TRUE(cacher.LockCacheBlock(block, &begin, &end));
        EXPECT_EQ(lengths[block], end - begin) << "block " << block;
        cacher.UnlockCacheBlock(block);
    }
    EXPECT_EQ(table[0], cacher.GetAddressOfMemory());
    EXPECT_STREQ("none", cacher.GetPathName().c_str());

    std::string direct(590, '\0');
    EXPECT_TRUE(cacher.DirectRead(&direct[0], 10, direct.size()));
    EXPECT_EQ(bytes.substr(10, 590), direct);
    EXPECT_TRUE(cacher.DirectRead(nullptr, 10, 0));
}

TEST(CacheBases, GetAddressOfMemoryOnStreamsNotInMemoryReportsAndAnswersNull)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "a.bin", "abc");
    FileCacherRead file(kMemTempAlloc, (folder / "a.bin").c_str(), 256, false);
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    LogRecorder log;
    EXPECT_EQ(nullptr, file.GetAddressOfMemory());
    EXPECT_EQ(nullptr, memory.GetAddressOfMemory());
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("GetAddressOfMemory called on CacheReaderBase which does not support it", log.entries[0].message);
    EXPECT_EQ("GetAddressOfMemory called on CacheWriterBase which does not support it", log.entries[1].message);
    EXPECT_STREQ("MemoryStream", memory.GetPathName().c_str());
}
} // namespace
