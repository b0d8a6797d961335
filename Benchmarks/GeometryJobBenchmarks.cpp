// Geometry jobs that share the device's transient geometry against the work they spread: 1,000 halos
// filled by the device's jobs (and once more with their draw, which copies the strip into a dynamic
// vertex buffer chunk) next to a plain loop writing the same 21 vertices per halo on one thread; and a
// batched run of nodes through BuildAndDrawBatches next to the batch copy alone on one thread.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Grants every chunk from one block and draws nothing: what is left is the copy into the chunk.
class PlainDynamicVBO : public DynamicVBO
{
public:
    // Both blocks get their full size here, 4 MiB for vertices and 1 MiB for indices, and are not
    // resized afterwards. No allocation falls into a timed loop, and the addresses handed out by
    // GetChunk stay valid for the life of the object.
    explicit PlainDynamicVBO(GfxDevice& device) : DynamicVBO(device), m_Vertices(4 << 20), m_Indices(1 << 20) {}
    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                  GfxPrimitiveType, void** outVertices, void** outIndices) override
    {
        // The products are widened to size_t before they are compared, so a large stride times a
        // large count cannot wrap at 32 bits and pass as fitting.
        const bool fits = size_t(vertexStride) * vertexCount <= m_Vertices.size() &&
                          size_t(indexStride) * indexCount <= m_Indices.size();
        *outVertices = fits ? m_Vertices.data() : nullptr;
        // A caller without indices may pass null here, while outVertices is written
        // unconditionally and must point somewhere. On a request that doesn't fit, the pointers
        // come back null along with the false result.
        if (outIndices != nullptr)
            *outIndices = fits ? m_Indices.data() : nullptr;
        return fits;
    }
    // There is nothing to give back: every chunk starts at the beginning of the same blocks, so a
    // new chunk overwrites the one before it. Only one chunk can be in use at a time.
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(VertexDeclaration*) override { benchmark::DoNotOptimize(m_Vertices.data()); }

    static DynamicVBO* Create(GfxDevice& device) { return VZ_NEW(PlainDynamicVBO, device.GetMemoryLabel())(device); }

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint8_t> m_Indices;
};

// A recording device that records nothing, drawing through the plain chunks.
struct QuietDevice : RecordingGfxDevice
{
    QuietDevice()
    {
        // Recording is switched off so that its cost stays out of the timings. The factory is set
        // in the constructor, before a benchmark can ask the device for a chunk.
        recordCalls = false;
        SetDynamicVBOFactory(&PlainDynamicVBO::Create);
    }
};

constexpr uint32_t kHalos = 1000;
// Rounds up, so that the last, partly filled batch is counted: with 64 halos per batch, (1000 +
// 63) / 64 gives 16.
constexpr uint32_t kHaloBatches = (kHalos + kHalosPerBatch - 1) / kHalosPerBatch;
constexpr uint32_t kHaloBytes = kHaloVerticesPerHalo * kHaloVertexSize;

// 1,000 halos in view space, 2 to 50 units in front, in full batches of 64 and one of 40.
std::vector<HaloBatch> MakeHaloBatches()
{
    // The fixed seed gives each benchmark the same halos, so the job version and the plain loop
    // write the same vertices.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-10.0f, 10.0f);
    std::uniform_real_distribution<float> depth(2.0f, 50.0f);
    std::vector<HaloBatch> batches(kHaloBatches);
    for (uint32_t h = 0; h < kHalos; ++h)
    {
        // Fills the batches in order, with count serving as the next free slot; it relies on the
        // vector's value-initialised batches starting at zero. Halo 999 goes to batch 999 / 64 =
        // 15, slot 39, which leaves that batch with a count of 40.
        HaloBatch& batch = batches[h / kHalosPerBatch];
        HaloRecord& halo = batch.halos[batch.count++];
        halo = HaloRecord();
        // View space looks down the negative z axis, hence the negated depth.
        halo.viewPosition = Vector3f(spread(rng), spread(rng), -depth(rng));
        halo.size = 1.0f;
        halo.color = 0xFF80C0FFu;
    }
    return batches;
}

// The job body, run once per request and possibly on several threads at once. It takes its input
// and output only from the request at its own index, so the jobs share no writable data and need
// no lock. A request without vertex memory is skipped.
void FillHalos(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    if (request.outVertices != nullptr)
        WriteHaloBatchVertices(*static_cast<const HaloBatch*>(request.userData), false,
                               static_cast<uint8_t*>(request.outVertices));
}

