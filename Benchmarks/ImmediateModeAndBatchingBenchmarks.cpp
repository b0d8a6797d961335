// Immediate-mode vertex appends next to a memcpy of the same 88-byte vertices, and the dynamic-batching
// copy job next to a plain four-wide 4x4 transform of the same vertices (positions and normals, the rest
// copied).
#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Hands out one preallocated chunk and does nothing else, so only the appends are measured.
class PlainDynamicVBO : public DynamicVBO
{
public:
    // One mebibyte holds 11,915 vertices of 88 bytes, more than the 7,680 appended in one
    // iteration.
    explicit PlainDynamicVBO(GfxDevice& device) : DynamicVBO(device), m_Memory(1 << 20) {}
    // Every call hands out the same memory from its start, so a new chunk overwrites the last one.
    // The size is computed as size_t to avoid 32-bit overflow; a request that doesn't fit yields a
    // null pointer and false.
    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t, uint32_t, GfxPrimitiveType, void** outVertices,
                  void** outIndices) override
    {
        *outVertices = size_t(vertexStride) * vertexCount <= m_Memory.size() ? m_Memory.data() : nullptr;
        // Index memory is never supplied: a caller that asks for it gets null, while the result
        // depends on the vertices alone.
        if (outIndices != nullptr)
            *outIndices = nullptr;
        return *outVertices != nullptr;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    // Draws nothing, but marks the buffer as used so the appended vertices count as needed.
    void DrawChunk(VertexDeclaration*) override { benchmark::DoNotOptimize(m_Memory.data()); }

    static DynamicVBO* Create(GfxDevice& device) { return VZ_NEW(PlainDynamicVBO, device.GetMemoryLabel())(device); }

private:
    std::vector<uint8_t> m_Memory;
};

// 7,680 vertices make 2,560 whole triangles and fill the 768-vertex chunk of the memcpy benchmark
// exactly ten times.
constexpr uint32_t kImmediateVertices = 768 * 10;

void BM_ImmediateVertexAppend(benchmark::State& state)
{
    RecordingGfxDevice device;
    // Installed before ImmediateModeData is built on the device, so the appends land in the plain
    // buffer.
    device.SetDynamicVBOFactory(&PlainDynamicVBO::Create);
    device.shaderActive[kShaderFragment] = true;
    ImmediateModeData immediate(device);
    for (auto _ : state)
    {
        // Clears what the previous iteration recorded, so the record doesn't grow with the
        // iteration count.
        device.ClearCalls();
        immediate.Begin(kPrimitiveTriangles, 0xFF);
        for (uint32_t i = 0; i < kImmediateVertices; ++i)
            immediate.Vertex(static_cast<float>(i), 1.0f, 2.0f);
        // Begin and End are timed too, their cost spread over all the vertices of the iteration.
        immediate.End();
    }
    state.SetItemsProcessed(state.iterations() * kImmediateVertices);
    state.SetBytesProcessed(state.iterations() * kImmediateVertices * sizeof(ImmediateVertex));
}

