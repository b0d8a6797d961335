#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Tests/Runtime/ParticleSystem/Shape/ShapeObjectTestSupport.h"

namespace
{
const size_t kSystems = 8;
const size_t kParticles = 64;

struct Emitter
{
    ShapeModule module;
    ParticleStorage particles{kMemParticles};
};

struct Emitters
{
    std::vector<std::unique_ptr<Emitter>> all;
};

// One system's update: place on the geometry it holds, then let it go, on whichever worker.
void PlaceAndRelease(void* userData, unsigned index)
{
    Emitter& emitter = *static_cast<Emitters*>(userData)->all[index];
    Place(emitter.module, emitter.particles, kParticles);
    emitter.module.ReleaseAfterUpdate();
}

class ShapeJobTest : public ShapeObjectTest, public ::testing::WithParamInterface<int32_t>
{
protected:
    void SetUp() override
    {
        ShapeObjectTest::SetUp();
        CreateJobQueue("Job", "Worker", GetParam());
    }
    void TearDown() override
    {
        DestroyJobQueue();
        ShapeObjectTest::TearDown();
    }
};

// The mesh is rewritten and deleted on the main thread while the updates still place on the
// geometry they acquired before; the last release frees it wherever it happens.
TEST_P(ShapeJobTest, UpdatesPlaceOnTheGeometryTheyHoldWhileTheMeshChanges)
{
    Mesh& mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, kPrimitiveTriangles, {0, 1, 2});
    Emitters emitters;
    for (size_t s = 0; s < kSystems; ++s)
    {
        emitters.all.push_back(std::make_unique<Emitter>());
        ShapeModule& module = emitters.all.back()->module;
        module.type = kShapeMesh;
        module.m_Mesh.SetInstanceID(mesh.GetInstanceID());
        module.m_MeshSpawn.mode = 1;
        module.PrepareForUpdate(nullptr);
    }
    JobFence fence;
    ScheduleJobForEach(fence, &PlaceAndRelease, &emitters, int32_t(kSystems), nullptr, kJobPriorityReady);
    const std::vector<Vector3f> moved = {{5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
    mesh.SetVertices(moved.data(), 3);
    DeleteObject(&mesh);
    SyncFence(fence);
    for (const auto& emitter : emitters.all)
    {
        ASSERT_EQ(kParticles, emitter->particles.count());
        for (size_t i = 0; i < kParticles; ++i)
            ASSERT_EQ(float(i % 3), emitter->particles.position[0][i]) << "particle " << i;
        EXPECT_EQ(nullptr, emitter->module.m_AcquiredGeometry);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, ShapeJobTest, ::testing::Values(2, 8));
} // namespace
