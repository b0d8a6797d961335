#pragma once
// PCM WAV decoding over bytes already in memory. Every chunk size is checked against the bytes left
// and against the resource's size, so a truncated or lying header fails instead of reading past.
#include "Platform/AudioKit/AudioKitMemory.h"

struct DecodedPcm
{
    AudioKitSampleBuffer samples;  // interleaved, [-1, 1]
    int channels = 0;
    int frequency = 0;
    int format = kFormatNone;
    int bits = 0;
    unsigned frames = 0;
};

class WavReader
{
public:
    // 0, or 25 for bytes that are not a PCM WAV we read, 19 for a damaged one.
    static FMOD_RESULT Decode(const uint8_t* data, size_t size, DecodedPcm& out);
    static bool LooksLikeWav(const uint8_t* data, size_t size);
    // Bytes per sample of a sample format (0 for none), and `count` samples of it to floats.
    static unsigned BytesPerSample(int format);
    static void ToFloat(const uint8_t* data, size_t count, int format, float* out);
};

// Our own sub-sound container: "AKSB", entry count, then (offset, size) pairs from the container's
// start, each a WAV. Little-endian 32-bit fields.
class SoundBankReader
{
public:
    struct Entry
    {
        uint32_t offset;
        uint32_t size;
    };
    static bool LooksLikeBank(const uint8_t* data, size_t size);
    static FMOD_RESULT ReadEntries(const uint8_t* data, size_t size, AudioKitVector<Entry>& entries);
};
