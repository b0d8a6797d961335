#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes raw clips (Platform/Media/MediaClipFormat.h) for tests and samples: nothing binary is kept in
// the repository.
struct MediaClipAudioSource
{
    uint32_t channels = 2;
    uint32_t sampleRate = 48000;
    // Interleaved; the sample-frame count is its size / channels.
    std::vector<float> samples;
};

struct MediaClipSource
{
    uint32_t width = 4;
    uint32_t height = 2;
    uint32_t frameCount = 0;
    uint32_t frameDurationValue = 1;
    uint32_t timescale = 30;
    uint32_t estimatedDataRate = 0;
    uint32_t flags = 0;
    // frameCount * width * height * 4 BGRA bytes; empty fills every frame with TestFramePixels.
    std::vector<uint8_t> frames;
    std::vector<MediaClipAudioSource> audioTracks;
};

std::vector<uint8_t> WriteMediaClip(const MediaClipSource& source);
// The clip at `offset` of a new file (filler bytes before it) and `trailing` filler bytes after; false
// when the file cannot be written.
bool WriteMediaClipFile(const std::string& path, const MediaClipSource& source, uint64_t offset = 0,
                        uint64_t trailing = 0);
// A frame no other frame of the clip repeats: each pixel from its position and the frame index.
std::vector<uint8_t> TestFramePixels(uint32_t width, uint32_t height, uint32_t frame);
