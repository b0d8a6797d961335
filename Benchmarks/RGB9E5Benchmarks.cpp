// The exhaustive RGB9E5 round trip, decoded and encoded again, in windows of 2^22 successive words
// (1024 iterations walk all 2^32), against memcpy of the same bytes: the memory-bandwidth bound of a
// conversion that reads and writes one word per texel.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Format/RGB9E5.h"

namespace
{
constexpr uint32_t kWords = 1u << 22; // 16 MiB per pass, beyond the caches

void BM_RGB9E5RoundTrip(benchmark::State& state)
{
    std::vector<uint32_t> out(kWords);
    uint32_t base = 0;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kWords; ++i)
        {
            ColorRGBAf colour;
            DecodeRGB9E5(base + i, colour);
            EncodeRGB9E5(colour, out[i]);
        }
        base += kWords;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWords) * 4);
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<uint32_t> in(kWords, 0x12345678u), out(kWords);
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), kWords * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWords) * 4);
}
} // namespace

BENCHMARK(BM_RGB9E5RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