// What the halo drawing asks of the device: one schedule for all batches, then its one draw.
void HaloJobs(benchmark::State& state, bool draw)
{
    QuietDevice device;
    std::vector<HaloBatch> batches = MakeHaloBatches();
    std::vector<GeometryJobRequest> requests(kHaloBatches);
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangleStrip;
    // One range spans all the halos as a single strip of 1,000 x 21 = 21,000 vertices, so the
    // batches' outputs have to lie one after another in request order.
    range.vertexCount = kHalos * kHaloVerticesPerHalo;
    GeometryJobDraw strip;
    strip.stride = kHaloVertexSize;
    strip.topology = kPrimitiveTriangleStrip;
    strip.ranges = &range;
    strip.rangeCount = 1;
    for (auto _ : state)
    {
        for (uint32_t b = 0; b < kHaloBatches; ++b)
        {
            // Requests are rebuilt on each pass, so no output pointer from the previous pass can
            // reach FillHalos. The sizes are in bytes: a full batch asks for 64 x 21 = 1,344
            // vertices and the last for 40 x 21 = 840, which adds up to the 21,000 reserved below.
            requests[b] = GeometryJobRequest();
            requests[b].vertexSize = batches[b].count * kHaloBytes;
            requests[b].userData = &batches[b];
        }
        device.ReserveTransientGeometry(TransientGeometry::kVertices, kHalos * kHaloVerticesPerHalo, kHaloVertexSize);
        GeometryJobFence fence = kGeometryJobNone;
        // The jobs read requests and batches through raw pointers. Both vectors are declared
        // outside the loop and never resized in it, so those pointers hold while jobs are running.
        device.ScheduleGeometryJobs(fence, &FillHalos, nullptr, nullptr, requests.data(), int32_t(kHaloBatches),
                                    nullptr, nullptr);
        if (draw)
            device.DrawGeometryJobBuffers(fence, strip);
        else
            device.EndGeometryJob(fence);
    }
    state.SetItemsProcessed(state.iterations() * kHalos);
}

void BM_HaloGeometryJobs(benchmark::State& state)
{
    HaloJobs(state, false);
}

void BM_HaloGeometryJobsAndDraw(benchmark::State& state)
{
    HaloJobs(state, true);
}

// The reference: the same vertices written batch after batch on the calling thread.
void BM_HaloPlainLoop(benchmark::State& state)
{
    const std::vector<HaloBatch> batches = MakeHaloBatches();
    std::vector<uint8_t> out(size_t(kHalos) * kHaloBytes);
    for (auto _ : state)
    {
        uint8_t* write = out.data();
        for (const HaloBatch& batch : batches)
        {
            // Advancing by the batch's own count, not by the batch capacity, packs the output
            // without gaps and ends exactly at the end of the buffer.
            WriteHaloBatchVertices(batch, false, write);
            write += batch.count * kHaloBytes;
        }
        // Nothing reads the output, so without this barrier the compiler could drop or merge the
        // writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHalos);
}

// Position, normal and uv (32 bytes), 200 vertices and 198 triangle indices per node.
constexpr uint32_t kNodeStride = 32;
constexpr uint32_t kNodeVertices = 200;
constexpr uint32_t kNodeIndices = 198;
// The bits are channel numbers and must match the channels that NodeRun fills in: 0, 1 and 4.
constexpr uint32_t kNodeChannels = (1u << 0) | (1u << 1) | (1u << 4);

// One mesh shared by all nodes, together with the memory it points to. The mesh holds the address
// of the sub member and the nodes hold the address of the mesh, so a NodeRun has to stay where it
// was built; a copy would still point into the original.
struct NodeRun
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    DynamicBatchingSubMesh sub;
    DynamicBatchingMesh mesh;
    std::vector<DynamicBatchingNode> nodes;

    explicit NodeRun(uint32_t nodeCount)
        : vertices(size_t(kNodeVertices) * kNodeStride), indices(kNodeIndices), nodes(nodeCount)
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        // Writes the vertex bytes as 200 x 32 / 4 = 1,600 random floats. Going through memcpy
        // avoids treating the byte buffer as a float array.
        for (size_t i = 0; i + 4 <= vertices.size(); i += 4)
        {
            const float f = d(rng);
            std::memcpy(&vertices[i], &f, 4);
        }
        for (uint32_t i = 0; i < kNodeIndices; ++i)
            indices[i] = uint16_t(i);
        sub.indexCount = kNodeIndices;
        sub.vertexCount = kNodeVertices;
        mesh.vertexCount = kNodeVertices;
        // The second value is the byte offset in the vertex: 12 bytes of position, 12 of normal
        // and 8 of uv fill the 32-byte stride exactly.
        mesh.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        mesh.channels.channels[1] = ChannelInfo{0, 12, kVertexFormatFloat, 3};
        mesh.channels.channels[4] = ChannelInfo{0, 24, kVertexFormatFloat, 2};
        mesh.subMeshes = &sub;
        mesh.subMeshCount = 1;
        mesh.vertices = vertices.data();
        mesh.vertexStride = kNodeStride;
        mesh.indices = indices.data();
        mesh.indexCount = kNodeIndices;
        mesh.hasCPUData = true;
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            // Each node gets its own translation, so the matrices differ although the mesh is the
            // same.
            nodes[n].worldMatrix.SetTranslate(Vector3f(float(n), 0, 0));
            nodes[n].mesh = &mesh;
        }
    }
};

