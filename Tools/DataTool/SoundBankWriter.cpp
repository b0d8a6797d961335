/*
 * Packs WAV images into one container in memory, and on request reads them from disk and saves the
 * result. BuildSoundBank checks every input and the final size before it touches the output, so a
 * failure leaves the caller's bank as it was.
 */
#include "Tools/DataTool/SoundBankWriter.h"
#include <fstream>
#include <iterator>
#include "Platform/AudioKit/WavReader.h"

namespace
{
// Overwrites four bytes that must already exist, lowest first: 0x0102 is stored as 02 01 00 00.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(value >> (8 * i));
}
}

bool BuildSoundBank(const std::vector<std::vector<uint8_t>>& wavs, std::vector<uint8_t>& bank, std::string& error,
                    const std::vector<std::string>& names)
{
    if (wavs.empty())
    {
        error = "a sound bank needs at least one WAV";
        return false;
    }
    // Decoding serves only as a check; the samples are dropped and the original WAV bytes are
    // stored.
    for (size_t i = 0; i < wavs.size(); ++i)
    {
        DecodedPcm pcm;
        if (WavReader::Decode(wavs[i].data(), wavs[i].size(), pcm) != kAudioOk)
        {
            const std::string name = i < names.size() ? "'" + names[i] + "'" : "entry " + std::to_string(i);
            error = name + " is not a PCM WAV the audio kit can play";
            return false;
        }
    }
    const size_t header = 8 + 8 * wavs.size();
    // Repeats the layout of the write loop below, padding included, so the two must change
    // together.
    size_t total = header;
    for (const std::vector<uint8_t>& wav : wavs)
        total = (total + 3) / 4 * 4 + wav.size();
    if (total > 0xFFFFFFFFu)
    {
        error = "the WAVs do not fit a sound bank's 32-bit offsets";
        return false;
    }
    bank.assign(header, 0);
    bank[0] = 'A';
    bank[1] = 'K';
    bank[2] = 'S';
    bank[3] = 'B';
    PutU32(bank, 4, uint32_t(wavs.size()));
    for (size_t i = 0; i < wavs.size(); ++i)
    {
        // Pads before the offset is recorded. With two WAVs the header takes 24 bytes; a first WAV
        // of 45 bytes ends at 69, so the second starts at 72.
        bank.resize((bank.size() + 3) / 4 * 4, 0);
        PutU32(bank, 8 + 8 * i, uint32_t(bank.size()));
        PutU32(bank, 12 + 8 * i, uint32_t(wavs[i].size()));
        bank.insert(bank.end(), wavs[i].begin(), wavs[i].end());
    }
    return true;
}

bool WriteSoundBank(const std::string& outputPath, const std::vector<std::string>& wavPaths, std::string& error)
{
    std::vector<std::vector<uint8_t>> wavs;
    for (const std::string& path : wavPaths)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            error = "cannot read '" + path + "'";
            return false;
        }
        wavs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<uint8_t> bank;
    if (!BuildSoundBank(wavs, bank, error, wavPaths))
        return false;
    // Opened only once the bank is complete, so bad input does not truncate an existing file.
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bank.data()), std::streamsize(bank.size()));
    // Closing flushes the buffer, so the test after it also catches late write errors.
    out.close();
    if (!out)
    {
        error = "cannot write '" + outputPath + "'";
        return false;
    }
    return true;
}
