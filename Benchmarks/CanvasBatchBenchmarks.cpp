// A canvas's batch rebuild over 2,000 element records (gather, depths, sort, batches, on the calling
// thread) next to std::sort of 2,000 sort keys; the vertex writer over those elements next to a
// memcpy of the bytes it writes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchVertices.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/UI/UIStructs.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Each record is one quad, so the scene has 8,000 vertices and 12,000 indices; the vertex numbers
// still fit a uint16_t index buffer.
constexpr uint32_t kRecords = 2000;

// A menu-like canvas: rows of quads, every element overlapping its left neighbour, two materials and
// four textures, so depths, batches and draw calls all vary.
struct Scene
{
    std::vector<CanvasRenderRecord> records;
    Mesh* mesh = nullptr;
};

// Built on the first call and kept until the program ends, so the benchmarks that call it share
// one scene. The start-up calls come first because Produce below needs the types registered and
// initialized.
Scene& TheScene()
{
    static Scene* scene = [] {
        TakeBenchmarkObjectModel(__FILE__);
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        Scene* s = new Scene();
        Material* materials[2];
        for (Material*& m : materials)
            m = static_cast<Material*>(
                Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        s->mesh = static_cast<Mesh*>(Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}};
        s->mesh->SetVertices(positions, 4);
        const ColorRGBA32 colors[4] = {{200, 180, 160, 255}, {200, 180, 160, 255}, {200, 180, 160, 255}, {200, 180, 160, 255}};
        s->mesh->SetColors32(colors, 4);
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        s->mesh->SetUVs(0, uvs, 2, 4);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        s->mesh->SetIndexBuffer(indices, sizeof(indices));
        // The reference taken here covers the loop that hands the pointer to the records; Release
        // gives it back only afterwards.
        SharedMeshData* shared = s->mesh->AcquireSharedMeshData();
        s->records.resize(kRecords);
        for (uint32_t i = 0; i < kRecords; ++i)
        {
            CanvasRenderRecord& r = s->records[i];
            r = MakeEmptyCanvasRenderRecord();
            SetCanvasRecordMesh(r, shared);
            r.recordIndex = int32_t(i);
            r.instructionCount = 1;
            // The material changes every five elements and the texture with each one: i = 7 gets
            // the second material and texture 4.
            r.materialIDs[0] = materials[(i / 5) % 2]->GetInstanceID();
            r.textureID = int32_t(1 + i % 4);
            r.subMeshes[0].vertexCount = 4;
            r.subMeshes[0].indexCount = 6;
            // Fifty elements per row, 40 rows. A step of 20 with a width of 30 overlaps neighbours
            // by 10, while rows 40 apart and 30 high never touch: i = 51 sits at (20, 40).
            const float x = float(i % 50) * 20, y = float(i / 50) * 40;
            r.canvasBounds = MinMaxAABB{Vector3f(x, y, 0), Vector3f(x + 30, y + 30, 0)};
            // The signs let one component-wise less-than, rectA of one element against rectB of
            // another, decide overlap. Elements 0 and 1: (0, 0, -30, -30) is below (50, 30, -20,
            // 0) throughout, so they overlap. Element 2 has rectB (70, 30, -40, 0), and -30 < -40
            // fails.
            r.rectA = Vector4f(x, y, -(x + 30), -(y + 30));
            r.rectB = Vector4f(x + 30, y + 30, -x, -y);
            r.rendererToCanvas.SetTranslate(Vector3f(x, y, 0));
        }
        shared->Release();
        return s;
    }();
    return *scene;
}

const CanvasBatchParameters kParameters{1, 0.1f, 100, 0};

void BM_CanvasBatchBuild2000(benchmark::State& state)
{
    Scene& scene = TheScene();
    CanvasBatchData data;
    for (auto _ : state)
    {
        ScheduleCanvasBatchJobs(data, kRecords, scene.records.data(), kRecords * 4, kRecords * 6, kParameters);
        // The batches may be read only after this fence; the next iteration also schedules into
        // the same data.
        SyncFence(data.batchFence);
        benchmark::DoNotOptimize(data.batches.data());
    }
    state.counters["batches"] = double(data.batches.size());
    state.counters["drawCalls"] = double(data.usedDrawCalls);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
    ClearCanvasBatchData(data);
}
BENCHMARK(BM_CanvasBatchBuild2000);

void BM_StdSortOf2000SortRecords(benchmark::State& state)
{
    // The fixed seed gives the same keys on every run.
    std::mt19937 random(84);
    std::vector<CanvasSortRecord> keys(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i)
        keys[i] = CanvasSortRecord{int32_t(i), int32_t(random() % 8), int32_t(random() % 2), uint32_t(random() % 4)};
    std::vector<CanvasSortRecord> work(kRecords);
    for (auto _ : state)
    {
        // Each pass has to start from the unsorted keys, so the copy is timed too; work already
        // has the size and needs no allocation.
        work = keys;
        // The batcher's key order as a plain std::sort.
        SortCanvasInstructionsByComparison(work.data(), work.data() + work.size());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(BM_StdSortOf2000SortRecords);

// The copy orders the batch job writes for the scene, kept with their mesh references.
std::vector<CanvasVertexCopy> CopyOrders()
{
    Scene& scene = TheScene();
    std::vector<CanvasInstruction> gathered(kRecords), sorted(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i)
    {
        FillCanvasInstruction(scene.records[i], 0, true, gathered[i]);
        gathered[i].index = i;
    }
    OrderCanvasInstructions(gathered.data(), kRecords, sorted.data(), 100);
    std::vector<CanvasVertexCopy> copies(kRecords);
    CanvasBatchData data;
    // Fills one copy order per instruction. Their mesh references outlive data, which is cleared
    // next, so the caller must release each of them once.
    BuildCanvasBatches(data, sorted.data(), kRecords, copies.data(), false);
    ClearCanvasBatchData(data);
    return copies;
}

// arg: additional shader channels (0: 24-byte vertices, 31: 76-byte vertices)
void BM_CanvasVertexJob(benchmark::State& state)
{
    const int32_t channels = int32_t(state.range(0));
    const std::vector<CanvasVertexCopy> copies = CopyOrders();
    // For channels 0 this is 2,000 * 4 * 24 = 192,000 vertex bytes; with 24,000 bytes of indices,
    // 216,000 per iteration.
    std::vector<uint8_t> vertices(size_t(kRecords) * 4 * GetCanvasVertexStride(channels));
    std::vector<uint16_t> indices(size_t(kRecords) * 6);
    for (auto _ : state)
    {
        WriteCanvasBatchVertices(copies.data(), kRecords, vertices.data(), indices.data(), channels, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size() + indices.size() * 2));
    // Pays back the references from CopyOrders, after the loop because the writer needs the meshes
    // in every iteration.
    for (const CanvasVertexCopy& copy : copies)
        copy.meshData->Release();
}
BENCHMARK(BM_CanvasVertexJob)->Arg(0)->Arg(31);

void BM_MemcpyOfTheVertexJobOutput(benchmark::State& state)
{
    const int32_t channels = int32_t(state.range(0));
    // The 12 is six 16-bit indices per element, so the copy is as large as the job's two buffers
    // together: 2,000 * (96 + 12) = 216,000 bytes for channels 0.
    const std::vector<uint8_t> source(size_t(kRecords) * (4 * GetCanvasVertexStride(channels) + 12), 7);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_MemcpyOfTheVertexJobOutput)->Arg(0)->Arg(31);
} // namespace
