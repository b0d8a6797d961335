/*
 * Builds canvas batches from 5000 hand-made render records and checks that worker threads give the
 * same result as the calling thread, and that mesh references are neither leaked nor released
 * twice. The fixture fills the records and Schedule hands them to the batch job of a
 * CanvasBatchData. With the memory hooks installed, a vertex job follows on the batch fence,
 * writes into s_Geometry and releases the job state. Batch data must be cleared before the job
 * queue is destroyed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchVertices.h"
#include "Runtime/UI/UIStructs.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
// A stand-in for the drawing side: runs the vertex writer into memory after the batch fence.
struct MemoryGeometry
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    JobFence fence;
    CanvasBatchJobState* state = nullptr;
    uint32_t written = 0;
};
// Global because the captureless hooks and the null job argument cannot carry data. It holds one
// build at a time, so two batch data objects must not use the memory hooks at once.
MemoryGeometry s_Geometry;

void WriteJob(void*)
{
    CanvasBatchJobState* state = s_Geometry.state;
    // Read before the release at the end, after which the state must not be touched. With these
    // hooks the release, and with it the letting go of the meshes, is this job's duty.
    s_Geometry.written = state->vertexCount;
    WriteCanvasBatchVertices(state->copies, state->instructionCount, s_Geometry.vertices.data(),
                             s_Geometry.indices.data(), 0, false);
    ReleaseCanvasBatchJobState(state);
}

const CanvasGeometryHooks kMemoryHooks = {
    [](CanvasBatchData&) { SyncFence(s_Geometry.fence); },
    [](CanvasBatchData&, uint32_t vertexCount, uint32_t indexCount, int32_t channels) {
        // assign may move the storage, so this must come before WriteJob takes the data pointers
        // and never while an earlier WriteJob is still writing.
        s_Geometry.vertices.assign(size_t(vertexCount) * GetCanvasVertexStride(channels), 0);
        s_Geometry.indices.assign(indexCount, 0);
    },
    [](CanvasBatchData& data, CanvasBatchJobState* state, int32_t) {
        // Stored before scheduling, because WriteJob gets a null argument and may start at once on
        // a worker. The dependency on batchFence keeps it from reading copies that the batch job
        // is still filling.
        s_Geometry.state = state;
        ScheduleJobDepends(s_Geometry.fence, WriteJob, nullptr, data.batchFence);
    },
    nullptr,
};

class CanvasBatchJobs : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        for (Material*& m : materials)
            m = static_cast<Material*>(
                Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
        quad = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        quad->SetVertices(positions, 4);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        quad->SetIndexBuffer(indices, sizeof(indices));
        SharedMeshData* shared = quad->AcquireSharedMeshData();
        // A grid of separate quads; every third column has its own material, every seventh record
        // is culled, so each gather block keeps a different number of instructions.
        records.resize(kRecords);
        for (uint32_t i = 0; i < kRecords; ++i)
        {
            CanvasRenderRecord& r = records[i];
            r = MakeEmptyCanvasRenderRecord();
            SetCanvasRecordMesh(r, shared);
            r.recordIndex = static_cast<int32_t>(i);
            r.instructionCount = 1;
            // Columns 0 to 19, 20 to 39 and 40 to 59 take materials 0, 1 and 2. Record 65 is
            // column 5 of row 1, so it gets material 0 and sits at x = 100, y = 20.
            r.materialIDs[0] = materials[(i % 60) / 20]->GetInstanceID();
            r.subMeshes[0].vertexCount = 4;
            r.subMeshes[0].indexCount = 6;
            r.cull[0] = i % 7 == 3 ? 1 : 0;
            const float x = static_cast<float>(i % 60) * 20, y = static_cast<float>(i / 60) * 20;
            r.canvasBounds = MinMaxAABB{Vector3f(x, y, 0), Vector3f(x + 10, y + 10, 0)};
            // With the maxima negated, one component-wise test of rectA against another record's
            // rectB covers both axes: min < other max and -max < -other min. Quads are 10 wide at
            // a spacing of 20, so none overlap.
            r.rectA = Vector4f(x, y, -(x + 10), -(y + 10));
            r.rectB = Vector4f(x + 10, y + 10, -x, -y);
            r.rendererToCanvas.SetTranslate(Vector3f(x, y, 0));
        }
        shared->Release();
    }

    void TearDown() override
    {
        for (CanvasRenderRecord& r : records)
            SetCanvasRecordMesh(r, nullptr);
        CanvasTest::TearDown();
    }

    void Schedule(CanvasBatchData& data)
    {
        CanvasBatchParameters parameters{1, 0.1f, 120, 0};
        ScheduleCanvasBatchJobs(data, kRecords, records.data(), kRecords * 4, kRecords * 6, parameters);
    }

    static constexpr uint32_t kRecords = 5000;
    Material* materials[3] = {};
    Mesh* quad = nullptr;
    std::vector<CanvasRenderRecord> records;
};
} // namespace

TEST_F(CanvasBatchJobs, WorkersBuildWhatTheCallingThreadBuilds)
{
    CanvasBatchData inline_;
    Schedule(inline_);
    SyncFence(inline_.batchFence);
    ASSERT_EQ(3u, inline_.batches.size());

    CreateJobQueue("Canvas Batch Test", "Worker", 4);
    CanvasBatchData threaded;
    for (int round = 0; round < 3; ++round)
    {
        // The same data object is rebuilt in each round, so leftovers of the previous build would
        // show up as a difference from the baseline.
        Schedule(threaded);
        SyncFence(threaded.batchFence);
        ASSERT_EQ(inline_.batches.size(), threaded.batches.size());
        ASSERT_EQ(inline_.usedDrawCalls, threaded.usedDrawCalls);
        for (int32_t k = 0; k < threaded.usedDrawCalls; ++k)
        {
            EXPECT_EQ(inline_.drawCalls[k].range.baseVertex, threaded.drawCalls[k].range.baseVertex);
            EXPECT_EQ(inline_.drawCalls[k].range.vertexCount, threaded.drawCalls[k].range.vertexCount);
            EXPECT_EQ(inline_.drawCalls[k].range.firstIndexByte, threaded.drawCalls[k].range.firstIndexByte);
        }
        EXPECT_EQ(inline_.batchBounds.maximum, threaded.batchBounds.maximum);
    }
    ClearCanvasBatchData(threaded);
    DestroyJobQueue();
    ClearCanvasBatchData(inline_);
}

TEST_F(CanvasBatchJobs, VertexJobFollowsTheBatchFenceAndLetsGoOfTheMeshes)
{
    CreateJobQueue("Canvas Batch Test", "Worker", 4);
    SetCanvasGeometryHooks(&kMemoryHooks);
    CanvasBatchData data;
    Schedule(data);
    // Nothing below syncs the fence, so the vertex job has to be over by the end of these calls.
    // The hooks stay installed until the clear has run.
    ClearCanvasBatchData(data);
    SetCanvasGeometryHooks(nullptr);
    DestroyJobQueue();

    uint32_t culled = 0;
    for (uint32_t i = 0; i < kRecords; ++i)
        culled += i % 7 == 3 ? 1 : 0;
    // Remainder 3 by 7 occurs 714 times below 5000, so 4286 quads remain and 17144 vertices are
    // expected.
    EXPECT_EQ((kRecords - culled) * 4, s_Geometry.written);
    // Every record holds its mesh again alone with the test's own reference gone.
    EXPECT_EQ(static_cast<int32_t>(kRecords) + 1, quad->GetSharedMeshData().GetRefCount());
    // The first vertex is the first quad of the material that sorts first, placed on the grid.
    int32_t first = 0;
    for (int32_t k = 1; k < 3; ++k)
        if (materials[k]->GetInstanceID() < materials[first]->GetInstanceID())
            first = k;
    float x;
    std::memcpy(&x, s_Geometry.vertices.data(), sizeof(x));
    // Material k starts at column 20 * k, which lies at x = 400 * k. Records 0, 20 and 40 leave
    // remainders 0, 6 and 5 by 7, so none of these first quads is culled.
    EXPECT_EQ(static_cast<float>(first) * 400.0f, x);
    for (uint16_t index : s_Geometry.indices)
        ASSERT_LT(index, 65535u);
}

// The orders' references are let go of as runs of one mesh: meshes taking turns in the sorted order,
// with nested canvas markers (which hold none) between them, each end up held by their records alone,
// whether the batch job or the vertex job lets go.
TEST_F(CanvasBatchJobs, OrdersOfMeshesTakingTurnsLetGoOfEachReferenceOnce)
{
    Mesh* meshes[3] = {quad, nullptr, nullptr};
    for (int32_t k = 1; k < 3; ++k)
    {
        meshes[k] = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        meshes[k]->SetVertices(positions, 4);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        meshes[k]->SetIndexBuffer(indices, sizeof(indices));
    }
    struct Case
    {
        const char* what;
        uint32_t (*meshOf)(uint32_t record);
        bool vertexJob;
    };
    const Case cases[] = {
        {"a new mesh every record", [](uint32_t i) { return i % 3; }, false},
        {"runs of seven", [](uint32_t i) { return (i / 7) % 3; }, false},
        {"runs of uneven length", [](uint32_t i) { return (i * i / 5) % 3; }, true},
        {"one mesh, then two taking turns", [](uint32_t i) { return i < 2000 ? 0u : 1 + i % 2; }, true},
    };
    for (const Case& c : cases)
    {
        int32_t held[3] = {};
        for (uint32_t i = 0; i < kRecords; ++i)
        {
            SetCanvasRecordMesh(records[i], meshes[c.meshOf(i)]->AcquireSharedMeshData());
            records[i].meshData->Release();
            // Markers between the elements break the runs without holding a reference.
            records[i].nestedCanvas = i % 97 == 50 ? 1 : 0;
            // Marker records count too: they keep their own mesh reference, and it is the batch's
            // order for them that goes without one.
            ++held[c.meshOf(i)];
        }
        if (c.vertexJob)
        {
            CreateJobQueue("Canvas Batch Test", "Worker", 4);
            SetCanvasGeometryHooks(&kMemoryHooks);
        }
        CanvasBatchData data;
        Schedule(data);
        ClearCanvasBatchData(data);
        if (c.vertexJob)
        {
            SetCanvasGeometryHooks(nullptr);
            DestroyJobQueue();
        }
        for (int32_t k = 0; k < 3; ++k)
        {
            SharedMeshData* shared = meshes[k]->AcquireSharedMeshData();
            // The two extra references are the mesh's own and the one just acquired. In the first
            // case 1667 records hold mesh 0, so 1669 is expected; a leak gives more, a double
            // release less.
            EXPECT_EQ(held[k] + 2, shared->GetRefCount()) << c.what << ", mesh " << k;
            shared->Release();
        }
    }
    for (CanvasRenderRecord& r : records)
        SetCanvasRecordMesh(r, nullptr);
}
