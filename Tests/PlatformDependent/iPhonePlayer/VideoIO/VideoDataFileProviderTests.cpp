/*
 * Checks that VideoDataFileProvider keeps reads inside a range of a file. The files hold
 * PatternByte, which depends on the position in the file, so the byte at position p of the range
 * must be the pattern at offset + p. Init fixes the range; Seek, Read and ReadAt then count from
 * its start and share one sequential position.
 */
#include <gtest/gtest.h>
#include <vector>
#include "PlatformDependent/iPhonePlayer/VideoDataFileProvider.h"
#include "Tests/PlatformDependent/iPhonePlayer/VideoIO/VideoIOTestSupport.h"

namespace
{
constexpr uint64_t kFileSize = 1000;

// The size is what Init is asked for, expectedSize what the file can give: offset 100 with size
// 2000 leaves 1000 - 100 = 900. An offset past the end still opens, with an empty range.
struct RangeCase
{
    uint64_t offset;
    uint64_t size;
    uint64_t expectedSize;
};

class VideoDataFileProviderRanges : public ::testing::TestWithParam<RangeCase>
{
};

// Size 0 reaches the end of the file; a range never reaches past it.
TEST_P(VideoDataFileProviderRanges, InitClampsTheRangeToTheFile)
{
    const RangeCase& row = GetParam();
    const std::string path = WritePatternFile("ranges.bin", kFileSize);
    VideoDataFileProvider provider;
    ASSERT_TRUE(provider.Init(path.c_str(), row.offset, row.size));
    EXPECT_EQ(row.expectedSize, provider.GetSize());
    EXPECT_EQ(0u, provider.GetPosition());
    // Ten bytes longer than the file, so each row asks for more than its range holds.
    std::vector<uint8_t> bytes(kFileSize + 10, 0xEE);
    EXPECT_EQ(row.expectedSize, provider.ReadAt(0, bytes.size(), bytes.data()));
    for (uint64_t i = 0; i < row.expectedSize; ++i)
        ASSERT_EQ(PatternByte(row.offset + i), bytes[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, VideoDataFileProviderRanges,
                         ::testing::Values(RangeCase{0, 0, 1000}, RangeCase{100, 0, 900}, RangeCase{100, 50, 50},
                                           RangeCase{100, 2000, 900}, RangeCase{1000, 0, 0}, RangeCase{5000, 0, 0},
                                           RangeCase{5000, 10, 0}));

TEST(VideoDataFileProvider, ReadsStopAtTheEndOfTheRange)
{
    const std::string path = WritePatternFile("reads.bin", kFileSize);
    VideoDataFileProvider provider;
    ASSERT_TRUE(provider.Init(path.c_str(), 200, 300));
    uint8_t byte = 0;
    // The range covers file bytes 200 to 499, so position 299 is its last. One byte of room is
    // enough for the megabyte asked for, because the read is clamped.
    EXPECT_EQ(1u, provider.ReadAt(299, 1u << 20, &byte));
    EXPECT_EQ(PatternByte(499), byte);
    EXPECT_EQ(0u, provider.ReadAt(300, 10, &byte));

    std::vector<uint8_t> bytes(64);
    ASSERT_TRUE(provider.Seek(280));
    EXPECT_EQ(280u, provider.GetPosition());
    // From 280 to the end at 300 leaves 20 of the 64 bytes asked for.
    EXPECT_EQ(20u, provider.Read(bytes.size(), bytes.data()));
    EXPECT_EQ(PatternByte(480), bytes[0]);
    EXPECT_EQ(300u, provider.GetPosition());
    EXPECT_EQ(0u, provider.Read(bytes.size(), bytes.data()));
    // A seek past the end lands on it.
    ASSERT_TRUE(provider.Seek(10000));
    EXPECT_EQ(300u, provider.GetPosition());
    // Reading at a position moves the sequential position after the bytes read.
    EXPECT_EQ(10u, provider.ReadAt(5, 10, bytes.data()));
    EXPECT_EQ(15u, provider.GetPosition());
    EXPECT_EQ(4u, provider.Read(4, bytes.data()));
    // ReadAt left the position at 5 + 10 = 15, so this read began at file byte 200 + 15.
    EXPECT_EQ(PatternByte(215), bytes[0]);
}

TEST(VideoDataFileProvider, AMissingFileFailsAndReadsNothing)
{
    VideoDataFileProvider provider;
    EXPECT_FALSE(provider.Init((TemporaryRoot() + "/missing.bin").c_str(), 0, 0));
    uint8_t byte = 0;
    EXPECT_EQ(0u, provider.GetSize());
    EXPECT_EQ(0u, provider.ReadAt(0, 1, &byte));
    EXPECT_EQ(0u, provider.Read(1, &byte));
    // Without an open file even a seek to 0 fails.
    EXPECT_FALSE(provider.Seek(0));
    EXPECT_EQ(0u, provider.GetPosition());
    // The same provider opens a file that exists afterwards.
    const std::string path = WritePatternFile("later.bin", kFileSize);
    EXPECT_TRUE(provider.Init(path.c_str(), 10, 0));
    EXPECT_EQ(990u, provider.GetSize());
}
} // namespace
