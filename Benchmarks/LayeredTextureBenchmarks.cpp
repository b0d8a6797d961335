// A 2D array of sixteen 256 x 256 RGBA32 slices and a 64 x 64 x 64 RGBA32 volume made afresh and
// applied (their mip chains rebuilt and the whole block handed to the device) on the null device;
// each against the allocation, fill and release of a block of the same size (the floor of a fresh
// block).
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"

namespace
{
constexpr int32_t kArraySide = 256;
constexpr int32_t kArraySlices = 16;
constexpr int32_t kVolumeSide = 64;

void EnsureEngine()
{
    static const bool ready = []
    {
        StartBenchmarkEngine(EngineStart::kClasses);
        SetGfxDevice(CreateNullGfxDevice());
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
            });
        // Both kinds on, for this file only.
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        AtBenchmarkObjectModelRelease([kept = caps] { GetGraphicsCapsForUpdate() = kept; });
        if (caps.maxTextureSize < kArraySide)
            caps.maxTextureSize = kArraySide;
        caps.maxTextureArraySlices = kArraySlices;
        caps.has3DTextures = true;
        return true;
    }();
    (void)ready;
}

template <class T> T& NewTexture()
{
    T& texture =
        *static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    texture.ResetFields();
    texture.SetIsReadable(true);
    return texture;
}

// Made afresh and applied with its mips each iteration; false when a step was refused.
template <class T, class Init> bool MakeAndApply(benchmark::State& state, Init init)
{
    EnsureEngine();
    T& texture = NewTexture<T>();
    uint64_t bytes = 0;
    bool made = true;
    for (auto _ : state)
    {
        made = init(texture);
        if (!made)
            break;
        texture.Apply(true);
        bytes = texture.GetDataSize();
        benchmark::DoNotOptimize(texture.GetData());
    }
    const bool uploaded = texture.IsUploaded();
    DestroySingleObject(&texture);
    if (!made || !uploaded)
        return false;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    return true;
}

void BM_Texture2DArrayMadeAndApplied(benchmark::State& state)
{
    if (!MakeAndApply<Texture2DArray>(
            state, [](Texture2DArray& texture)
            { return texture.InitTexture(kArraySide, kArraySide, kArraySlices, kTexFormatRGBA32, true); }))
        state.SkipWithError("the array was refused or not uploaded");
}
BENCHMARK(BM_Texture2DArrayMadeAndApplied)->Unit(benchmark::kMicrosecond);

void BM_Texture3DMadeAndApplied(benchmark::State& state)
{
    if (!MakeAndApply<Texture3D>(
            state, [](Texture3D& texture)
            { return texture.InitTexture(kVolumeSide, kVolumeSide, kVolumeSide, kTexFormatRGBA32, true); }))
        state.SkipWithError("the volume was refused or not uploaded");
}
BENCHMARK(BM_Texture3DMadeAndApplied)->Unit(benchmark::kMicrosecond);

// RGBA32 with the whole chain: a 256 x 256 slice and its levels, a 64-sided volume and its levels.
uint64_t ChainBytes(int32_t side, bool volume)
{
    uint64_t total = 0;
    for (uint64_t s = static_cast<uint64_t>(side); s >= 1; s /= 2)
        total += 4u * s * s * (volume ? s : 1u);
    return total;
}

void BlockFilled(benchmark::State& state, uint64_t bytes)
{
    for (auto _ : state)
    {
        auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
        std::memset(block, 0xFF, static_cast<size_t>(bytes));
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ArrayBlockFilled(benchmark::State& state)
{
    BlockFilled(state, ChainBytes(kArraySide, false) * kArraySlices);
}
BENCHMARK(BM_ArrayBlockFilled)->Unit(benchmark::kMicrosecond);

void BM_VolumeBlockFilled(benchmark::State& state)
{
    BlockFilled(state, ChainBytes(kVolumeSide, true));
}
BENCHMARK(BM_VolumeBlockFilled)->Unit(benchmark::kMicrosecond);
} // namespace
