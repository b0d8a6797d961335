/*
 * Turns in-memory RIFF/WAVE bytes into interleaved float samples, and reads the entry table of the
 * AKSB container. Decode walks the chunks in file order, keeps what the format chunk says, and
 * converts the first data chunk through ToFloat, so the format has to come before the data. The
 * output is touched only after all header checks have passed. Both readers test the magic first,
 * and their later size arithmetic relies on the minimum length that test guarantees.
 */
#include "Platform/AudioKit/WavReader.h"

#include <cstring>

namespace
{
// Builds the value byte by byte, so it works at any alignment and on any host byte order. The
// caller must have checked that four bytes are there. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

const uint16_t kWaveFormatPcm = 1;
const uint16_t kWaveFormatFloat = 3;
const uint16_t kWaveFormatExtensible = 0xFFFE;
}

bool WavReader::LooksLikeWav(const uint8_t* data, size_t size)
{
    // The length test has to come first, since it keeps both compares inside the buffer. Twelve
    // bytes cover the tag, the size field and the form type.
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

FMOD_RESULT WavReader::Decode(const uint8_t* data, size_t size, DecodedPcm& out)
{
    if (!LooksLikeWav(data, size))
        return kAudioErrFormat;
    // The RIFF size must fit the resource; a header that claims more than there is is damaged.
    const uint32_t riffSize = ReadU32(data + 4);
    // The subtraction cannot wrap because at least 12 bytes are present. A 44-byte resource allows
    // a RIFF size of up to 36. The lower bound of 4 accounts for the WAVE tag, which the RIFF size
    // includes.
    if (riffSize < 4 || riffSize > size - 8)
        return kAudioErrFileBad;
    // Bytes after this point are ignored, even if the resource is longer.
    const size_t end = 8 + size_t(riffSize);

    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    while (pos < end)
    {
        // The loop condition keeps pos below end, so this cannot wrap; fewer than 8 bytes cannot
        // hold a chunk header.
        if (end - pos < 8)
            return kAudioErrFileBad;
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = ReadU32(chunk + 4);
        const size_t left = end - pos - 8;
        if (chunkSize > left)
            return kAudioErrFileBad;
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
                return kAudioErrFileBad;
            tag = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            // The extensible layout keeps its real format in a GUID at offset 24, whose first two
            // bytes are the ordinary tag. The chunk must therefore reach its full 40 bytes.
            if (tag == kWaveFormatExtensible)
            {
                if (chunkSize < 40)
                    return kAudioErrFileBad;
                tag = ReadU16(body + 24);
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kAudioErrFileBad;
            if (tag != kWaveFormatPcm && tag != kWaveFormatFloat)
                return kAudioErrFormat;
            if (channels < 1 || channels > 8 || rate == 0)
                return kAudioErrFormat;
            const bool isFloat = tag == kWaveFormatFloat;
            if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return kAudioErrFormat;
            const unsigned bytesPerSample = bits / 8;
            // This also rules out a zero divisor below, as bits and channels are known to be
            // nonzero here. For 16-bit stereo it must be 2 * 2 = 4.
            if (blockAlign != bytesPerSample * channels)
                return kAudioErrFileBad;
            // An incomplete last frame is dropped: 10 bytes at 4 bytes per frame give 2 frames.
            const uint32_t frames = chunkSize / blockAlign;
            out.channels = channels;
            out.frequency = int(rate);
            out.bits = bits;
            out.frames = frames;
            out.format = isFloat ? kFormatPcmFloat : (bits == 8 ? kFormatPcm8 : bits == 16 ? kFormatPcm16 : bits == 24 ? kFormatPcm24 : kFormatPcm32);
            out.samples.resize(size_t(frames) * channels);
            ToFloat(body, out.samples.size(), out.format, out.samples.data());
            return kAudioOk;
        }
        // Chunks are padded to even sizes; the pad byte may be missing at the very end.
        pos += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    // Reached when the chunks run out without any data chunk.
    return kAudioErrFileBad;
}

unsigned WavReader::BytesPerSample(int format)
{
    switch (format)
    {
        case kFormatPcm8: return 1;
        case kFormatPcm16: return 2;
        case kFormatPcm24: return 3;
        case kFormatPcm32:
        case kFormatPcmFloat: return 4;
        default: return 0;
    }
}

// The input must hold count * BytesPerSample(format) bytes and the output count floats; neither is
// checked here.
void WavReader::ToFloat(const uint8_t* data, size_t count, int format, float* out)
{
    const unsigned bytesPerSample = BytesPerSample(format);
    const uint8_t* s = data;
    for (size_t i = 0; i < count; ++i, s += bytesPerSample)
    {
        // Integer formats are divided by half their range. 8-bit samples are unsigned around 128,
        // so 0 becomes -1. The 16-bit value 0xC000 is -16384 and becomes -0.5. 24-bit samples are
        // placed in the top three bytes so that their sign bit lands in bit 31, then divided by
        // 256. 32-bit ones go through double, which holds them exactly, so rounding happens once.
        float v;
        if (format == kFormatPcmFloat)
            std::memcpy(&v, s, 4);
        else if (format == kFormatPcm8)
            v = (float(s[0]) - 128.0f) / 128.0f;
        else if (format == kFormatPcm16)
            v = float(int16_t(ReadU16(s))) / 32768.0f;
        else if (format == kFormatPcm24)
            v = float(int32_t((uint32_t(s[0]) << 8) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 24)) / 256) / 8388608.0f;
        else
            v = float(double(int32_t(ReadU32(s))) / 2147483648.0);
        out[i] = v;
    }
}

bool SoundBankReader::LooksLikeBank(const uint8_t* data, size_t size)
{
    return size >= 8 && std::memcmp(data, "AKSB", 4) == 0;
}

FMOD_RESULT SoundBankReader::ReadEntries(const uint8_t* data, size_t size, AudioKitVector<Entry>& entries)
{
    if (!LooksLikeBank(data, size))
        return kAudioErrFormat;
    const uint32_t count = ReadU32(data + 4);
    // Dividing the space left avoids overflow in count * 8. With 28 bytes, 20 / 8 allows at most 2
    // entries.
    if (count > (size - 8) / 8)
        return kAudioErrFileBad;
    entries.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        Entry entry = {ReadU32(data + 8 + i * 8), ReadU32(data + 12 + i * 8)};
        // The offset is tested first so that the subtraction cannot wrap. On failure the vector
        // keeps the entries accepted before the bad one.
        if (entry.offset > size || entry.size > size - entry.offset)
            return kAudioErrFileBad;
        entries.push_back(entry);
    }
    return kAudioOk;
}
