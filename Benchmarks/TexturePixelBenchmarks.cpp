/*
 * Times whole-image reads and writes of 32-bit pixels through the managed texture class, with a
 * plain memcpy as the yardstick. The two managed benchmarks share one texture, made on first use
 * together with the scripting runtime and a recording graphics device; when the runtime does not
 * start they are skipped. The three count the same bytes per iteration, so their rates compare
 * directly.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// A readable texture's 32-bit pixels read and written whole through the managed Texture2D, against
// memcpy of the same bytes.
namespace
{
constexpr int32_t kSide = 256;
// 256 * 256 * 4 = 262144 bytes, widened to size_t before multiplying.
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

// Print hook for the time of the start-up only; Texture removes it before anything is timed.
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

RecordingGfxDevice* g_Device = nullptr;

// Runs its setup once and keeps the outcome, null included, so a failed start is not repeated by
// the next benchmark.
VuruzEngine_Texture2D* Texture()
{
    static VuruzEngine_Texture2D* texture = [] {
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        VuruzEngine_Texture2D* made = nullptr;
        if (EnsureScriptingTestRuntime() && CreateDefaultTestMonoManager() != nullptr)
        {
            GraphicsCaps& caps = GetGraphicsCapsForUpdate();
            // Adds the sampling bit to each format and leaves the other bits as they are. It comes
            // before the constructor, so the texture is made under these capabilities.
            for (uint32_t& usage : caps.formatUsage)
                usage |= 1u << GraphicsCaps::kFormatUsageSample;
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
            made = reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
            // Held by a strong handle: the collector must not take it between iterations.
            scripting_gchandle_new(&made->base.base.header, false);
            Texture2D_ctor(made, kSide, kSide, 4, false);
        }
        SetPrintHook(nullptr);
        return made;
    }();
    return texture;
}

void BM_GetPixels32Managed(benchmark::State& state)
{
    VuruzEngine_Texture2D* texture = Texture();
    if (texture == nullptr)
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
        benchmark::DoNotOptimize(Texture2D_GetPixels32(texture, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_GetPixels32Managed);

void BM_SetPixels32Managed(benchmark::State& state)
{
    VuruzEngine_Texture2D* texture = Texture();
    if (texture == nullptr)
        return state.SkipWithError("scripting start-up");
    // Fetched once outside the loop, so that only the writing is timed. The texture gets back
    // pixels of its own size and layout.
    ScriptingArray* colors = Texture2D_GetPixels32(texture, 0);
    // Keeps the array from being collected while the loop reuses it.
    scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(colors), false);
    // No Apply follows, so handing the pixels on to the device is not part of the figure.
    for (auto _ : state)
        Texture2D_SetPixels32(texture, colors, 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_SetPixels32Managed);

void BM_MemcpyPixels(benchmark::State& state)
{
    std::vector<uint8_t> from(kBytes, 7), to(kBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), kBytes);
        // Giving away the pointer and then clobbering memory makes the copied bytes count as used;
        // otherwise the compiler could drop the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_MemcpyPixels);
} // namespace
