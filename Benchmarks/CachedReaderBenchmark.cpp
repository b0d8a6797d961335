// The cached reader over a stream in memory blocks against plain memcpy of the same bytes: the cost
// of the cursor per value and per range.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/File/CachedReader.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"

namespace
{
// 1,048,576 bytes, a multiple of 4, so the value loops make 262,144 reads and stop exactly at the
// end.
constexpr int32_t kStreamSize = 1 << 20;

// One contiguous buffer cut into blocks by pointer. Member order matters: blocks points into bytes
// and cacher is built from blocks.data(), so each must be constructed after the one it depends on.
struct MemoryStream
{
    explicit MemoryStream(uint64_t blockSize)
        : bytes(MakeBytes()), blocks(MakeBlocks(bytes, blockSize)), cacher(blocks.data(), kStreamSize, blockSize)
    {
    }
    static std::vector<uint8_t> MakeBytes()
    {
        std::vector<uint8_t> bytes(kStreamSize);
        // The cast keeps the product modulo 256: i = 2 gives 262, stored as 6.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 131);
        return bytes;
    }
    static std::vector<uint8_t*> MakeBlocks(std::vector<uint8_t>& bytes, uint64_t blockSize)
    {
        std::vector<uint8_t*> blocks;
        // The last block may be short: 7168 gives 147 blocks, the last with 2,048 bytes. Both
        // sizes used here are multiples of 4, so no uint32_t straddles two blocks.
        for (uint64_t at = 0; at < bytes.size(); at += blockSize)
            blocks.push_back(bytes.data() + at);
        return blocks;
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
    MemoryCacherReadBlocks cacher;
};

void BM_CachedReaderReadUInt32(benchmark::State& state)
{
    MemoryStream stream(static_cast<uint64_t>(state.range(0)));
    for (auto _ : state)
    {
        CachedReader reader;
        reader.Reset();
        reader.Init(&stream.cacher, 0, kStreamSize);
        uint32_t sum = 0;
        for (int32_t i = 0; i < kStreamSize / 4; ++i)
        {
            uint32_t value;
            reader.Read(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        reader.End();
    }
    state.SetBytesProcessed(state.iterations() * kStreamSize);
}
BENCHMARK(BM_CachedReaderReadUInt32)->Arg(256)->Arg(7168);

void BM_MemcpyUInt32(benchmark::State& state)
{
    MemoryStream stream(256);
    for (auto _ : state)
    {
        const uint8_t* at = stream.bytes.data();
        // Makes the pointer opaque, so the compiler cannot compute the sum once and reuse it for
        // every iteration.
        benchmark::DoNotOptimize(at);
        uint32_t sum = 0;
        for (int32_t i = 0; i < kStreamSize / 4; ++i)
        {
            uint32_t value;
            std::memcpy(&value, at, 4);
            at += 4;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kStreamSize);
}
BENCHMARK(BM_MemcpyUInt32);

// Arguments: block size, range size.
void BM_CachedReaderReadRange(benchmark::State& state)
{
    MemoryStream stream(static_cast<uint64_t>(state.range(0)));
    const int64_t range = state.range(1);
    std::vector<uint8_t> out(static_cast<size_t>(range));
    for (auto _ : state)
    {
        CachedReader reader;
        reader.Reset();
        reader.Init(&stream.cacher, 0, kStreamSize);
        // Only whole ranges are read; a tail shorter than range is left out, and the byte count
        // below rounds down the same way. A range of 0 would never advance.
        for (int64_t at = 0; at + range <= kStreamSize; at += range)
            reader.ReadRange(out.data(), static_cast<uint64_t>(range));
        benchmark::DoNotOptimize(out.data());
        reader.End();
    }
    state.SetBytesProcessed(state.iterations() * (kStreamSize / range) * range);
}
// 64 divides both block sizes, so those ranges stay inside one block; 65536 spans more than nine
// blocks of 7168, so each such read crosses boundaries.
BENCHMARK(BM_CachedReaderReadRange)->Args({256, 64})->Args({7168, 64})->Args({7168, 65536})->Args({7168, kStreamSize});

void BM_MemcpyRange(benchmark::State& state)
{
    MemoryStream stream(256);
    const int64_t range = state.range(0);
    std::vector<uint8_t> out(static_cast<size_t>(range));
    for (auto _ : state)
    {
        for (int64_t at = 0; at + range <= kStreamSize; at += range)
        {
            std::memcpy(out.data(), stream.bytes.data() + at, static_cast<size_t>(range));
            // Each copy overwrites the one before; the clobber stops the compiler from dropping
            // the earlier ones.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * (kStreamSize / range) * range);
}
BENCHMARK(BM_MemcpyRange)->Arg(64)->Arg(65536)->Arg(kStreamSize);
} // namespace
