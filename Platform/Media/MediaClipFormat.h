#pragma once
// The raw clip format the Linux media stand-in plays: a short header, a table of audio tracks,
// then every video frame as tightly packed BGRA rows, then each audio track's interleaved float
// PCM in turn. All numbers are little-endian. A clip may sit inside a larger file at any offset;
// every offset below counts from the clip's first byte.
//
//   offset size  field
//   0      8     magic "VZCLIP01"
//   8      4     header size in bytes, including the track table (48 + 16 * audio track count)
//   12     4     width in pixels
//   16     4     height in pixels
//   20     4     frame count
//   24     4     frame duration value   \  one frame lasts value / timescale seconds
//   28     4     timescale              /
//   32     4     estimated data rate in bits per second (what a real encoder would report)
//   36     4     flags (MediaClipFlag)
//   40     4     audio track count
//   44     4     reserved, 0
//   48     16 x  audio track: u32 channels, u32 sample rate, u64 sample frames
//   header size  frames: frame count * width * height * 4 bytes, B G R A per pixel, top row first
//   then         audio: per track, sample frames * channels * 4-byte floats, channels interleaved

#include <cstddef>
#include <cstdint>

namespace media
{
constexpr char kMediaClipMagic[8] = {'V', 'Z', 'C', 'L', 'I', 'P', '0', '1'};
constexpr uint32_t kMediaClipFixedHeaderSize = 48;
constexpr uint32_t kMediaClipTrackEntrySize = 16;
constexpr uint32_t kMediaClipMaxAudioTracks = 64;
constexpr uint32_t kMediaClipBytesPerPixel = 4;

enum MediaClipFlag : uint32_t
{
    kMediaClipFlagNone = 0,
    // Not playable: the asset loads but its item refuses to play.
    kMediaClipFlagNotPlayable = 1u << 0,
};

struct MediaClipAudioTrack
{
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint64_t sampleFrames = 0;
};

struct MediaClipHeader
{
    uint32_t headerSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameCount = 0;
    uint32_t frameDurationValue = 0;
    uint32_t timescale = 0;
    uint32_t estimatedDataRate = 0;
    uint32_t flags = 0;
    uint32_t audioTrackCount = 0;
};

inline uint64_t MediaClipFrameBytes(const MediaClipHeader& h)
{
    return uint64_t(h.width) * h.height * kMediaClipBytesPerPixel;
}

inline uint64_t MediaClipVideoOffset(const MediaClipHeader& h) { return h.headerSize; }

inline uint64_t MediaClipFrameOffset(const MediaClipHeader& h, uint32_t frame)
{
    return MediaClipVideoOffset(h) + MediaClipFrameBytes(h) * frame;
}

inline uint64_t MediaClipAudioTrackBytes(const MediaClipAudioTrack& t)
{
    return t.sampleFrames * t.channels * sizeof(float);
}
} // namespace media
