// Threaded stream buffer throughput between two threads, for 4-byte commands and 4 KB chunks,
// against the bounds that matter: plain memcpy bandwidth, a minimal single-producer ring that only
// spins (no sleeping, no wake-up protocol), and the bandwidth between the two CPUs.
//
// The writer and the reader run on two fixed CPUs, the same two for every benchmark here, and memcpy
// runs on the writer's: left to the scheduler, the two ends sometimes share a core and sometimes sit
// on cores far apart, which moved the chunk figures of both rings by 2-3x between runs.
// VZ_BENCH_CPUS=writer,reader picks the pair; by default it is the last two CPUs the process may use.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

struct CpuPair
{
    int writer = -1;
    int reader = -1;
};
CpuPair g_Cpus;

CpuPair ChooseCpus()
{
    CpuPair pair;
    const char* chosen = std::getenv("VZ_BENCH_CPUS");
    if (chosen != nullptr && std::sscanf(chosen, "%d,%d", &pair.writer, &pair.reader) == 2)
        return pair;
    pair = CpuPair();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return pair;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && pair.writer < 0; --cpu)
        if (CPU_ISSET(cpu, &allowed))
        {
            if (pair.reader < 0)
                pair.reader = cpu;
            else
                pair.writer = cpu;
        }
    return pair;
}

// Without a pair (a single CPU) the threads stay where the scheduler puts them.
void PinThisThread(int cpu)
{
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

cpu_set_t g_MainCpus;

// Chosen before the first benchmark runs; the main thread (every writer) pinned for each run and let go
// after it, so the other files of the program keep every CPU.
void PinWriter(const benchmark::State&)
{
    static const bool chosen = []
    {
        CPU_ZERO(&g_MainCpus);
        pthread_getaffinity_np(pthread_self(), sizeof(g_MainCpus), &g_MainCpus);
        g_Cpus = ChooseCpus();
        if (g_Cpus.writer < 0 || g_Cpus.reader < 0)
        {
            g_Cpus = CpuPair();
            return true;
        }
        std::fprintf(stderr, "writer on CPU %d, reader on CPU %d\n", g_Cpus.writer, g_Cpus.reader);
        return true;
    }();
    (void)chosen;
    PinThisThread(g_Cpus.writer);
}

void ReleaseWriter(const benchmark::State&)
{
    if (g_Cpus.writer >= 0)
        pthread_setaffinity_np(pthread_self(), sizeof(g_MainCpus), &g_MainCpus);
}

// The reader end of a benchmark, on its CPU.
template <typename Body> std::thread StartReader(Body body)
{
    return std::thread(
        [body]() mutable
        {
            PinThisThread(g_Cpus.reader);
            body();
        });
}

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
    std::thread reader = StartReader(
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
    std::thread reader = StartReader(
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
    std::thread reader = StartReader(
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
    std::thread reader = StartReader(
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

// What the two CPUs can move between them at all: the writer fills one half of an area while the
// reader copies the other half out, one hand-over per 64 KB and no ring bookkeeping. Neither ring
// can pass this, whatever memcpy on one CPU does.
void BM_TwoCpuHandover(benchmark::State& state)
{
    constexpr size_t kHalf = 64 * 1024;
    std::vector<uint8_t> area(2 * kHalf);
    std::vector<uint8_t> source(kHalf, 7);
    std::vector<uint8_t> destination(kHalf);
    alignas(64) std::atomic<int64_t> filled{0};
    alignas(64) std::atomic<int64_t> emptied{0};
    std::thread reader = StartReader(
        [&]
        {
            for (int64_t n = 0;; ++n)
            {
                int64_t ready;
                while ((ready = filled.load(std::memory_order_acquire)) <= n && ready >= 0)
                    CpuYield();
                if (ready < 0)
                    break;
                std::memcpy(destination.data(), area.data() + (n & 1) * kHalf, kHalf);
                emptied.store(n + 1, std::memory_order_release);
            }
        });
    int64_t n = 0;
    for (auto _ : state)
    {
        while (n - emptied.load(std::memory_order_acquire) >= 2)
            CpuYield();
        std::memcpy(area.data() + (n & 1) * kHalf, source.data(), kHalf);
        filled.store(++n, std::memory_order_release);
    }
    while (emptied.load(std::memory_order_acquire) != n)
        CpuYield();
    filled.store(-1, std::memory_order_release);
    reader.join();
    benchmark::DoNotOptimize(destination.data());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kHalf));
}
} // namespace

BENCHMARK(BM_Memcpy4KB)->Setup(PinWriter)->Teardown(ReleaseWriter);
BENCHMARK(BM_StreamBufferCommands)->Setup(PinWriter)->Teardown(ReleaseWriter)->UseRealTime();
BENCHMARK(BM_PlainRingCommands)->Setup(PinWriter)->Teardown(ReleaseWriter)->UseRealTime();
BENCHMARK(BM_StreamBufferChunks)->Setup(PinWriter)->Teardown(ReleaseWriter)->UseRealTime();
BENCHMARK(BM_PlainRingChunks)->Setup(PinWriter)->Teardown(ReleaseWriter)->UseRealTime();
BENCHMARK(BM_TwoCpuHandover)->Setup(PinWriter)->Teardown(ReleaseWriter)->UseRealTime();
