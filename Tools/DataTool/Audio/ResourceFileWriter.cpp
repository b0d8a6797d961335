/*
 * Lays byte blocks end to end at aligned offsets, writes the result to disk, and makes small PCM
 * WAV files in memory. Writing a file first builds it whole through BuildResourceFile, so the
 * layout is filled even when the disk write then fails.
 */
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Low byte first whatever the host's order: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}
} // namespace

std::vector<uint8_t> BuildResourceFile(const std::vector<std::vector<uint8_t>>& entries,
                                       std::vector<ResourceEntry>& layout)
{
    std::vector<uint8_t> file;
    layout.clear();
    for (const std::vector<uint8_t>& entry : entries)
    {
        // Padding goes before an entry, so none trails the last one: sizes 5 and 3 land at offsets
        // 0 and 16 in a file of 19 bytes.
        while (file.size() % kResourceEntryAlignment != 0)
            file.push_back(0);
        ResourceEntry placed;
        placed.offset = file.size();
        placed.size = entry.size();
        layout.push_back(placed);
        file.resize(file.size() + entry.size());
        if (!entry.empty())
            std::memcpy(file.data() + placed.offset, entry.data(), entry.size());
    }
    return file;
}

bool WriteResourceFile(const std::string& path, const std::vector<std::vector<uint8_t>>& entries,
                       std::vector<ResourceEntry>& layout, std::string& error)
{
    const std::vector<uint8_t> bytes = BuildResourceFile(entries, layout);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create '" + path + "'";
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close runs even after a failed write, and its result counts because buffered bytes may
    // reach the disk only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

std::vector<uint8_t> MakePcm16Wav(const std::vector<float>& samples, int channels, int rate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> wav;
    PutTag(wav, "RIFF");
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8, plus the samples.
    Put32(wav, 36 + dataBytes);
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, uint16_t(channels));
    Put32(wav, uint32_t(rate));
    Put32(wav, uint32_t(rate * channels * 2));
    Put16(wav, uint16_t(channels * 2));
    Put16(wav, 16);
    PutTag(wav, "data");
    Put32(wav, dataBytes);
    for (float sample : samples)
    {
        const float clamped = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
        // Scaling by 32767 keeps both ends in range: -1 gives -32767 and 0.5 rounds to 16384.
        Put16(wav, uint16_t(int16_t(std::lround(clamped * 32767.0f))));
    }
    return wav;
}

std::vector<uint8_t> MakeConstantWav(float level, int channels, int rate, int frames)
{
    return MakePcm16Wav(std::vector<float>(size_t(frames) * size_t(channels), level), channels, rate);
}
