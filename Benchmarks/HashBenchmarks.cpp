/*
 * Measures the throughput of the engine's CRC-32, CityHash64 and SpookyHash128, with zlib's crc32
 * as the reference. Each benchmark takes its input length from the registered argument, hashes the
 * same shared pseudo-random bytes and reports bytes per second. The engine's CRC needs the static
 * initialisers to have run, so its registration alone has a set-up step.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include <zlib.h>
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/CityHash.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
// The returned buffer may be longer than asked for, so callers must pass their own size on. Growth
// can move the bytes, so a pointer from an earlier call must not be kept.
const std::vector<uint8_t>& Data(size_t size)
{
    static std::vector<uint8_t> data;
    if (data.size() < size)
    {
        data.resize(size);
        // The sequence restarts from one seed at each growth, so a given prefix has the same bytes
        // whatever the buffer's length. The seed must not be zero, or the xorshift would yield
        // only zeros.
        uint32_t x = 2463534242u;
        for (uint8_t& b : data)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<uint8_t>(x);
        }
    }
    return data;
}

// The CRC table is built by static initialisation, as at player start-up.
void RunInitializers(const benchmark::State&)
{
    RunStaticInitializers();
}

void BM_Crc32Update(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const uint8_t* bytes = Data(size).data();
    for (auto _ : state)
    {
        uint32_t crc = Crc32Begin();
        Crc32Update(crc, bytes, bytes + size);
        benchmark::DoNotOptimize(Crc32End(crc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_ZlibCrc32(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const uint8_t* bytes = Data(size).data();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(size)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_CityHash64(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const uint8_t* bytes = Data(size).data();
    for (auto _ : state)
        benchmark::DoNotOptimize(CityHash64(bytes, size));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_SpookyHash128(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const uint8_t* bytes = Data(size).data();
    for (auto _ : state)
    {
        uint64_t h1 = 0, h2 = 0;
        SpookyHash128(bytes, size, &h1, &h2);
        // Combining both halves keeps the whole 128-bit result in use.
        benchmark::DoNotOptimize(h1 ^ h2);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
} // namespace

// The sizes run from a 12-byte key to 1 MiB (1,048,576 bytes), showing both the cost per call and
// the bulk speed.
BENCHMARK(BM_Crc32Update)->Setup(RunInitializers)->Arg(12)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(12)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_CityHash64)->Arg(12)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_SpookyHash128)->Arg(12)->Arg(64)->Arg(4096)->Arg(1 << 20);
