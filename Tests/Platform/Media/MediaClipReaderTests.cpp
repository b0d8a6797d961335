/*
 * Packs small clips with the clip writer and reads them back through MediaClipReader, from memory
 * or from a range of a file. One test pins the written header, another reads a frame and audio
 * from a clip at an offset in a file, and the last damages a good clip one way at a time and
 * expects it not to open.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/Media/MediaClipFormat.h"
#include "Platform/Media/MediaClipReader.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tools/DataTool/Video/MediaClipWriter.h"

namespace
{
class MemorySource : public MediaByteSource
{
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    uint64_t GetSize() const override { return m_Bytes.size(); }
    size_t ReadAt(uint64_t offset, void* destination, size_t count) const override
    {
        // Checked first so that the subtraction below can't wrap; a read that crosses the end is
        // cut short.
        if (offset >= m_Bytes.size())
            return 0;
        count = std::min<size_t>(count, m_Bytes.size() - size_t(offset));
        std::memcpy(destination, m_Bytes.data() + offset, count);
        return count;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Track 0 keeps its default channel count of 2, so four samples are two sample frames; track 1 is
// mono with three.
MediaClipSource TwoTrackClip()
{
    MediaClipSource source;
    source.frameCount = 3;
    source.audioTracks.resize(2);
    source.audioTracks[0].samples = {0.25f, -0.25f, 0.5f, -0.5f};
    source.audioTracks[1].channels = 1;
    source.audioTracks[1].samples = {1.0f, 2.0f, 3.0f};
    return source;
}

TEST(MediaClipReaderTest, TheHeaderIsPinnedByteForByte)
{
    const std::vector<uint8_t> clip = WriteMediaClip(TwoTrackClip());
    const uint8_t expected[] = {'V', 'Z', 'C', 'L', 'I', 'P', '0', '1', 80, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,
                                1, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                // first track: 2 channels, 48000 Hz, 2 sample frames
                                2, 0, 0, 0, 0x80, 0xBB, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(clip.size(), sizeof(expected));
    EXPECT_EQ(0, std::memcmp(expected, clip.data(), sizeof(expected)));
    // The header is 48 bytes plus 16 per track; three 4 x 2 frames of 4-byte pixels and the
    // samples follow: 80 + 96 + 16 + 12 = 204.
    EXPECT_EQ(80u + 3 * 32 + 4 * 4 + 3 * 4, clip.size());
}

TEST(MediaClipReaderTest, AClipInsideALargerFileReadsFromItsOffset)
{
    const std::string path = NewTemporaryFolder("clip") + "/bundle.bin";
    ASSERT_TRUE(WriteMediaClipFile(path, TwoTrackClip(), 4096, 100));
    const uint64_t size = WriteMediaClip(TwoTrackClip()).size();
    // The clip starts at 4096, so reading the file from its start finds no valid header.
    EXPECT_EQ(nullptr, MediaClipReader::Open(OpenMediaFileByteSource(path)));
    std::shared_ptr<MediaClipReader> reader = MediaClipReader::Open(OpenMediaFileByteSource(path, 4096, size));
    ASSERT_NE(nullptr, reader);
    std::vector<uint8_t> frame(4 * 2 * 4);
    ASSERT_TRUE(reader->ReadFrame(2, frame.data()));
    EXPECT_EQ(TestFramePixels(4, 2, 2), frame);
    EXPECT_FALSE(reader->ReadFrame(3, frame.data()));
    float pcm[3] = {};
    // Five sample frames are asked for from frame 1, but only two remain.
    EXPECT_EQ(2u, reader->ReadAudio(1, 1, 5, pcm));
    EXPECT_EQ(2.0f, pcm[0]);
    EXPECT_EQ(3.0f, pcm[1]);
}

TEST(MediaClipReaderTest, ClipsThatLieAboutTheirSizesDoNotOpen)
{
    const std::vector<uint8_t> good = WriteMediaClip(TwoTrackClip());
    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t truncateTo;
    };
    // Each row changes one byte or the length. The truncation rows write the 'V' already there,
    // and a truncateTo of 0 keeps the full length.
    const Case cases[] = {
        {"magic", 0, 'X', 0},        {"header size", 8, 96, 0},    {"more frames", 20, 4, 0},
        {"zero timescale", 28, 0, 0}, {"track count", 40, 65, 0},  {"no channels", 48, 0, 0},
        {"truncated pcm", 0, 'V', good.size() - 1},               {"truncated header", 0, 'V', 20},
    };
    ASSERT_NE(nullptr, MediaClipReader::Open(std::make_shared<MemorySource>(good)));
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        if (c.truncateTo != 0)
            bytes.resize(c.truncateTo);
        EXPECT_EQ(nullptr, MediaClipReader::Open(std::make_shared<MemorySource>(bytes))) << c.what;
    }
}
} // namespace
