// Threaded stream buffer throughput between two threads, for 4-byte commands and 4 KB chunks,
// against the two bounds that matter: plain memcpy bandwidth, and a minimal single-producer ring
// that only spins (no sleeping, no wake-up protocol).
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

namespace
{
constexpr int32_t kRingSize = 256 * 1024;
constexpr int32_t kChunk = 4096;
constexpr int kCommandsPerIteration = 4096;
// Submits and releases are batched as the graphics client and the render thread do.
constexpr int kBatch = 64;
constexpr uint32_t kStop = 0xFFFFFFFFu;
constexpr uint32_t kChunkFollows = 1;

void BM_Memcpy4KB(benchmark::State& state)
{
    std::vector<uint8_t> source(kRingSize, 1);
    std::vector<uint8_t> destination(kRingSize);
    size_t offset = 0;
    for (auto _ : state)
    {
        std::memcpy(destination.data() + offset, source.data() + offset, kChunk);
        benchmark::ClobberMemory();
        offset = (offset + kChunk) % kRingSize;
    }
    state.SetBytesProcessed(state.iterations() * kChunk);
}

void BM_StreamBufferCommands(benchmark::State& state)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, kRingSize, kMemThread);
    uint64_t sum = 0;
    std::thread reader(
        [&]
        {
            for (int n = 1;; ++n)
            {
                const uint32_t command = stream.ReadValueType<uint32_t>();
                if (command == kStop)
                    break;
                sum += command;
                if (n % kBatch == 0)
                    stream.ReadReleaseData();
            }
            stream.ReadReleaseData();
        });
    for (auto _ : state)
    {
        for (int i = 0; i < kCommandsPerIteration; ++i)
        {
            stream.WriteValueType<uint32_t>(static_cast<uint32_t>(i));
            if (i % kBatch == kBatch - 1)
                stream.WriteSubmitData();
        }
    }
    stream.WriteValueType<uint32_t>(kStop);
    stream.WriteSubmitData();
    reader.join();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
    state.SetBytesProcessed(state.iterations() * kCommandsPerIteration * 4);
}

void BM_StreamBufferChunks(benchmark::State& state)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeThreaded, kRingSize, kMemThread);
    std::vector<uint8_t> source(kChunk, 7);
    std::vector<uint8_t> destination(kChunk);
    std::thread reader(
        [&]
        {
            while (stream.ReadValueType<uint32_t>() == kChunkFollows)
            {
                std::memcpy(destination.data(), stream.GetReadDataPointer(kChunk), kChunk);
                stream.ReadReleaseData();
            }
            stream.ReadReleaseData();
        });
    for (auto _ : state)
    {
        stream.WriteValueType<uint32_t>(kChunkFollows);
        std::memcpy(stream.GetWriteDataPointer(kChunk), source.data(), kChunk);
        stream.WriteSubmitData();
    }
    stream.WriteValueType<uint32_t>(kStop);
    stream.WriteSubmitData();
    reader.join();
    benchmark::DoNotOptimize(destination.data());
    state.SetBytesProcessed(state.iterations() * kChunk);
}

// The least a single-producer byte ring can do: running totals, cached copies of the other side's
// total, spin with the pause hint, copies split at the end of the area.
class PlainRing
{
public:
    explicit PlainRing(size_t size) : m_Buffer(size), m_Mask(size - 1) {}

    void Write(const void* data, size_t n)
    {
        while (m_WriteTotal + n - m_ReadSeen > m_Buffer.size())
        {
            CpuYield();
            m_ReadSeen = m_ReadPublished.load(std::memory_order_acquire);
        }
        CopyIn(m_WriteTotal & m_Mask, static_cast<const uint8_t*>(data), n);
        m_WriteTotal += n;
    }
    // Words never straddle the end: the ring size is a multiple of 4 and so is every total.
    void WriteWord(uint32_t word)
    {
        while (m_WriteTotal + 4 - m_ReadSeen > m_Buffer.size())
        {
            CpuYield();
            m_ReadSeen = m_ReadPublished.load(std::memory_order_acquire);
        }
        std::memcpy(m_Buffer.data() + (m_WriteTotal & m_Mask), &word, 4);
        m_WriteTotal += 4;
    }
    void Submit() { m_WritePublished.store(m_WriteTotal, std::memory_order_release); }

