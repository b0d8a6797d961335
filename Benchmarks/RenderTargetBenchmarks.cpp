/*
 * Times three engine operations, each next to a simple reference: borrowing and returning a
 * temporary render texture against a hash map round trip, creating the built-in textures against a
 * memset, and TransformAABB against a handwritten loop. The two benchmarks that reach textures
 * call SetUpEngine first, which starts the engine and installs a recording graphics device once
 * per process. The others work on local data only. The two box benchmarks get identical input from
 * MakeBoxes and MakeMatrix, so their times can be compared directly.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Also serves as the flag that set-up has happened: once it is non-null, SetUpEngine returns at
// once.
RecordingGfxDevice* s_Device = nullptr;

void SetUpEngine()
{
    if (s_Device != nullptr)
        return;
    // The camera class, linked with the render textures, registers message handlers.
    StartBenchmarkEngine(EngineStart::kMessages);
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Adds the sample and render bits to each format's mask and leaves bits already set alone, so
    // format support does not depend on what the recording device would report.
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageRender);
    caps.npotRenderTextureSupport = 2;
    s_Device = new RecordingGfxDevice();
    // The device's call log would dominate what is timed.
    s_Device->recordCalls = false;
    SetGfxDevice(s_Device);
    // Let go of the device unless a later file installed its own.
    AtBenchmarkObjectModelRelease(
        [device = GetUncheckedGfxDevice()]
        {
            if (GetUncheckedGfxDevice() == device)
                SetGfxDevice(nullptr);
        });
}

void BM_TempBufferBorrowAndReturn(benchmark::State& state)
{
    SetUpEngine();
    RenderBufferManager& manager = GetRenderBufferManager();
    // One borrow and return before the loop keeps first-time creation out of the timing. The loop
    // then asks with the same arguments, so it measures reuse.
    GetRenderBufferManager().ReleaseTempBuffer(manager.GetTempBuffer(512, 512, 2, 0, 0, 0, 1, 0));
    for (auto _ : state)
    {
        RenderTexture* texture = manager.GetTempBuffer(512, 512, 2, 0, 0, 0, 1, 0);
        manager.ReleaseTempBuffer(texture);
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_TempBufferBorrowAndReturn);

struct DescHash
{
    size_t operator()(const RenderTextureDesc& desc) const { return RenderTextureDescHash()(desc); }
};

// The map holds exactly one entry at the start of each iteration, so find always succeeds and the
// iterator can be used without an end check.
void BM_UnorderedMapFindAndInsert(benchmark::State& state)
{
    std::unordered_map<RenderTextureDesc, int, DescHash> map;
    RenderTextureDesc desc;
    desc.width = desc.height = 512;
    map.emplace(desc, 1);
    for (auto _ : state)
    {
        auto it = map.find(desc);
        // Copied out before the erase, which invalidates the iterator.
        const int value = it->second;
        map.erase(it);
        map.emplace(desc, value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_UnorderedMapFindAndInsert);

void BM_InitializeBuiltinTextures(benchmark::State& state)
{
    SetUpEngine();
    for (auto _ : state)
    {
        InitializeBuiltinTextures();
        // Only the creation is timed. Cleaning up and deleting the leftover textures happens while
        // the clock is stopped, so the next iteration has to create them again.
        state.PauseTiming();
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Texture, objects, false);
        CleanupBuiltinTextures();
        for (Object* object : objects)
            if (object->GetHideFlags() == 125 || object->GetHideFlags() == 61)
                DeleteObject(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitializeBuiltinTextures)->Unit(benchmark::kMicrosecond);

// The pixel bytes the built-in textures hold (2D at their sizes, cubes, dither masks).
void BM_MemsetBuiltinBytes(benchmark::State& state)
{
    // The terms add up to 43,696 bytes, of which the last one alone gives 32,768.
    const size_t bytes = 4 * 4 * 4 * 6 + 16 * 16 * 4 + 256 * 2 * 4 + 64 * 64 + 1024 * 2 + 4 * 6 * 2 + 16 * 16 * 4 +
                         4 * 64 + 256 * 64 * 2;
    std::vector<uint8_t> buffer(bytes);
    for (auto _ : state)
    {
        std::memset(buffer.data(), 0x7F, buffer.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetBuiltinBytes)->Unit(benchmark::kMicrosecond);

// The values depend only on the index, so each call returns the same boxes. Box 8, for example,
// has its centre at (8, 1, 1).
std::vector<AABB> MakeBoxes()
{
    std::vector<AABB> boxes(4096);
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = AABB(Vector3f(float(i), float(i % 7), 1.0f), Vector3f(1.0f, 2.0f, 0.5f));
    return boxes;
}

// Fills the elements with 0.1 to 1.6 in storage order. All are positive, so the absolute values in
// BM_PlainAABBLoop change no result here but still cost their time.
Matrix4x4f MakeMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = 0.1f * float(i + 1);
    return m;
}

void BM_TransformAABB(benchmark::State& state)
{
    const std::vector<AABB> boxes = MakeBoxes();
    std::vector<AABB> out(boxes.size());
    const Matrix4x4f m = MakeMatrix();
    for (auto _ : state)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            TransformAABB(boxes[i], m, out[i]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransformAABB);

void BM_PlainAABBLoop(benchmark::State& state)
{
    const std::vector<AABB> boxes = MakeBoxes();
    std::vector<AABB> out(boxes.size());
    const Matrix4x4f m = MakeMatrix();
    for (auto _ : state)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const Vector3f& c = boxes[i].center;
            const Vector3f& e = boxes[i].extent;
            for (int r = 0; r < 3; ++r)
            {
                // The matrix is stored by columns, so row r is found at r, r + 4, r + 8 and r +
                // 12. For box 0, with centre (0, 0, 1), row 0 gives 0.9 * 1 + 1.3 = 2.2.
                out[i].center[r] = m.m_Data[r] * c.x + m.m_Data[r + 4] * c.y + m.m_Data[r + 8] * c.z + m.m_Data[r + 12];
                // Extents take absolute coefficients and no translation, which keeps them
                // non-negative and the box enclosing under rotation or mirroring. For box 0, row 0
                // gives 0.1 * 1 + 0.5 * 2 + 0.9 * 0.5 = 1.55.
                out[i].extent[r] = std::fabs(m.m_Data[r]) * e.x + std::fabs(m.m_Data[r + 4]) * e.y +
                                   std::fabs(m.m_Data[r + 8]) * e.z;
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainAABBLoop);
} // namespace
