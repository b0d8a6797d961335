// One dynamic vertex buffer chunk of quads (get, write, convert to triangles, draw) on a device whose
// buffers are plain memory, next to a memcpy of the bytes the chunk ends up holding.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
constexpr uint32_t kStride = 24;

// args: quad count, indexed (1) or not
void BM_DynamicVBOQuadChunk(benchmark::State& state)
{
    const uint32_t quads = uint32_t(state.range(0));
    const bool indexed = state.range(1) != 0;
    GetGraphicsCapsForUpdate().hasNativeQuads = false;
    RecordingGfxDevice device;
    device.recordCalls = false;
    DynamicVBO* vbo = DynamicVBO::Create(device);
    const std::vector<uint8_t> vertices(size_t(quads) * 4 * kStride, 7);
    std::vector<uint16_t> quadIndices(size_t(quads) * 4);
    for (size_t i = 0; i < quadIndices.size(); ++i)
        quadIndices[i] = uint16_t(i);
    for (auto _ : state)
    {
        void* vertexOut = nullptr;
        uint16_t* indexOut = nullptr;
        vbo->GetChunkWith16BitIndices(kStride, quads * 4, indexed ? quads * 4 : 0, kPrimitiveQuads, &vertexOut, &indexOut);
        std::memcpy(vertexOut, vertices.data(), vertices.size());
        if (indexed)
            std::memcpy(indexOut, quadIndices.data(), quadIndices.size() * 2);
        vbo->ReleaseChunk(quads * 4, indexed ? quads * 4 : 0);
        vbo->DrawChunk(nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (vertices.size() + size_t(quads) * 12));
    vbo->ReleaseBuffers();
    VZ_DELETE(vbo, device.GetMemoryLabel());
}

// The vertex bytes and the triangle index bytes of the same chunk, copied.
void BM_MemcpyQuadChunkBytes(benchmark::State& state)
{
    const uint32_t quads = uint32_t(state.range(0));
    const std::vector<uint8_t> source(size_t(quads) * (4 * kStride + 12), 7);
    std::vector<uint8_t> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
} // namespace

BENCHMARK(BM_DynamicVBOQuadChunk)->ArgsProduct({{4096}, {0, 1}});
BENCHMARK(BM_MemcpyQuadChunkBytes)->Arg(4096);
