/*
 * Times one frame's worth of accelerometer samples going through the queue and out again, beside
 * two plain array copies of the same length. Both loops count kSamples items per pass, so their
 * items-per-second figures can be compared directly. One queue lives through the whole
 * measurement, with only the frame number changing between passes.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include "Runtime/Input/AccelerationQueue.h"

// A frame of the accelerometer queue at its cap, filled sample by sample and read back once,
// against copying the same samples in and out with memcpy.
namespace
{
constexpr int kSamples = AccelerationQueue::kMaxAccelerationEvents;

struct Sample
{
    float x, y, z;
    double timestamp;
};

const Sample* Samples()
{
    // The array is static, so the returned pointer stays valid; a second call writes the same
    // values again. Timestamps start at 10.0 and step by 1/120, so sample 12 has 10.1.
    static Sample samples[kSamples];
    for (int i = 0; i < kSamples; ++i)
        samples[i] = Sample{0.01f * i, -0.02f * i, -1.0f, 10.0 + i / 120.0};
    return samples;
}

void BM_AccelerationQueueFrame(benchmark::State& state)
{
    const Sample* samples = Samples();
    AccelerationQueue queue;
    AccelerationEvent out[kSamples];
    int32_t frame = 0;
    for (auto _ : state)
    {
        // Each pass queues under a frame number one above the last, starting at 1.
        ++frame;
        for (int i = 0; i < kSamples; ++i)
            queue.Queue(samples[i].x, samples[i].y, samples[i].z, samples[i].timestamp, frame);
        benchmark::DoNotOptimize(queue.CopyEvents(out, kSamples));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_AccelerationQueueFrame);

void BM_MemcpySamplesFrame(benchmark::State& state)
{
    AccelerationEvent source[kSamples];
    for (int i = 0; i < kSamples; ++i)
        source[i] = AccelerationEvent{0.01f * i, -0.02f * i, -1.0f, 1.0f / 120.0f};
    AccelerationEvent stored[kSamples];
    AccelerationEvent out[kSamples];
    for (auto _ : state)
    {
        // Makes the compiler treat source as possibly changed, so it can't fold the copy into
        // constants.
        benchmark::DoNotOptimize(source);
        std::memcpy(stored, source, sizeof(stored));
        benchmark::ClobberMemory();
        std::memcpy(out, stored, sizeof(out));
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_MemcpySamplesFrame);
} // namespace
