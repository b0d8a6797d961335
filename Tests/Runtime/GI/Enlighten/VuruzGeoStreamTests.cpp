/*
 * Checks a stream that reads and writes a file through a small window. The fixture writes a
 * patterned file of three windows and 100 bytes, and the tests compare what the stream returns
 * with the bytes in memory. Small transfers go through the window and large ones pass it by, so
 * both kinds are mixed to show that order and position survive. A failed read leaves the stream in
 * a failed state.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <vector>
#include "Runtime/GI/Enlighten/VuruzGeoStream.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
class VuruzGeoStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem(kMemFile);
        m_Path = NewTemporaryFolder("geostream") + "/data.bin";
        // The i / 251 term keeps the pages apart. The window is 4096 bytes, and 4096 x 7 is a
        // multiple of 256, so i * 7 alone would repeat the same page and hide a read from the
        // wrong one.
        for (size_t i = 0; i < 3 * VuruzGeoStream::kWindowSize + 100; ++i)
            m_Bytes.push_back(uint8_t(i * 7 + i / 251));
        std::ofstream(m_Path, std::ios::binary).write(reinterpret_cast<const char*>(m_Bytes.data()), m_Bytes.size());
    }
    void TearDown() override { DestroyFileSystem(); }

    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};

TEST_F(VuruzGeoStreamTest, ReadsInTheWindowAcrossItAndPastItGiveTheFileBytes)
{
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(m_Path.c_str(), kFileAccessRead));
    VuruzGeoStream stream(accessor);
    struct Row
    {
        int64_t position;
        size_t size;
    };
    // Small reads inside a page, one across a page boundary, one of several pages, one at the end.
    const Row rows[] = {{0, 4}, {4, 12}, {4090, 12}, {100, 2 * VuruzGeoStream::kWindowSize}, {4096, 3}, {12380, 8}};
    for (const Row& row : rows)
    {
        std::vector<uint8_t> out(row.size);
        ASSERT_TRUE(stream.Seek(row.position));
        // The whole row is asked for as one item, so a full read returns 1 and not the number of
        // bytes.
        ASSERT_EQ(1u, stream.Read(out.data(), row.size, 1)) << row.position;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), m_Bytes.begin() + row.position)) << row.position;
        EXPECT_EQ(row.position + int64_t(row.size), stream.Tell());
    }
    EXPECT_TRUE(stream.IsOk());
    // The last row ends at 12380 + 8 = 12388, which is the size of the file.
    EXPECT_EQ(0, stream.BytesLeft());
    stream.Seek(12000);
    EXPECT_EQ(388, stream.BytesLeft());
}

TEST_F(VuruzGeoStreamTest, AReadPastTheEndFailsAndSticks)
{
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(m_Path.c_str(), kFileAccessRead));
    VuruzGeoStream stream(accessor);
    std::vector<uint8_t> out(64);
    stream.Seek(int64_t(m_Bytes.size()) - 4);
    // Four bytes are left, but an item cut short doesn't count, so the result is 0.
    EXPECT_EQ(0u, stream.Read(out.data(), 8, 1));
    EXPECT_FALSE(stream.IsOk());
    // A size times count that wraps is refused, not read.
    VuruzGeoStream other(accessor);
    // 2^62 x 8 is 2^65, which wraps to 0 in 64 bits and would otherwise pass for an empty read.
    EXPECT_EQ(0u, other.Read(out.data(), size_t(1) << 62, 8));
    EXPECT_FALSE(other.IsOk());
}

TEST_F(VuruzGeoStreamTest, WritesGoOutThroughTheWindowAndDirectly)
{
    const std::string path = NewTemporaryFolder("geowrite") + "/out.bin";
    std::vector<uint8_t> large(VuruzGeoStream::kWindowSize * 2 + 5, 0x5A);
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(path.c_str(), kFileAccessWriteTruncate));
        VuruzGeoStream stream(accessor);
        const uint32_t head = 0x01020304;
        EXPECT_EQ(1u, stream.Write(&head, 4, 1));
        // At 8197 bytes the block is larger than the window. The four bytes written before it
        // still have to reach the file first.
        EXPECT_EQ(1u, stream.Write(large.data(), large.size(), 1));
        EXPECT_EQ(3u, stream.Write("xyz", 1, 3));
        // The last three bytes may still sit in the window, and Flush sends them out before the
        // accessor goes.
        EXPECT_TRUE(stream.Flush());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(4 + large.size() + 3, written.size());
    // The low byte of the integer comes first in the file.
    EXPECT_EQ(0x04, written[0]);
    EXPECT_EQ(0x5A, written[4 + large.size() - 1]);
    EXPECT_EQ('z', written.back());
}
} // namespace
