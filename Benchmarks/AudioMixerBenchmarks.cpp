// The mixer's own units on 8 stereo groups of 1024-frame blocks, as the runtime sets them up: each
// group's fader at a gain other than 1, a Send from one group into a Duck Volume on another, the
// groups summed into the master, whose fader also meters and follows the output power; against the physical limit, a plain loop summing the same 8 buffers. Samples per
// second from items processed.
// The sample-provider ring moving 10 s of 48 kHz stereo through its one second of storage in
// 1024-frame pieces, against memcpy of the same bytes along the same path (into a one-second buffer
// and out again).
// Crc32Update against zlib's crc32 on the same bytes: a short name, as look-ups hash, and 64 KiB.
#include <benchmark/benchmark.h>
#include <zlib.h>
#include <cstring>
#include <vector>
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include "Modules/Audio/Public/mixer/AudioMixerUnits.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
const int kGroups = 8;
const unsigned kFrames = 1024;
const int kChannels = 2;
const size_t kSamples = size_t(kFrames) * kChannels;

struct Buffers
{
    Buffers() : groups(kGroups, std::vector<float>(kSamples)), out(kGroups, std::vector<float>(kSamples)), master(kSamples)
    {
        for (int g = 0; g < kGroups; ++g)
            for (size_t i = 0; i < kSamples; ++i)
                groups[g][i] = 0.1f * float((i * 7 + size_t(g) * 13) % 97) / 97.0f - 0.05f;
    }
    std::vector<std::vector<float>> groups;
    std::vector<std::vector<float>> out;
    std::vector<float> master;
};

void PlainSum(benchmark::State& state)
{
    Buffers b;
    for (auto _ : state)
    {
        std::memcpy(b.master.data(), b.groups[0].data(), kSamples * sizeof(float));
        for (int g = 1; g < kGroups; ++g)
            for (size_t i = 0; i < kSamples; ++i)
                b.master[i] += b.groups[g][i];
        benchmark::DoNotOptimize(b.master.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kGroups * kSamples));
}
BENCHMARK(PlainSum);

void MixerUnits(benchmark::State& state)
{
    Buffers b;
    MixerFaderState faders[kGroups + 1] = {};
    for (int g = 0; g <= kGroups; ++g)
    {
        faders[g].Init(48000.0f);
        faders[g].flags = MixerFaderState::kApplyGain;
        // A gain other than 1, so the faders work.
        faders[g].targetGain = 0.5f + 0.05f * float(g);
        faders[g].currentGain = faders[g].targetGain;
    }
    faders[kGroups].flags |= MixerFaderState::kMeter | MixerFaderState::kFollowPower;
    std::vector<float> sideChain(kSamples);
    MixerEffectState send = {};
    send.sideChainBuffer = sideChain.data();
    send.sideChainSamples = uint32_t(kSamples);
    send.wetLevel = 0.7f;
    audio::mixer::DuckVolumeState duck = {};
    const float parameters[] = {-30.0f, 4.0f, 0.01f, 0.3f, 0.0f, 10.0f, 1.0f};
    std::memcpy(duck.parameters, parameters, sizeof(parameters));
    std::vector<float> ducked(kSamples);
    for (auto _ : state)
    {
        std::memset(sideChain.data(), 0, kSamples * sizeof(float));
        // The voice group sends first; the music group's duck hears it in the same block.
        audio::mixer::ProcessSend(send, b.groups[7].data(), b.out[7].data(), kFrames, kChannels);
        audio::mixer::ProcessDuckVolume(duck, sideChain.data(), 48000.0f, b.groups[1].data(), ducked.data(), kFrames,
                                        kChannels);
        for (int g = 0; g < kGroups; ++g)
        {
            const float* in = g == 1 ? ducked.data() : (g == 7 ? b.out[7].data() : b.groups[g].data());
            audio::mixer::ProcessFader(faders[g], in, b.out[g].data(), kFrames, kChannels);
        }
        std::memcpy(b.master.data(), b.out[0].data(), kSamples * sizeof(float));
        for (int g = 1; g < kGroups; ++g)
            for (size_t i = 0; i < kSamples; ++i)
                b.master[i] += b.out[g][i];
        audio::mixer::ProcessFader(faders[kGroups], b.master.data(), b.master.data(), kFrames, kChannels);
        benchmark::DoNotOptimize(b.master.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kGroups * kSamples));
}
BENCHMARK(MixerUnits);

const uint32_t kRate = 48000;
const uint32_t kSeconds = 10;

void ProviderRing(benchmark::State& state)
{
    static bool s_Initialized = (RunStaticInitializers(), true);
    (void)s_Initialized;
    AudioSampleProvider* provider = nullptr;
    AudioSampleProvider::Acquire(AudioSampleProvider::Create(kChannels, kRate), provider);
    provider->SetPadWithSilence(false);
    std::vector<float> source(size_t(kRate) * kSeconds * kChannels, 0.25f);
    std::vector<float> block(kSamples);
    for (auto _ : state)
    {
        uint32_t queued = 0;
        const uint32_t total = kRate * kSeconds;
        while (queued < total)
        {
            const uint32_t frames = total - queued < kFrames ? total - queued : kFrames;
            queued += provider->QueueSampleFrames(source.data() + size_t(queued) * kChannels, frames);
            provider->ConsumeSampleFrames(block.data(), kFrames);
            benchmark::DoNotOptimize(block.data());
        }
        while (provider->ConsumeSampleFrames(block.data(), kFrames) != 0)
            benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size() * sizeof(float)));
    provider->Release();
}
BENCHMARK(ProviderRing)->Unit(benchmark::kMillisecond);

void RingMemcpy(benchmark::State& state)
{
    std::vector<float> source(size_t(kRate) * kSeconds * kChannels, 0.25f);
    std::vector<float> ring(size_t(kRate) * kChannels);
    std::vector<float> block(kSamples);
    for (auto _ : state)
    {
        size_t position = 0;
        for (size_t at = 0; at < source.size(); at += kSamples)
        {
            const size_t count = source.size() - at < kSamples ? source.size() - at : kSamples;
            const size_t index = position % ring.size();
            const size_t first = ring.size() - index < count ? ring.size() - index : count;
            std::memcpy(ring.data() + index, source.data() + at, first * sizeof(float));
            std::memcpy(ring.data(), source.data() + at + first, (count - first) * sizeof(float));
            std::memcpy(block.data(), ring.data() + index, first * sizeof(float));
            std::memcpy(block.data() + first, ring.data(), (count - first) * sizeof(float));
            position += count;
            benchmark::DoNotOptimize(block.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size() * sizeof(float)));
}
BENCHMARK(RingMemcpy)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> CrcBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

void EngineCrc(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = CrcBytes(size_t(state.range(0)));
    for (auto _ : state)
    {
        uint32_t crc = Crc32Begin();
        Crc32Update(crc, bytes.data(), bytes.data() + bytes.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(EngineCrc)->Arg(16)->Arg(65536);

void ZlibCrc(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = CrcBytes(size_t(state.range(0)));
    for (auto _ : state)
    {
        uLong crc = crc32(0, bytes.data(), uInt(bytes.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(ZlibCrc)->Arg(16)->Arg(65536);
} // namespace
