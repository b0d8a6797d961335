/*
 * Checks MemoryFile through its own calls and through a FileAccessor opened on a memory buffer
 * entry. The first tests hand the file a reference-counted data object, or null, and look at
 * access modes, seeking and the shared position. The last two wrap plain memory, once borrowed and
 * once owned by the entry. A data object made here starts with the test's own reference, which the
 * test must release besides the one the file takes.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"

TEST(MemoryFile, ModesDecideWhatMayBeReadAndWritten)
{
    // One access mode with the answers expected from it; writing and changing the length share
    // canWrite.
    struct Case
    {
        int32_t mode;
        bool canRead;
        bool canWrite;
    };
    const Case cases[] = {
        {kFileAccessRead, true, false},
        {kFileAccessWriteTruncate, false, true},
        {kFileAccessReadWrite, true, true},
        {kFileAccessAppend, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        MultiBlocksMemoryFileData* data = VZ_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
        // Filled through the data object, not the file, so that modes without write access have
        // bytes to read too.
        data->WriteData(0, 3, "abc");
        MemoryFile file(kMemFile, data, c.mode);
        data->Release();

        char out[3];
        uint64_t count = 0;
        // The reads and writes stay inside or directly at the end of the three bytes, so the mode
        // alone decides the answer.
        EXPECT_EQ(c.canRead, file.ReadAt(0, 3, out, count));
        EXPECT_EQ(c.canWrite, file.WriteAt(3, 1, "d", count));
        EXPECT_EQ(c.canWrite, file.SetLength(2));
    }
}

TEST(MemoryFile, SeekTargetsAndLimits)
{
    // Offsets from the end count backwards: 3 from the end of 10 bytes is 7, and -1 would be 11,
    // past the end. A refused seek leaves the position at 4. The two INT64 rows would overflow if
    // negated or added without a check.
    struct Case
    {
        int64_t offset;
        int32_t origin;
        bool succeeds;
        uint64_t position;
    };
    // The file holds 10 bytes and the position starts at 4.
    const Case cases[] = {
        {0, kFileSeekEnd, true, 10},  {3, kFileSeekEnd, true, 7},      {-1, kFileSeekEnd, false, 4},
        {11, kFileSeekEnd, false, 4}, {10, kFileSeekBegin, true, 10},  {11, kFileSeekBegin, false, 4},
        {-1, kFileSeekBegin, false, 4}, {2, kFileSeekCurrent, true, 6}, {-4, kFileSeekCurrent, true, 0},
        {-5, kFileSeekCurrent, false, 4}, {7, kFileSeekCurrent, false, 4}, {0, 0, false, 4},
        {0, 4, false, 4}, {INT64_MIN, kFileSeekEnd, false, 4}, {INT64_MAX, kFileSeekCurrent, false, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        // Null data is accepted: the file still takes the ten bytes written next.
        MemoryFile file(kMemFile, nullptr, kFileAccessReadWrite);
        uint64_t written = 0;
        file.Write(10, "0123456789", written);
        ASSERT_TRUE(file.Seek(4, kFileSeekBegin));
        EXPECT_EQ(c.succeeds, file.Seek(c.offset, c.origin));
        EXPECT_EQ(c.position, file.Position());
    }
}

TEST(MemoryFile, SequentialReadAndWriteMoveThePositionAndCloseReleasesTheData)
{
    // With blocks of 4 bytes the nine letters span three blocks, and the read of 4 from position 2
    // crosses from the first into the second.
    MultiBlocksMemoryFileData* data = VZ_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 4);
    MemoryFile file(kMemFile, data, kFileAccessReadWrite);
    EXPECT_EQ(2, data->GetRefCount());
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(9, "abcdefghi", count));
    EXPECT_EQ(9u, file.Position());
    ASSERT_TRUE(file.Seek(2, kFileSeekBegin));
    char out[4] = {};
    ASSERT_TRUE(file.Read(4, out, count));
    EXPECT_EQ("cdef", std::string(out, 4));
    EXPECT_EQ(6u, file.Position());

    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // Close dropped the file's reference, so the one left is the test's and the Release below ends
    // the data.
    EXPECT_EQ(1, data->GetRefCount());
    EXPECT_FALSE(file.Read(1, out, count));
    EXPECT_EQ(0u, file.Size());
    data->Release();
}

TEST(MemoryFile, MemoryBufferEntryReadsCallerBytesWithoutAPath)
{
    char bytes[] = {'v', 'u', 'r', 'u', 'z'};
    FileEntry entry = OpenMemoryBufferAsEntry(kMemFile, kFileAccessReadWrite, bytes, sizeof(bytes), false);
    EXPECT_EQ(nullptr, entry.GetHandler());
    ASSERT_NE(nullptr, entry.GetIO());

    FileAccessor accessor;
    ASSERT_TRUE(accessor.OpenEntry(entry, kFileAccessReadWrite));
    EXPECT_EQ(5u, accessor.GetSize());
    char out[8] = {};
    uint64_t count = 0;
    // Asks for 8 bytes at position 1 of 5; the call succeeds and count tells that 4 came.
    ASSERT_TRUE(accessor.ReadAt(1, sizeof(out), out, count));
    EXPECT_EQ("uruz", std::string(out, static_cast<size_t>(count)));
    // Borrowed memory is never reallocated: the write stops at its end.
    ASSERT_TRUE(accessor.WriteAt(3, 4, "ZZZZ", count));
    // From position 3 two bytes are left of the five, so two of the four Z's are stored.
    EXPECT_EQ(2u, count);
    EXPECT_EQ("vurZZ", std::string(bytes, 5));
    EXPECT_TRUE(accessor.Close());
}

TEST(MemoryFile, MemoryBufferEntryTakesOwnershipWhenAsked)
{
    // Allocated with the label the entry gets, since the entry takes over the bytes and the test
    // must not free them.
    void* bytes = VZ_MALLOC(kMemFile, 3);
    std::memcpy(bytes, "abc", 3);
    FileEntry entry = OpenMemoryBufferAsEntry(kMemFile, kFileAccessRead, bytes, 3, true);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.OpenEntry(entry, kFileAccessRead));
    char out[3];
    uint64_t count = 0;
    ASSERT_TRUE(accessor.Read(3, out, count));
    EXPECT_EQ("abc", std::string(out, 3));
    // Closing frees the bytes with the file; a leak or double free shows under the sanitizers.
    EXPECT_TRUE(accessor.Close());
}
