/*
 * Builds a raw clip in memory as header, track entries, frame pixels and audio samples, in that
 * order, and can put it into a file between runs of filler bytes. Frames the source leaves out are
 * made by TestFramePixels.
 */
#include "Tools/DataTool/Video/MediaClipWriter.h"
#include <cstdio>
#include <cstring>
#include "Platform/Media/MediaClipFormat.h"

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    // The low half goes first, which keeps all eight bytes in little-endian order.
    PutU32(out, uint32_t(v));
    PutU32(out, uint32_t(v >> 32));
}
} // namespace

std::vector<uint8_t> TestFramePixels(uint32_t width, uint32_t height, uint32_t frame)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            // Sums wrap at 256: x = 15 in frame 20 gives 260, stored as 4.
            p[0] = uint8_t(x * 16 + frame);
            p[1] = uint8_t(y * 32 + frame * 3);
            p[2] = uint8_t(frame * 7 + 1);
            p[3] = 0xFF;
        }
    return pixels;
}

std::vector<uint8_t> WriteMediaClip(const MediaClipSource& source)
{
    using namespace media;
    std::vector<uint8_t> out(kMediaClipMagic, kMediaClipMagic + 8);
    const uint32_t tracks = uint32_t(source.audioTracks.size());
    // The size grows by one entry per audio track, so the track count is needed before the first
    // field goes out.
    PutU32(out, kMediaClipFixedHeaderSize + kMediaClipTrackEntrySize * tracks);
    PutU32(out, source.width);
    PutU32(out, source.height);
    PutU32(out, source.frameCount);
    PutU32(out, source.frameDurationValue);
    PutU32(out, source.timescale);
    PutU32(out, source.estimatedDataRate);
    PutU32(out, source.flags);
    PutU32(out, tracks);
    PutU32(out, 0);
    for (const MediaClipAudioSource& track : source.audioTracks)
    {
        PutU32(out, track.channels);
        PutU32(out, track.sampleRate);
        // 960 samples in 2 channels are stored as 480; zero channels store 0 instead of dividing
        // by zero.
        PutU64(out, track.channels != 0 ? track.samples.size() / track.channels : 0);
    }
    // Given frames are copied as they are, so their size must agree with the dimensions and frame
    // count in the header.
    if (!source.frames.empty())
        out.insert(out.end(), source.frames.begin(), source.frames.end());
    else
        for (uint32_t f = 0; f < source.frameCount; ++f)
        {
            const std::vector<uint8_t> frame = TestFramePixels(source.width, source.height, f);
            out.insert(out.end(), frame.begin(), frame.end());
        }
    for (const MediaClipAudioSource& track : source.audioTracks)
    {
        const size_t bytes = track.samples.size() * sizeof(float);
        const size_t at = out.size();
        out.resize(at + bytes);
        // With no samples, the index would lie one past the end of the buffer, hence the test.
        if (bytes != 0)
            std::memcpy(&out[at], track.samples.data(), bytes);
    }
    return out;
}

bool WriteMediaClipFile(const std::string& path, const MediaClipSource& source, uint64_t offset, uint64_t trailing)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::vector<uint8_t> clip = WriteMediaClip(source);
    // Filler that is not a clip header, so that a reader starting at the wrong place fails.
    const std::vector<uint8_t> filler(size_t(offset > trailing ? offset : trailing) + 1, 0xA5);
    // The extra filler byte keeps the buffer non-empty when offset and trailing are both 0.
    bool ok = std::fwrite(filler.data(), 1, size_t(offset), file) == offset;
    ok = ok && std::fwrite(clip.data(), 1, clip.size(), file) == clip.size();
    ok = ok && std::fwrite(filler.data(), 1, size_t(trailing), file) == trailing;
    // Closing comes first in the condition so that it happens after a failed write too, and a
    // failure while closing counts as well.
    return std::fclose(file) == 0 && ok;
}
