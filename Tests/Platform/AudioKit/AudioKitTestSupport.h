/*
 * Builds WAV files and sound banks as byte vectors and runs them through a system that mixes only
 * when the test pumps it. Bytes go from MakeWav through PumpedSystem::Memory into a sound; after
 * playing and pumping, Captured hands back the mixed samples. The settings live in one
 * process-wide environment, which PumpedSystem resets on the way in and out, so two of them must
 * not overlap. EndCallbackCounter hooks into a channel to count the ends delivered to it.
 */
#pragma once
// WAV and bank bytes built in the test, and a pumped system on the capture output.
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/WavReader.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace AudioKitTest
{
// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

inline void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// tag 1 = integer PCM, 3 = float. Samples are interleaved in [-1, 1].
inline std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits, uint16_t tag)
{
    // The samples are encoded before the header, because the header states their size in bytes.
    std::vector<uint8_t> data;
    for (float s : samples)
    {
        // Floats keep their exact bit pattern, whatever `bits` says, so a float caller passes 32
        // to make the header agree. Eight-bit PCM is unsigned around 128 (-1 gives 1, 0 gives 128,
        // 1 gives 255); the wider integer formats are signed.
        if (tag == 3)
        {
            uint32_t u;
            std::memcpy(&u, &s, 4);
            Put32(data, u);
        }
        else if (bits == 8)
            data.push_back(uint8_t(int(std::lround(s * 127.0f)) + 128));
        else if (bits == 16)
            Put16(data, uint16_t(int16_t(std::lround(s * 32767.0f))));
        else if (bits == 24)
        {
            // Scaled in double, as a float has too few digits for the product. A sample of 1 gives
            // 8388607, stored as FF FF 7F.
            int32_t v = int32_t(std::lround(double(s) * 8388607.0));
            data.push_back(uint8_t(v));
            data.push_back(uint8_t(v >> 8));
            data.push_back(uint8_t(v >> 16));
        }
        else
            Put32(data, uint32_t(int32_t(std::llround(double(s) * 2147483647.0))));
    }
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 8 + 16 for the format chunk and
    // 8 for the data chunk's header make 36.
    Put32(b, uint32_t(36 + data.size()));
    for (char c : std::string("WAVEfmt "))
        b.push_back(uint8_t(c));
    Put32(b, 16);
    Put16(b, tag);
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(rate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    Put32(b, uint32_t(rate * channels * bits / 8));
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, uint16_t(bits));
    for (char c : std::string("data"))
        b.push_back(uint8_t(c));
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Mono. At 48000 Hz a 12000 Hz tone steps through 0, A, 0, -A.
inline std::vector<float> Sine(double frequency, double amplitude, int rate, int frames)
{
    std::vector<float> s(static_cast<size_t>(frames));
    for (int n = 0; n < frames; ++n)
        s[size_t(n)] = float(amplitude * std::sin(2.0 * M_PI * frequency * n / rate));
    return s;
}

inline std::vector<uint8_t> MakeBank(const std::vector<std::vector<uint8_t>>& wavs)
{
    std::vector<uint8_t> b = {'A', 'K', 'S', 'B'};
    Put32(b, uint32_t(wavs.size()));
    // The payload starts after the 8-byte head and one 8-byte offset and size pair per WAV. With
    // two WAVs the first lies at 24; if it is 100 bytes long, the second lies at 124.
    uint32_t offset = uint32_t(8 + 8 * wavs.size());
    for (const auto& w : wavs)
    {
        Put32(b, offset);
        Put32(b, uint32_t(w.size()));
        offset += uint32_t(w.size());
    }
    for (const auto& w : wavs)
        b.insert(b.end(), w.begin(), w.end());
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The process id keeps test processes running side by side apart; within one process the same name
// gives the same path.
inline std::string TempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/audiokit-" + std::to_string(::getpid()) + "-" + name;
}

// Counts the end callbacks of the channels it watches (through their user data).
struct EndCallbackCounter
{
    int count = 0;
    std::thread::id thread;
    // The channel holds a bare pointer to this counter, so the counter must outlive the delivery
    // of the end.
    void Watch(FMOD::Channel* channel)
    {
        channel->setUserData(this);
        channel->setCallback(&EndCallbackCounter::OnCallback);
    }
    static FMOD_RESULT OnCallback(FMOD::Channel* channel, int type, void*, void*)
    {
        void* data = nullptr;
        if (type == kChannelEndCallback && channel->getUserData(&data) == kAudioOk && data != nullptr)
        {
            ++static_cast<EndCallbackCounter*>(data)->count;
            static_cast<EndCallbackCounter*>(data)->thread = std::this_thread::get_id();
        }
        return kAudioOk;
    }
};

// A system in pump mode; output chosen by the test.
struct PumpedSystem
{
    FMOD::System* system = nullptr;
    FMOD::ChannelGroup* master = nullptr;

    struct Options
    {
        int output = kOutputCapture;
        int virtualVoices = 32;
        int realVoices = 32;
        uint64_t startClock = 0;
        unsigned blockLength = 1024;
        std::string wavPath;
        AudioKitDevice* device = nullptr;
    };

    PumpedSystem() : PumpedSystem(Options()) {}
    // The environment is filled in before the system is created, so that creation and init both
    // find the test's settings. Only init's result is kept, for the test to check.
    explicit PumpedSystem(const Options& options)
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        environment.Reset();
        environment.pumpMode = true;
        environment.initialDSPClock = options.startClock;
        if (!options.wavPath.empty())
            environment.wavWriterPath = options.wavPath;
        environment.device = options.device;
        const int virtualVoices = options.virtualVoices;
        const int realVoices = options.realVoices;
        System_Create(&system);
        system->setOutput(options.output);
        system->setSoftwareFormat(48000, kFormatPcmFloat, 0, 8, 1);
        system->setDSPBufferSize(options.blockLength, 4);
        system->setSoftwareChannels(realVoices);
        init = system->init(virtualVoices, 0, nullptr);
        system->getMasterChannelGroup(&master);
    }
    // The system goes first, while the environment still holds the settings it was made with.
    ~PumpedSystem()
    {
        if (system != nullptr)
            system->release();
        GetAudioKitEnvironment().Reset();
    }
    // A memory pointer carries no length, so the info struct supplies it. A failed call leaves its
    // code in lastResult.
    FMOD::Sound* Memory(const std::vector<uint8_t>& bytes, unsigned mode = kModeLoopOff)
    {
        AudioKitCreateSoundInfo info = {};
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        FMOD::Sound* sound = nullptr;
        lastResult = system->createSound(reinterpret_cast<const char*>(bytes.data()), mode | kModeOpenMemory, &info, &sound);
        return sound;
    }
    // Copies the samples out, so the result stays valid after more pumping or clearCaptured.
    std::vector<float> Captured()
    {
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        return std::vector<float>(samples, samples + count);
    }
    FMOD_RESULT init = 0;
    FMOD_RESULT lastResult = 0;
};
}
