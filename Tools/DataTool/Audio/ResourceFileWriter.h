#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A ".resource" file: the sound data of clips laid end to end, each entry starting at a multiple of
// kEntryAlignment, so a clip's record ("m_Source", "m_Offset", "m_Size") points into it.
struct ResourceEntry
{
    uint64_t offset = 0;
    uint64_t size = 0;
};

constexpr uint64_t kResourceEntryAlignment = 16;

// The entries' bytes packed with zero padding; one entry per input, in order.
std::vector<uint8_t> BuildResourceFile(const std::vector<std::vector<uint8_t>>& entries,
                                       std::vector<ResourceEntry>& layout);
bool WriteResourceFile(const std::string& path, const std::vector<std::vector<uint8_t>>& entries,
                       std::vector<ResourceEntry>& layout, std::string& error);

// A 16-bit PCM WAV of interleaved samples in [-1, 1].
std::vector<uint8_t> MakePcm16Wav(const std::vector<float>& samples, int channels, int rate);
// `frames` frames of one constant value on every channel: a level the mixer passes unchanged.
std::vector<uint8_t> MakeConstantWav(float level, int channels, int rate, int frames);
