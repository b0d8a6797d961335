// The video data road against its physical limits, side by side:
// - the read-buffer pool's acquire and release of 128 KiB to 16 MiB buffers against glibc malloc and
//   free of the same sizes (one byte written per buffer, so that neither side hands out untouched
//   address space);
// - the data provider's reads of 256 KiB chunks through a 64 MiB file against pread of the same
//   chunks of the same file;
// - a tap's hand-off of 512 stereo frames into a sample provider, read back out by the consumer in
//   blocks of 16 calls, against memcpy of the same samples into a buffer and out again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Platform/Media/MediaProcessingTap.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTap.h"
#include "PlatformDependent/iPhonePlayer/VideoDataFileProvider.h"
#include "PlatformDependent/iPhonePlayer/VideoReadBufferPool.h"
#include "PlatformDependent/iPhonePlayer/VideoTrackAudioTable.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
void PoolSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t size = 131072; size <= 16777216; size *= 4)
        b->Arg(size);
    b->Arg(16777216);
}

void MallocFree(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    for (auto _ : state)
    {
        char* buffer = static_cast<char*>(std::malloc(size));
        buffer[0] = 1;
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
}
BENCHMARK(MallocFree)->Apply(PoolSizes);

void PoolAcquireRelease(benchmark::State& state)
{
    RunStaticInitializers();
    const uint32_t size = uint32_t(state.range(0));
    for (auto _ : state)
    {
        char* buffer = static_cast<char*>(AcquireVideoReadBuffer(size));
        buffer[0] = 1;
        benchmark::DoNotOptimize(buffer);
        ReleaseVideoReadBuffer(buffer, size);
    }
}
BENCHMARK(PoolAcquireRelease)->Apply(PoolSizes);

constexpr uint64_t kFileSize = 64u << 20;
constexpr uint64_t kChunk = 256u << 10;

const std::string& DataFile()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string file = std::string(folder != nullptr ? folder : "/tmp") + "/vuruz-video-bench.bin";
        std::vector<char> bytes(kFileSize);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 131);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
        {
            benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
            close(fd);
        }
        AtBenchmarkProgramEnd([file] { unlink(file.c_str()); });
        return file;
    }();
    return path;
}

void PreadChunks(benchmark::State& state)
{
    const int fd = open(DataFile().c_str(), O_RDONLY);
    std::vector<char> buffer(kChunk);
    uint64_t position = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pread(fd, buffer.data(), kChunk, off_t(position)));
        position = (position + kChunk) % kFileSize;
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunk));
}
BENCHMARK(PreadChunks);

void ProviderReadAt(benchmark::State& state)
{
    VideoDataFileProvider provider;
    if (!provider.Init(DataFile().c_str(), 0, 0))
    {
        state.SkipWithError("the data file did not open");
        return;
    }
    std::vector<char> buffer(kChunk);
    uint64_t position = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(provider.ReadAt(position, kChunk, buffer.data()));
        position = (position + kChunk) % kFileSize;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunk));
}
BENCHMARK(ProviderReadAt);

constexpr uint32_t kFrames = 512;
constexpr uint32_t kChannels = 2;
constexpr uint32_t kBlocksPerRead = 16;

struct Planes
{
    Planes() : left(kFrames), right(kFrames)
    {
        for (uint32_t j = 0; j < kFrames; ++j)
        {
            left[j] = float(j % 97) / 97.0f;
            right[j] = -left[j];
        }
        list.count = kChannels;
    }
    void Point()
    {
        float* planes[kChannels] = {left.data(), right.data()};
        for (uint32_t c = 0; c < kChannels; ++c)
        {
            list.buffers[c].channels = 1;
            list.buffers[c].byteSize = kFrames * sizeof(float);
            list.buffers[c].data = planes[c];
        }
    }
    std::vector<float> left;
    std::vector<float> right;
    MediaAudioBufferList list;
};

void MemcpyHandOff(benchmark::State& state)
{
    Planes planes;
    std::vector<float> ring(size_t(kFrames) * kBlocksPerRead * kChannels);
    std::vector<float> block(ring.size());
    uint32_t queued = 0;
    for (auto _ : state)
    {
        float* at = ring.data() + size_t(queued) * kFrames * kChannels;
        std::memcpy(at, planes.left.data(), kFrames * sizeof(float));
        std::memcpy(at + kFrames, planes.right.data(), kFrames * sizeof(float));
        if (++queued == kBlocksPerRead)
        {
            std::memcpy(block.data(), ring.data(), ring.size() * sizeof(float));
            queued = 0;
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(MemcpyHandOff);

void TapHandOff(benchmark::State& state)
{
    RunStaticInitializers();
    VideoTrackAudioTable table;
    table.SetTrackCount(1);
    table.SetTrackEnabled(0, true);
    table.SetTrackProviderOnly(0, true);
    table.ConfigureTrackAudioOutput(0, kChannels, 48000);
    AudioSampleProvider* provider = table.GetTrackProvider(0);
    MediaProcessingTap* tap = nullptr;
    VideoAudioTap::Create(&table, &tap);
    VideoAudioTap::SetTrack(tap, 0, table.GetTrackProviderID(0));
    MediaAudioStreamFormat format;
    format.sampleRate = 48000;
    format.channelsPerFrame = kChannels;
    tap->Prepare(kFrames, format);
    Planes planes;
    MediaTimeRange range;
    range.start = MediaTimeMake(0, 48000);
    range.duration = MediaTimeMake(kFrames, 48000);
    // The consumer reads as the mixer does, in blocks larger than one tap call, so that its edge
    // fades (paid once a read) weigh as in steady streaming.
    std::vector<float> block(size_t(kFrames) * kBlocksPerRead * kChannels);
    uint32_t queued = 0;
    for (auto _ : state)
    {
        planes.Point();
        tap->Process(kFrames, planes.list, range);
        if (++queued == kBlocksPerRead)
        {
            provider->ConsumeSampleFrames(block.data(), kFrames * kBlocksPerRead);
            // The consumer's lead-in silence leaves a few frames behind each read; they are skipped.
            provider->DropBufferedFrames();
            queued = 0;
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    tap->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}
BENCHMARK(TapHandOff);
} // namespace