// The same bytes: the current vertex with a new position copied whole, one vertex at a time.
void BM_MemcpyImmediateVertices(benchmark::State& state)
{
    std::vector<uint8_t> chunk(size_t(768) * sizeof(ImmediateVertex));
    ImmediateVertex current = {};
    for (auto _ : state)
    {
        uint8_t* write = chunk.data();
        for (uint32_t i = 0; i < kImmediateVertices; ++i)
        {
            // Only the position changes; the other attributes are copied along unchanged, as an
            // append does with the current vertex.
            current.position = Vector3f(static_cast<float>(i), 1.0f, 2.0f);
            std::memcpy(write, &current, sizeof(current));
            write += sizeof(current);
            // The equality test is enough because the buffer is a whole number of vertices long.
            // As 7,680 is a multiple of 768, each iteration also ends with the write pointer back
            // at the start.
            if (write == chunk.data() + chunk.size())
            {
                // Marks the full chunk as used before it is overwritten; otherwise its stores
                // could be removed as dead.
                benchmark::DoNotOptimize(chunk.data());
                write = chunk.data();
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kImmediateVertices);
    state.SetBytesProcessed(state.iterations() * kImmediateVertices * sizeof(ImmediateVertex));
}

// Position, normal, colour, uv: the usual sprite-less mesh vertex of the batcher (36 bytes).
constexpr uint32_t kStride = 36;
// Rebased indices are 16 bits wide, which limits a batch to 262 such nodes (65,500 vertices). The
// largest run here, 64 nodes, has 16,000.
constexpr uint32_t kVerticesPerNode = 250;

// Input shared by the batch job and its reference, so both transform identical data. The batch
// record points into this object's own vectors, so a copy of the struct would still refer to the
// original's memory.
struct BatchInput
{
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> indexOut;
    DynamicBatching::BatchJobRecord batch;
    Matrix4x4f matrix;

    // The initialisers read the sizes of earlier members, so the declaration order matters. 250 /
    // 3 * 3 gives 249 indices per node, or 1,992 output indices for 8 nodes. The 16 extra
    // destination bytes leave room for a four-float store that runs past the last vertex.
    explicit BatchInput(uint32_t nodeCount)
        : source(size_t(nodeCount) * kVerticesPerNode * kStride), destination(source.size() + 16),
          indices(kVerticesPerNode / 3 * 3), indexOut(indices.size() * nodeCount)
    {
        // A fixed seed gives every run the same vertices and matrix.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (size_t i = 0; i + 4 <= source.size(); i += 4)
        {
            const float f = d(rng);
            std::memcpy(&source[i], &f, 4);
        }
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(i);
        matrix.SetIdentity();
        // Randomises the first three columns; the fourth keeps 0, 0, 0, 1 from the identity.
        for (int i = 0; i < 12; ++i)
            matrix[i] = d(rng);

        // Must come before the assignments below; it zeroes the fields they leave out.
        std::memset(&batch, 0, sizeof(batch));
        batch.topology = kPrimitiveTriangles;
        // Channels 0, 1, 3 and 4 are present. Channel 2 is not, hence its zero offset and size
        // below.
        batch.channelMask = (1u << 0) | (1u << 1) | (1u << 3) | (1u << 4);
        batch.vertexStride = kStride;
        batch.nodeCount = nodeCount;
        // The channels are packed without gaps: 0 + 12 = 12, 12 + 12 = 24, 24 + 4 = 28, and 28 + 8
        // = 36, which is kStride.
        const uint8_t offsets[5] = {0, 12, 0, 24, 28};
        const uint8_t sizes[5] = {12, 12, 0, 4, 8};
        for (int c = 0; c < 5; ++c)
        {
            batch.destOffsets[c] = offsets[c];
            batch.destSizes[c] = sizes[c];
        }
        // The node count is not checked against the length of the nodes array, so callers must
        // keep it within that. Nodes share the matrix and the indices, but each has its own 9,000
        // bytes of vertices.
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            DynamicBatching::BatchNodeEntry& node = batch.nodes[n];
            node.matrix = matrix;
            node.vertices = source.data() + size_t(n) * kVerticesPerNode * kStride;
            node.indices = indices.data();
            node.vertexCount = kVerticesPerNode;
            node.indexCount = static_cast<uint32_t>(indices.size());
            node.sourceStride = kStride;
            for (int c = 0; c < 5; ++c)
                node.sourceOffsets[c] = offsets[c];
        }
    }
};

// The argument is the node count: 8 gives 2,000 vertices per iteration and 64 gives 16,000.
// Building the input is not timed.
void BM_BatchCopyJob(benchmark::State& state)
{
    BatchInput input(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        DynamicBatching::CopyBatch(input.batch, input.destination.data(), input.indexOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kVerticesPerNode);
}

// The reference: per vertex a 4x4 point and direction transform with SSE and a copy of the other
// 12 bytes, plus the same rebased index copy.
void BM_PlainSimdTransform(benchmark::State& state)
{
    BatchInput input(static_cast<uint32_t>(state.range(0)));
    const float* m = input.matrix.m_Data;
    for (auto _ : state)
    {
        // The four matrix columns are loaded once per iteration, which works only because all
        // nodes have the same matrix.
        const __m128 c0 = _mm_loadu_ps(m), c1 = _mm_loadu_ps(m + 4), c2 = _mm_loadu_ps(m + 8),
                     c3 = _mm_loadu_ps(m + 12);
        uint16_t* indexOut = input.indexOut.data();
        for (uint32_t n = 0; n < input.batch.nodeCount; ++n)
        {
            const uint8_t* src = input.batch.nodes[n].vertices;
            uint8_t* dst = input.destination.data() + size_t(n) * kVerticesPerNode * kStride;
            for (uint32_t v = 0; v < kVerticesPerNode; ++v, src += kStride, dst += kStride)
            {
                float p[6];
                std::memcpy(p, src, sizeof(p));
                // c0 * x + c1 * y + c2 * z + c3, with w taken as 1.
                __m128 pos = _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p[0])), _mm_mul_ps(c1, _mm_set1_ps(p[1]))),
                               _mm_mul_ps(c2, _mm_set1_ps(p[2]))),
                    c3);
                // A direction leaves out c3, so translation doesn't affect the normal.
                __m128 nrm =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p[3])), _mm_mul_ps(c1, _mm_set1_ps(p[4]))),
                               _mm_mul_ps(c2, _mm_set1_ps(p[5])));
                // The order of these writes matters. Each store writes 16 bytes for a 12-byte
                // value: the position spills into bytes 12 to 15, which the normal then
                // overwrites, and the normal spills into 24 to 27, which the final copy restores.
                _mm_storeu_ps(reinterpret_cast<float*>(dst), pos);
                _mm_storeu_ps(reinterpret_cast<float*>(dst + 12), nrm);
                std::memcpy(dst + 24, src + 24, 12);
            }
            // Moves the node's indices to its place in the merged vertices: for node 2 the base is
            // 500, so index 7 becomes 507.
            const uint16_t base = static_cast<uint16_t>(n * kVerticesPerNode);
            for (size_t i = 0; i < input.indices.size(); ++i)
                *indexOut++ = static_cast<uint16_t>(input.indices[i] + base);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kVerticesPerNode);
}
} // namespace

BENCHMARK(BM_ImmediateVertexAppend);
BENCHMARK(BM_MemcpyImmediateVertices);
BENCHMARK(BM_BatchCopyJob)->Arg(8)->Arg(64);
// Takes the same node counts as the batch job, so the results can be compared pair by pair.
BENCHMARK(BM_PlainSimdTransform)->Arg(8)->Arg(64);
