#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include "Runtime/File/CachedReader.h"
#include "Runtime/File/FileCacherRead.h"
#include "Runtime/File/ResourceImage.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/File/FileTestSupport.h"

namespace
{
const uint64_t kBlock = 7168;

std::string LockedBytes(FileCacherRead& cacher, int32_t block, bool* valid = nullptr)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    const bool ok = cacher.LockCacheBlock(block, &begin, &end);
    if (valid != nullptr)
        *valid = ok;
    std::string bytes = BlockBytes(begin, end);
    cacher.UnlockCacheBlock(block);
    return bytes;
}

TEST(FileCacherRead, BlocksAreCutAtTheFileEndAndNothingBeyondItIsServed)
{
    TemporaryFolder folder;
    const std::string path = folder / "data.bin";
    const std::string bytes = PatternBytes(10000);
    WriteTestFile(path, bytes);
    FileCacherRead cacher(kMemTempAlloc, path.c_str(), kBlock, false);
    EXPECT_EQ(10000u, cacher.GetFileLength());
    EXPECT_EQ(kBlock, cacher.GetCacheSize());
    EXPECT_STREQ(path.c_str(), cacher.GetPathName().c_str());
    EXPECT_EQ(bytes.substr(0, kBlock), LockedBytes(cacher, 0));
    EXPECT_EQ(bytes.substr(kBlock), LockedBytes(cacher, 1));
    EXPECT_EQ(2832u, LockedBytes(cacher, 1).size());
    // Block 2 starts beyond the end: nothing is read, and the old bytes of the slot stay hidden.
    bool valid = false;
    EXPECT_EQ("", LockedBytes(cacher, 2, &valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(1, cacher.GetSlotBlock(1));
}

TEST(FileCacherRead, WithoutReadAheadEveryBlockGoesToTheSecondSlotAndIsReadAgainOnEverySwitch)
{
    TemporaryFolder folder;
    const std::string path = folder / "data.bin";
    std::string bytes = PatternBytes(8 * kBlock);
    WriteTestFile(path, bytes);
    FileCacherRead cacher(kMemTempAlloc, path.c_str(), kBlock, false);
    const int32_t blocks[] = {0, 7, 0, 7};
    for (size_t i = 0; i < 4; ++i)
    {
        // Changing the file between locks shows whether the slot was read again.
        const int32_t block = blocks[i];
        bytes[static_cast<size_t>(block * kBlock)] = static_cast<char>('a' + i);
        WriteTestFile(path, bytes);
        EXPECT_EQ(bytes.substr(block * kBlock, kBlock), LockedBytes(cacher, block)) << "step " << i;
        EXPECT_EQ(-1, cacher.GetSlotBlock(0));
        EXPECT_EQ(block, cacher.GetSlotBlock(1));
    }
}

class GatedFileFixture : public ::testing::Test
{
protected:
    GatedFileFixture() : m_Mount(m_Handler)
    {
        m_Bytes = PatternBytes(8 * kBlock);
        m_Handler.files[m_Path] = m_Bytes;
    }
    // The read manager keeps files open between reads; the handler they came from goes away here.
    ~GatedFileFixture() override
    {
        if (AsyncReadManager* manager = GetAsyncReadManager())
            manager->CloseCachedFile(m_Path.c_str());
    }

    GatedFileSystemHandler m_Handler;
    ScopedMount m_Mount;
    const std::string m_Path = "gate:/stream.bin";
    std::string m_Bytes;
};

TEST_F(GatedFileFixture, ReadAheadFetchesTheNextBlockIntoTheOtherSlotAndALockWaitsForIt)
{
    m_Handler.holdOtherThreads = true;
    {
        FileCacherRead cacher(kMemTempAlloc, m_Path.c_str(), kBlock, true);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        ASSERT_TRUE(cacher.LockCacheBlock(3, &begin, &end));
        EXPECT_EQ(m_Bytes.substr(3 * kBlock, kBlock), BlockBytes(begin, end));
        // The read of block 4 is under way on the read manager's thread; its slot already names it.
        m_Handler.entered.WaitForSignal();
        EXPECT_EQ(3, cacher.GetSlotBlock(1));
        EXPECT_EQ(4, cacher.GetSlotBlock(0));
        cacher.UnlockCacheBlock(3);

        m_Handler.holdOtherThreads = false;
        m_Handler.release.Signal();
        ASSERT_TRUE(cacher.LockCacheBlock(4, &begin, &end));
        EXPECT_EQ(m_Bytes.substr(4 * kBlock, kBlock), BlockBytes(begin, end));
        // Block 5 goes into the slot that held block 3.
        EXPECT_EQ(5, cacher.GetSlotBlock(1));
        cacher.UnlockCacheBlock(4);
        ASSERT_TRUE(cacher.LockCacheBlock(5, &begin, &end));
        EXPECT_EQ(m_Bytes.substr(5 * kBlock, kBlock), BlockBytes(begin, end));
        cacher.UnlockCacheBlock(5);
    }
    // Every block was read once, in order: 4 and 5 were waited for, not read again. The last
    // read-ahead (6) has ended too, since destruction waits for it.
    const std::vector<uint64_t> expected = {3 * kBlock, 4 * kBlock, 5 * kBlock, 6 * kBlock};
    EXPECT_EQ(expected, m_Handler.Offsets());
}

TEST_F(GatedFileFixture, DestroyingTheCacherWaitsForTheReadAheadInFlight)
{
    m_Handler.holdOtherThreads = true;
    std::unique_ptr<FileCacherRead> cacher(new FileCacherRead(kMemTempAlloc, m_Path.c_str(), kBlock, true));
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    ASSERT_TRUE(cacher->LockCacheBlock(0, &begin, &end));
    cacher->UnlockCacheBlock(0);
    m_Handler.entered.WaitForSignal();

    std::atomic<bool> released{false};
    std::atomic<bool> releasedBeforeDestroyed{false};
    std::thread destroyer([&] {
        cacher.reset();
        releasedBeforeDestroyed = released.load();
    });
    released = true;
    m_Handler.release.Signal();
    destroyer.join();
    EXPECT_TRUE(releasedBeforeDestroyed);
}

// A block read that fails never hands out what the slot held before: zeros, and the reader on top
// reports the file as corrupted.
TEST_F(GatedFileFixture, AFailedBlockReadYieldsZerosAndTheCorruptedFileMessage)
{
    struct Case
    {
        const char* name;
        bool readAhead;
    };
    const Case cases[] = {
        {"synchronous read", false},
        {"read-ahead", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FileCacherRead cacher(kMemTempAlloc, m_Path.c_str(), kBlock, c.readAhead);
        LogRecorder log;
        CachedReader reader;
        reader.Reset();
        reader.Init(&cacher, 0, 8 * kBlock);
        uint32_t value = 0;
        reader.Read(value);
        EXPECT_EQ(0, std::memcmp(&value, m_Bytes.data(), 4));
        // The failing block lands in a slot that held an earlier block, whose bytes would show.
        const int32_t failing = c.readAhead ? 2 : 6;
        m_Handler.failOffset = failing * kBlock;
        if (c.readAhead)
        {
            // Block 1 comes from the read-ahead; locking it fetches block 2 ahead, which fails.
            reader.ReadAt(value, 1 * kBlock + 4);
            EXPECT_EQ(0, std::memcmp(&value, m_Bytes.data() + kBlock + 4, 4));
        }
        reader.ReadAt(value, failing * kBlock);
        EXPECT_EQ(0u, value);
        EXPECT_TRUE(reader.IsOutOfBounds());
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(CorruptedMessage(m_Path), log.entries[0].message);
        std::string later(16, '\x55');
        reader.ReadRange(&later[0], later.size());
        EXPECT_EQ(std::string(16, '\0'), later);
        reader.End();

        // The failed block is not kept: once the file reads again, so does the block.
        m_Handler.failOffset = ~uint64_t(0);
        EXPECT_EQ(m_Bytes.substr(failing * kBlock, kBlock), LockedBytes(cacher, failing));
    }
}

TEST_F(GatedFileFixture, AFailedDirectReadOfWholeBlocksYieldsZerosAndTheCorruptedFileMessage)
{
    FileCacherRead cacher(kMemTempAlloc, m_Path.c_str(), kBlock, false);
    LogRecorder log;
    CachedReader reader;
    reader.Reset();
    reader.Init(&cacher, 0, 8 * kBlock);
    m_Handler.failAll = true;
    std::string got(static_cast<size_t>(3 * kBlock), '\x55');
    reader.ReadRange(&got[0], got.size());
    EXPECT_EQ(std::string(got.size(), '\0'), got);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(CorruptedMessage(m_Path), log.entries[0].message);
    reader.End();
}

TEST_F(GatedFileFixture, ADirectReadPastTheFileEndReportsAndReadsWhatTheFileHolds)
{
    FileCacherRead cacher(kMemTempAlloc, m_Path.c_str(), kBlock, false);
    LogRecorder log;
    std::string got(20, '\x55');
    EXPECT_FALSE(cacher.DirectRead(&got[0], 8 * kBlock - 10, got.size()));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("m_FileSize - position < size", log.entries[0].message);
    EXPECT_EQ(m_Bytes.substr(8 * kBlock - 10) + std::string(10, '\x55'), got);
}

TEST(ResourceImage, HoldsTheWholeFileAndReportsAFileItCannotRead)
{
    TemporaryFolder folder;
    const std::string bytes = PatternBytes(5000);
    WriteTestFile(folder / "a.resS", bytes);
    LogRecorder log;
    ResourceImage image((folder / "a.resS").c_str());
    EXPECT_EQ(bytes, BlockBytes(image.GetData(), image.GetData() + image.GetSize()));
    EXPECT_TRUE(log.entries.empty());

    ResourceImage missing((folder / "missing.resS").c_str());
    EXPECT_EQ(0u, missing.GetSize());
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ("Resource image couldn't be loaded completely", log.entries.back().message);
}
} // namespace
