// The meta pass's dilation and downsample of a 512 x 512 albedo read-back against copying the same
// bytes once with memcpy. The image is laid out like a lightmap: square charts with empty gutters.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/GI/Enlighten/GIMetaPostProcess.h"

namespace
{
constexpr int32_t kSize = 512;

// gutter 0 covers every texel.
std::vector<uint8_t> LightmapLikeImage(int32_t gutter)
{
    std::vector<uint8_t> image(size_t(kSize) * kSize * 4, 0);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // 32-texel charts, the last gutter rows and columns of each left empty.
            if (x % 32 >= 32 - gutter || y % 32 >= 32 - gutter)
                continue;
            uint8_t* texel = &image[(size_t(y) * kSize + x) * 4];
            texel[0] = uint8_t(x);
            texel[1] = uint8_t(y);
            texel[2] = uint8_t(x ^ y);
            texel[3] = 255;
        }
    return image;
}

void BM_GIMetaPass_Memcpy(benchmark::State& state)
{
    const std::vector<uint8_t> image = LightmapLikeImage(4);
    std::vector<uint8_t> output(image.size());
    for (auto _ : state)
    {
        std::memcpy(output.data(), image.data(), image.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_GIMetaPass_DilateDownsample(benchmark::State& state)
{
    const std::vector<uint8_t> image = LightmapLikeImage(int32_t(state.range(0)));
    std::vector<uint8_t> output(image.size() / 4);
    for (auto _ : state)
    {
        PostProcessAlbedo(image.data(), kSize, kSize, 1, 1, output.data(), nullptr);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
} // namespace

BENCHMARK(BM_GIMetaPass_Memcpy);
BENCHMARK(BM_GIMetaPass_DilateDownsample)->Arg(4)->Arg(2)->Arg(0);
