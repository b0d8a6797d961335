/*
 * Pins down the bytes that the data tool's resource packer and WAV generator produce, comparing
 * them with layouts worked out by hand.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

namespace
{
TEST(AudioResourceFile, EntriesStartAtMultiplesOfSixteenWithZeroPadding)
{
    const std::vector<std::vector<uint8_t>> entries = {std::vector<uint8_t>(45, 0xAA), std::vector<uint8_t>(3, 0xBB),
                                                       std::vector<uint8_t>(16, 0xCC)};
    std::vector<ResourceEntry> layout;
    const std::vector<uint8_t> file = BuildResourceFile(entries, layout);
    ASSERT_EQ(3u, layout.size());
    // An entry starts where the one before it ends, rounded up to 16: 45 becomes 48, and 48 + 3 =
    // 51 becomes 64. The last ends at 80, already a multiple, so nothing follows it.
    const uint64_t offsets[] = {0, 48, 64};
    const uint64_t sizes[] = {45, 3, 16};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(offsets[i], layout[i].offset);
        EXPECT_EQ(sizes[i], layout[i].size);
        EXPECT_EQ(0, std::memcmp(file.data() + layout[i].offset, entries[i].data(), entries[i].size()));
    }
    ASSERT_EQ(80u, file.size());
    for (size_t at = 45; at < 48; ++at)
        EXPECT_EQ(0u, file[at]);
    for (size_t at = 51; at < 64; ++at)
        EXPECT_EQ(0u, file[at]);
}

TEST(AudioResourceFile, GeneratedWavHasTheCanonicalHeader)
{
    const std::vector<uint8_t> wav = MakePcm16Wav({0.5f, -1.0f}, 1, 22050);
    // The RIFF size 40 is the 48 bytes in all less the first 8. The byte rate is 22050 * 2 =
    // 44100, 0xAC44 with the low byte first. A sample of -1 is stored as 0x8001, which is -32767.
    const uint8_t expected[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16,  0,   0,   0,   1,  0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                                2,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0,
                                0x00, 0x40, 0x01, 0x80};
    ASSERT_EQ(sizeof(expected), wav.size());
    EXPECT_EQ(0, std::memcmp(expected, wav.data(), sizeof(expected)));
}
} // namespace
