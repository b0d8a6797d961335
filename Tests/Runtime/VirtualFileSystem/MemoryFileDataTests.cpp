/*
 * Checks the two in-memory byte stores, one split into blocks of a fixed size and one kept in a
 * single block, by writing, resizing, locking and cloning them and comparing what reads back. The
 * first test goes through a MemoryFile on top of the store; the later ones call the store
 * directly. DataRef gives back the creator's reference when a test ends, and ReadAll turns a
 * store's content into a string for comparison.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/VirtualFileSystem/SingleBlockMemoryFileData.h"

namespace
{
// Holds the creator's reference for the length of a test.
template <typename T>
class DataRef
{
public:
    // Takes over the reference the caller already holds and adds none, so it fits a pointer fresh
    // from VZ_NEW or Clone().
    explicit DataRef(T* data) : m_Data(data) {}
    ~DataRef()
    {
        // The null check lets a test wrap the result of Clone() first and assert on it afterwards.
        if (m_Data != nullptr)
            m_Data->Release();
    }
    // A copy would release the same single reference a second time.
    DataRef(const DataRef&) = delete;
    DataRef& operator=(const DataRef&) = delete;
    T* operator->() const { return m_Data; }
    T* get() const { return m_Data; }

private:
    T* m_Data;
};

MultiBlocksMemoryFileData* NewMultiBlocks(uint64_t blockSize = MultiBlocksMemoryFileData::kDefaultBlockSize)
{
    return VZ_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, blockSize);
}

std::string ReadAll(MemoryFileData& data)
{
    // The '?' filler shows up in a comparison if bytes are counted as read but not filled in, and
    // the resize to the returned count exposes a short read.
    std::string bytes(static_cast<size_t>(data.GetDataSize()), '?');
    const uint64_t read = data.ReadData(0, bytes.size(), &bytes[0]);
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}
} // namespace

TEST(MultiBlocksMemoryFileData, WriteFarIntoEmptyFileLeavesZerosInFrontAndReadsEndExactly)
{
    DataRef<MultiBlocksMemoryFileData> data(NewMultiBlocks());
    MemoryFile file(kMemFile, data.get(), kFileAccessReadWrite);
    uint64_t written = 0;
    ASSERT_TRUE(file.WriteAt(20000, 10, "0123456789", written));
    EXPECT_EQ(10u, written);
    EXPECT_EQ(20010u, file.Size());

    std::vector<char> bytes(20010, 'x');
    uint64_t read = 0;
    ASSERT_TRUE(file.ReadAt(0, bytes.size(), bytes.data(), read));
    ASSERT_EQ(20010u, read);
    EXPECT_EQ(std::string(20000, '\0'), std::string(bytes.data(), 20000));
    EXPECT_EQ("0123456789", std::string(bytes.data() + 20000, 10));

    // Offset 20010 equals the size, so the read succeeds with no bytes; 20011 lies past the end
    // and fails.
    char probe = 0;
    EXPECT_TRUE(file.ReadAt(20010, 1, &probe, read));
    EXPECT_EQ(0u, read);
    EXPECT_FALSE(file.ReadAt(20011, 1, &probe, read));
    EXPECT_EQ(0u, read);
    // Only the block written holds memory; the ones in front cost nothing.
    EXPECT_EQ(1u, data->CountAllocatedBlocks());
}

TEST(MultiBlocksMemoryFileData, CloneKeepsItsBytesAfterTheSourceIsRewritten)
{
    // The text is 39 bytes long, so with 16-byte blocks it covers two full blocks and 7 bytes of a
    // third.
    DataRef<MultiBlocksMemoryFileData> data(NewMultiBlocks(16));
    const std::string original = "spans more than two sixteen-byte blocks";
    data->WriteData(0, original.size(), original.data());

    DataRef<MemoryFileData> copy(data->Clone());
    ASSERT_NE(nullptr, copy.get());
    EXPECT_EQ(1, copy->GetRefCount());
    // The source is both overwritten and cut, so a block shared with the copy would show either
    // change.
    data->WriteData(0, 6, "XXXXXX");
    data->SetDataSize(3);

    EXPECT_EQ(original, ReadAll(*copy.get()));
    EXPECT_EQ("XXX", ReadAll(*data.get()));
}

TEST(MultiBlocksMemoryFileData, ShrinkingThenGrowingReadsZerosNotOldBytes)
{
    DataRef<MultiBlocksMemoryFileData> data(NewMultiBlocks(16));
    // The 40 bytes reach into a third block. Cutting to 5 leaves old bytes 5 to 15 in the first
    // block, and the write at 30 makes them part of the content again, where they must read as
    // zeros.
    data->WriteData(0, 40, std::string(40, 'a').data());
    data->SetDataSize(5);
    data->WriteData(30, 2, "zz");

    const std::string expected = std::string(5, 'a') + std::string(25, '\0') + "zz";
    EXPECT_EQ(expected, ReadAll(*data.get()));
}

TEST(MultiBlocksMemoryFileData, LockDataGivesTheWholeContentContiguously)
{
    struct Case
    {
        const char* name;
        uint64_t writeSize;
        uint64_t setSize;
    };
    const Case cases[] = {
        {"inside the first block", 10, 0},
        {"across blocks", 50, 0},
        // A size set without any write has no block to point at.
        {"size without blocks", 0, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DataRef<MultiBlocksMemoryFileData> data(NewMultiBlocks(16));
        std::string content;
        for (uint64_t i = 0; i < c.writeSize; ++i)
            content.push_back(static_cast<char>('a' + i % 26));
        if (!content.empty())
            data->WriteData(0, content.size(), content.data());
        if (c.setSize != 0)
        {
            data->SetDataSize(c.setSize);
            content.assign(static_cast<size_t>(c.setSize), '\0');
        }
        void* block = nullptr;
        // 50 bytes lie in four 16-byte blocks, yet the locked pointer must give them in one run.
        // The same pointer goes back to UnlockData.
        ASSERT_TRUE(data->LockData(block));
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(content, std::string(static_cast<const char*>(block), content.size()));
        data->UnlockData(block);
    }
}

TEST(SingleBlockMemoryFileData, BorrowedMemoryIsUsedInPlaceAndWritesAreCutAtItsCapacity)
{
    // The buffer is declared before the data object, so it outlives it; the final false leaves the
    // ownership here.
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    DataRef<SingleBlockMemoryFileData> data(
        VZ_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, buffer, sizeof(buffer), false));
    EXPECT_EQ(8u, data->GetDataSize());

    // Only two of the five bytes fit between offset 6 and the capacity of 8; at offset 8 nothing
    // fits.
    EXPECT_EQ(2u, data->WriteData(6, 5, "XYZWV"));
    EXPECT_EQ(0u, data->WriteData(8, 1, "Q"));
    EXPECT_EQ("abcdefXY", std::string(buffer, 8));
    EXPECT_EQ(8u, data->GetDataSize());
    EXPECT_FALSE(data->OwnsData());
}

TEST(SingleBlockMemoryFileData, OwnedMemoryGrowsAndUnwrittenGapReadsAsZeros)
{
    void* bytes = VZ_MALLOC(kMemFile, 4);
    std::memcpy(bytes, "abcd", 4);
    // Passing true hands the allocation to the data object, so the test does not free it.
    DataRef<SingleBlockMemoryFileData> data(VZ_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, bytes, 4, true));

    // The size grows from 4 to 13, and bytes 4 to 9 are the gap.
    EXPECT_EQ(3u, data->WriteData(10, 3, "xyz"));
    EXPECT_EQ(std::string("abcd") + std::string(6, '\0') + "xyz", ReadAll(*data.get()));

    DataRef<MemoryFileData> copy(data->Clone());
    data->WriteData(0, 1, "!");
    EXPECT_EQ('a', ReadAll(*copy.get())[0]);
}

TEST(SingleBlockMemoryFileData, ReadsAreCutAtTheSizeAndEmptyPastIt)
{
    // With a null pointer, 64 asks for capacity and does not count as content, so the size starts
    // at 0.
    DataRef<SingleBlockMemoryFileData> data(VZ_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, nullptr, 64, false));
    EXPECT_EQ(0u, data->GetDataSize());
    EXPECT_GE(data->GetCapacity(), 64u);
    data->WriteData(0, 5, "hello");

    char out[16] = {};
    // Three bytes remain from offset 2 of 5, although 16 are asked for.
    EXPECT_EQ(3u, data->ReadData(2, sizeof(out), out));
    EXPECT_EQ("llo", std::string(out, 3));
    EXPECT_EQ(0u, data->ReadData(5, 4, out));
    EXPECT_EQ(0u, data->ReadData(6, 4, out));

    void* block = nullptr;
    EXPECT_TRUE(data->LockData(block));
    EXPECT_EQ("hello", std::string(static_cast<const char*>(block), 5));
    data->UnlockData(block);
}