void BM_BatchedNodeRun(benchmark::State& state)
{
    QuietDevice device;
    const NodeRun run(uint32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DynamicBatching::BuildAndDrawBatches(device, run.nodes.data(), 0, run.nodes.size(),
                                                                      kNodeChannels, kPrimitiveTriangles,
                                                                      GetJobQueueWorkerCount()));
    // Counts vertices, not nodes, which keeps the rates for 8 and 64 nodes comparable: 1,600 and
    // 12,800 per pass.
    state.SetItemsProcessed(state.iterations() * state.range(0) * kNodeVertices);
}

// The reference: one batch record of the same nodes copied on the calling thread.
void BM_BatchCopyAlone(benchmark::State& state)
{
    const NodeRun run(uint32_t(state.range(0)));
    VertexChannelsInfo layout;
    const uint32_t stride = DynamicBatching::BuildBatchLayout(run.mesh.channels, kNodeChannels, layout);
    DynamicBatching::BatchJobRecord* batch = new DynamicBatching::BatchJobRecord();
    // Clears the whole record before the fields below are set, so that whatever they don't set is
    // zero.
    std::memset(batch, 0, sizeof(*batch));
    batch->topology = kPrimitiveTriangles;
    batch->channelMask = kNodeChannels;
    batch->vertexStride = stride;
    batch->nodeCount = uint32_t(run.nodes.size());
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        batch->destOffsets[c] = layout.channels[c].offset;
        // Size in bytes of one channel in the output vertex; three floats, for example, take 4 x 3
        // = 12.
        batch->destSizes[c] = uint8_t(GetVertexFormatSize(layout.channels[c].format) * layout.channels[c].dimension);
    }
    for (uint32_t n = 0; n < batch->nodeCount; ++n)
    {
        // The matrix is copied into the entry, but vertices and indices are borrowed from run,
        // which must outlive the copying. The record's node array has to hold nodeCount entries,
        // up to 64 with the arguments registered below.
        DynamicBatching::BatchNodeEntry& node = batch->nodes[n];
        node.matrix = run.nodes[n].worldMatrix;
        node.vertices = run.vertices.data();
        node.indices = run.indices.data();
        node.vertexCount = kNodeVertices;
        node.indexCount = kNodeIndices;
        node.sourceStride = kNodeStride;
        for (int c = 0; c < kShaderChannelCount; ++c)
            node.sourceOffsets[c] = run.mesh.channels.channels[c].offset;
    }
    // Output for the whole batch is allocated before timing starts. With 64 nodes that is 12,800
    // vertices and 12,672 indices.
    std::vector<uint8_t> vertexOut(size_t(batch->nodeCount) * kNodeVertices * stride);
    std::vector<uint16_t> indexOut(size_t(batch->nodeCount) * kNodeIndices);
    for (auto _ : state)
    {
        DynamicBatching::CopyBatch(*batch, vertexOut.data(), indexOut.data());
        benchmark::ClobberMemory();
    }
    delete batch;
    state.SetItemsProcessed(state.iterations() * state.range(0) * kNodeVertices);
}
} // namespace

namespace
{
// The queue for each run, as the program once kept it for the whole run.
void StartJobs(const benchmark::State&)
{
    // Setup and teardown run outside the timed region, around each run of a benchmark.
    CreateJobQueue("GeometryJobs", "Worker", -1);
}

void StopJobs(const benchmark::State&)
{
    DestroyJobQueue();
}
} // namespace

// Wall time is needed because work done on the worker threads would not show in the calling
// thread's CPU time. The single-threaded references use it too, so the rates compare.
BENCHMARK(BM_HaloGeometryJobs)->Setup(StartJobs)->Teardown(StopJobs)->UseRealTime();
BENCHMARK(BM_HaloGeometryJobsAndDraw)->Setup(StartJobs)->Teardown(StopJobs)->UseRealTime();
BENCHMARK(BM_HaloPlainLoop)->Setup(StartJobs)->Teardown(StopJobs)->UseRealTime();
BENCHMARK(BM_BatchedNodeRun)->Setup(StartJobs)->Teardown(StopJobs)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_BatchCopyAlone)->Setup(StartJobs)->Teardown(StopJobs)->Arg(8)->Arg(64)->UseRealTime();
