// The audio kit's mixer: 32 stereo voices at 48 kHz mixed in 1024-frame blocks through the pumped
// mixer thread, against the physical limit of a plain loop summing the same 32 buffers with one gain
// each. Frames per second from items processed; the real-time factor is frames per second over 48000.
// Wall time includes handing each pump to the mixer thread and back, which a loaded machine makes
// slow, so both also report frames per second of processor time spent mixing ("cpu_frames_per_s").
// The same plain loop run on a thread that is handed 16 blocks per pump, as the mixer thread is,
// tells the cost of that hand-off (a thread woken per pump, with cold caches) from the mixer's own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <condition_variable>
#include <ctime>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

namespace
{
uint64_t ThreadCpuNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

const int kVoices = 32;
const unsigned kBlock = 1024;
const int kSourceFrames = 48000;

std::vector<uint8_t> StereoWav(int seed)
{
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    const uint32_t dataBytes = uint32_t(kSourceFrames) * 2 * 4;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(3);
    put16(2);
    put32(48000);
    put32(48000 * 8);
    put16(8);
    put16(32);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (int n = 0; n < kSourceFrames * 2; ++n)
    {
        float s = float(0.1 * std::sin(0.01 * (n + seed * 37)));
        uint32_t u;
        std::memcpy(&u, &s, 4);
        put32(u);
    }
    return b;
}

void BM_AudioKitMix32StereoVoices(benchmark::State& state)
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    environment.Reset();
    environment.pumpMode = true;
    FMOD::System* system = nullptr;
    System_Create(&system);
    system->setOutput(kOutputNoSound);
    system->setSoftwareFormat(48000, kFormatPcmFloat, 0, 8, 1);
    system->setDSPBufferSize(kBlock, 4);
    system->init(64, 0, nullptr);
    std::vector<std::vector<uint8_t>> wavs;
    for (int v = 0; v < kVoices; ++v)
    {
        wavs.push_back(StereoWav(v));
        AudioKitCreateSoundInfo info = {};
        info.length = unsigned(wavs.back().size());
        FMOD::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(wavs.back().data()), kModeOpenMemory | kModeLoopNormal, &info, &sound);
        FMOD::Channel* channel = nullptr;
        system->playSound(kChannelFree, sound, false, &channel);
        channel->setVolume(0.5f);
    }
    const unsigned blocksPerIteration = 16;
    uint64_t cpuBefore = 0, cpuAfter = 0;
    system->getMixerCpuTime(&cpuBefore);
    for (auto _ : state)
        system->pump(blocksPerIteration);
    system->getMixerCpuTime(&cpuAfter);
    const double frames = double(state.iterations()) * blocksPerIteration * kBlock;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["cpu_frames_per_s"] = frames / (double(cpuAfter - cpuBefore) * 1e-9);
    system->release();
    environment.Reset();
}
BENCHMARK(BM_AudioKitMix32StereoVoices)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: every voice's block is already in memory at the output rate; one multiply-add per sample.
void BM_PlainSum32StereoBuffers(benchmark::State& state)
{
    std::vector<std::vector<float>> sources(kVoices, std::vector<float>(size_t(kSourceFrames) * 2));
    for (int v = 0; v < kVoices; ++v)
        for (size_t i = 0; i < sources[size_t(v)].size(); ++i)
            sources[size_t(v)][i] = float(0.1 * std::sin(0.01 * double(i + size_t(v) * 37)));
    std::vector<float> out(kBlock * 2);
    size_t position = 0;
    const unsigned blocksPerIteration = 16;
    const uint64_t cpuBefore = ThreadCpuNanoseconds();
    for (auto _ : state)
    {
        for (unsigned b = 0; b < blocksPerIteration; ++b)
        {
            std::fill(out.begin(), out.end(), 0.0f);
            if (position + kBlock > size_t(kSourceFrames))
                position = 0;
            for (int v = 0; v < kVoices; ++v)
            {
                const float gain = 0.5f;
                const float* in = sources[size_t(v)].data() + position * 2;
                for (unsigned i = 0; i < kBlock * 2; ++i)
                    out[i] += in[i] * gain;
            }
            position += kBlock;
            benchmark::DoNotOptimize(out.data());
        }
    }
    const double frames = double(state.iterations()) * blocksPerIteration * kBlock;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["cpu_frames_per_s"] = frames / (double(ThreadCpuNanoseconds() - cpuBefore) * 1e-9);
}
BENCHMARK(BM_PlainSum32StereoBuffers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain loop on a worker thread that mixes the blocks of each pump while the caller waits.
void BM_PlainSumOnPumpedThread(benchmark::State& state)
{
    std::vector<std::vector<float>> sources(kVoices, std::vector<float>(size_t(kSourceFrames) * 2));
    for (int v = 0; v < kVoices; ++v)
        for (size_t i = 0; i < sources[size_t(v)].size(); ++i)
            sources[size_t(v)][i] = float(0.1 * std::sin(0.01 * double(i + size_t(v) * 37)));
    std::vector<float> out(kBlock * 2);
    const unsigned blocksPerIteration = 16;
    std::mutex lock;
    std::condition_variable wake, done;
    unsigned requested = 0;
    bool quit = false;
    uint64_t cpu = 0;
    std::thread worker([&] {
        std::unique_lock<std::mutex> held(lock);
        size_t position = 0;
        while (!quit)
        {
            if (requested == 0)
            {
                wake.wait(held);
                continue;
            }
            const uint64_t started = ThreadCpuNanoseconds();
            for (; requested != 0; --requested)
            {
                std::fill(out.begin(), out.end(), 0.0f);
                if (position + kBlock > size_t(kSourceFrames))
                    position = 0;
                for (int v = 0; v < kVoices; ++v)
                {
                    const float gain = 0.5f;
                    const float* in = sources[size_t(v)].data() + position * 2;
                    for (unsigned i = 0; i < kBlock * 2; ++i)
                        out[i] += in[i] * gain;
                }
                position += kBlock;
                benchmark::DoNotOptimize(out.data());
            }
            cpu += ThreadCpuNanoseconds() - started;
            done.notify_all();
        }
    });
    for (auto _ : state)
    {
        std::unique_lock<std::mutex> held(lock);
        requested += blocksPerIteration;
        wake.notify_all();
        while (requested != 0)
            done.wait(held);
    }
    {
        std::lock_guard<std::mutex> held(lock);
        quit = true;
        wake.notify_all();
    }
    worker.join();
    const double frames = double(state.iterations()) * blocksPerIteration * kBlock;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["cpu_frames_per_s"] = frames / (double(cpu) * 1e-9);
}
BENCHMARK(BM_PlainSumOnPumpedThread)->Unit(benchmark::kMillisecond)->UseRealTime();
}
