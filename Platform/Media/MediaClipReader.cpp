/*
 * Opens a raw clip by checking its header and track table, then serves frames and PCM by computed
 * offset. Open does all the validation and fills the header and the two parallel track vectors,
 * which the read methods rely on without checking them again.
 */
#include "Platform/Media/MediaClipReader.h"
#include <cstring>

namespace
{
uint32_t U32(const uint8_t* p)
{
    // Assembled byte by byte, so neither the host's byte order nor the pointer's alignment
    // matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t U64(const uint8_t* p)
{
    return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
}
} // namespace

std::shared_ptr<MediaClipReader> MediaClipReader::Open(std::shared_ptr<MediaByteSource> source)
{
    using namespace media;
    if (source == nullptr)
        return nullptr;
    uint8_t fixed[kMediaClipFixedHeaderSize];
    if (source->ReadAt(0, fixed, sizeof(fixed)) != sizeof(fixed) || std::memcmp(fixed, kMediaClipMagic, 8) != 0)
        return nullptr;
    std::shared_ptr<MediaClipReader> reader(new MediaClipReader(source));
    MediaClipHeader& h = reader->m_Header;
    h.headerSize = U32(fixed + 8);
    h.width = U32(fixed + 12);
    h.height = U32(fixed + 16);
    h.frameCount = U32(fixed + 20);
    h.frameDurationValue = U32(fixed + 24);
    h.timescale = U32(fixed + 28);
    h.estimatedDataRate = U32(fixed + 32);
    h.flags = U32(fixed + 36);
    h.audioTrackCount = U32(fixed + 40);
    // The header size must match the track count exactly: two tracks need 48 + 16 * 2 = 80. These
    // limits also bound the offset sums below: a frame is at most 2^30 bytes, so all frames stay
    // under 2^62.
    if (h.audioTrackCount > kMediaClipMaxAudioTracks ||
        h.headerSize != kMediaClipFixedHeaderSize + kMediaClipTrackEntrySize * h.audioTrackCount ||
        h.timescale == 0 || h.timescale > 0x7fffffffu || (h.frameCount != 0 && (h.width == 0 || h.height == 0)) ||
        h.width > 16384 || h.height > 16384)
        return nullptr;
    std::vector<uint8_t> table(size_t(kMediaClipTrackEntrySize) * h.audioTrackCount);
    if (!table.empty() && source->ReadAt(kMediaClipFixedHeaderSize, table.data(), table.size()) != table.size())
        return nullptr;
    uint64_t end = MediaClipFrameOffset(h, h.frameCount);
    for (uint32_t i = 0; i < h.audioTrackCount; ++i)
    {
        const uint8_t* entry = table.data() + size_t(i) * kMediaClipTrackEntrySize;
        MediaClipAudioTrack track;
        track.channels = U32(entry);
        track.sampleRate = U32(entry + 4);
        track.sampleFrames = U64(entry + 8);
        // Zero channels would make ReadAudio divide by zero. The upper limits keep a track within
        // 2^40 * 32 * 4 = 2^47 bytes, so end cannot wrap.
        if (track.channels == 0 || track.channels > 32 || track.sampleRate == 0 ||
            track.sampleFrames > (uint64_t(1) << 40))
            return nullptr;
        // Before it is advanced, end is where this track's PCM starts.
        reader->m_AudioOffsets.push_back(end);
        end += MediaClipAudioTrackBytes(track);
        reader->m_AudioTracks.push_back(track);
    }
    if (end > source->GetSize())
        return nullptr;
    return reader;
}

double MediaClipReader::GetDurationSeconds() const
{
    // Converted to double before multiplying, so large 32-bit fields cannot wrap. 90 frames of
    // 1/30 s give 3.0.
    return double(m_Header.frameCount) * m_Header.frameDurationValue / m_Header.timescale;
}

bool MediaClipReader::ReadFrame(uint32_t index, uint8_t* destination) const
{
    if (index >= m_Header.frameCount)
        return false;
    const uint64_t bytes = media::MediaClipFrameBytes(m_Header);
    // Counted before the read, so a short read counts too, but an index out of range does not.
    ++m_Decoded;
    return m_Source->ReadAt(media::MediaClipFrameOffset(m_Header, index), destination, size_t(bytes)) == bytes;
}

uint64_t MediaClipReader::ReadAudio(uint32_t track, uint64_t firstFrame, uint64_t frameCount, float* destination) const
{
    if (track >= m_AudioTracks.size())
        return 0;
    const media::MediaClipAudioTrack& t = m_AudioTracks[track];
    if (firstFrame >= t.sampleFrames)
        return 0;
    // Compared by subtraction because firstFrame + frameCount could wrap.
    if (frameCount > t.sampleFrames - firstFrame)
        frameCount = t.sampleFrames - firstFrame;
    const uint64_t frameBytes = uint64_t(t.channels) * sizeof(float);
    const size_t got = m_Source->ReadAt(m_AudioOffsets[track] + firstFrame * frameBytes, destination,
                                        size_t(frameCount * frameBytes));
    // Whole sample frames only: in stereo, 20 bytes read are 2 frames of 8, and the rest is not
    // counted.
    return got / frameBytes;
}
