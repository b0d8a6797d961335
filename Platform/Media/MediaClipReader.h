#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Media/MediaByteSource.h"
#include "Platform/Media/MediaClipFormat.h"

// Reads a raw clip (MediaClipFormat.h) from a byte source: the header checked against the source's
// size, then frames and PCM on request. A clip that lies about its sizes fails to open instead of
// reading past its end.
class MediaClipReader
{
public:
    // Null for anything that is not a whole clip.
    static std::shared_ptr<MediaClipReader> Open(std::shared_ptr<MediaByteSource> source);

    const media::MediaClipHeader& GetHeader() const { return m_Header; }
    const std::vector<media::MediaClipAudioTrack>& GetAudioTracks() const { return m_AudioTracks; }
    // Frame duration and timescale as the header gives them; 0 frames has a duration of 0.
    double GetDurationSeconds() const;
    // Width * height * 4 bytes of frame `index` into destination; false past the last frame or on a
    // short read. Counted, so that tests can see decoding.
    bool ReadFrame(uint32_t index, uint8_t* destination) const;
    // Sample frames [first, first + count) of a track, interleaved; the count read.
    uint64_t ReadAudio(uint32_t track, uint64_t firstFrame, uint64_t frameCount, float* destination) const;
    uint64_t GetDecodedFrameCount() const { return m_Decoded; }

private:
    explicit MediaClipReader(std::shared_ptr<MediaByteSource> source) : m_Source(std::move(source)) {}

    std::shared_ptr<MediaByteSource> m_Source;
    media::MediaClipHeader m_Header;
    std::vector<media::MediaClipAudioTrack> m_AudioTracks;
    std::vector<uint64_t> m_AudioOffsets;
    mutable std::atomic<uint64_t> m_Decoded{0};
};