    void Read(void* data, size_t n)
    {
        while (m_ReadTotal + n > m_WriteSeen)
        {
            CpuYield();
            m_WriteSeen = m_WritePublished.load(std::memory_order_acquire);
        }
        CopyOut(m_ReadTotal & m_Mask, static_cast<uint8_t*>(data), n);
        m_ReadTotal += n;
    }
    uint32_t ReadWord()
    {
        while (m_ReadTotal + 4 > m_WriteSeen)
        {
            CpuYield();
            m_WriteSeen = m_WritePublished.load(std::memory_order_acquire);
        }
        uint32_t word;
        std::memcpy(&word, m_Buffer.data() + (m_ReadTotal & m_Mask), 4);
        m_ReadTotal += 4;
        return word;
    }
    void Release() { m_ReadPublished.store(m_ReadTotal, std::memory_order_release); }

private:
    size_t FirstPart(size_t at, size_t n) const { return n < m_Buffer.size() - at ? n : m_Buffer.size() - at; }
    void CopyIn(size_t at, const uint8_t* data, size_t n)
    {
        const size_t first = FirstPart(at, n);
        std::memcpy(m_Buffer.data() + at, data, first);
        std::memcpy(m_Buffer.data(), data + first, n - first);
    }
    void CopyOut(size_t at, uint8_t* data, size_t n) const
    {
        const size_t first = FirstPart(at, n);
        std::memcpy(data, m_Buffer.data() + at, first);
        std::memcpy(data + first, m_Buffer.data(), n - first);
    }

    std::vector<uint8_t> m_Buffer;
    size_t m_Mask;
    alignas(64) std::atomic<uint64_t> m_WritePublished{0};
    alignas(64) std::atomic<uint64_t> m_ReadPublished{0};
    alignas(64) uint64_t m_WriteTotal = 0;
    uint64_t m_ReadSeen = 0;
    alignas(64) uint64_t m_ReadTotal = 0;
    uint64_t m_WriteSeen = 0;
};

void BM_PlainRingCommands(benchmark::State& state)
{
    PlainRing ring(kRingSize);
    uint64_t sum = 0;
    std::thread reader(
        [&]
        {
            for (int n = 1;; ++n)
            {
                const uint32_t command = ring.ReadWord();
                if (command == kStop)
                    break;
                sum += command;
                if (n % kBatch == 0)
                    ring.Release();
            }
            ring.Release();
        });
    for (auto _ : state)
    {
        for (int i = 0; i < kCommandsPerIteration; ++i)
        {
            ring.WriteWord(static_cast<uint32_t>(i));
            if (i % kBatch == kBatch - 1)
                ring.Submit();
        }
    }
    ring.WriteWord(kStop);
    ring.Submit();
    reader.join();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
    state.SetBytesProcessed(state.iterations() * kCommandsPerIteration * 4);
}

void BM_PlainRingChunks(benchmark::State& state)
{
    PlainRing ring(kRingSize);
    std::vector<uint8_t> source(kChunk, 7);
    std::vector<uint8_t> destination(kChunk);
    std::thread reader(
        [&]
        {
            for (;;)
            {
                uint32_t tag;
                ring.Read(&tag, sizeof(tag));
                if (tag != kChunkFollows)
                    break;
                ring.Read(destination.data(), kChunk);
                ring.Release();
            }
            ring.Release();
        });
    for (auto _ : state)
    {
        ring.Write(&kChunkFollows, sizeof(kChunkFollows));
        ring.Write(source.data(), kChunk);
        ring.Submit();
    }
    ring.Write(&kStop, sizeof(kStop));
    ring.Submit();
    reader.join();
    benchmark::DoNotOptimize(destination.data());
    state.SetBytesProcessed(state.iterations() * kChunk);
}
} // namespace

BENCHMARK(BM_Memcpy4KB);
BENCHMARK(BM_StreamBufferCommands)->UseRealTime();
BENCHMARK(BM_PlainRingCommands)->UseRealTime();
BENCHMARK(BM_StreamBufferChunks)->UseRealTime();
BENCHMARK(BM_PlainRingChunks)->UseRealTime();
BENCHMARK_MAIN();
