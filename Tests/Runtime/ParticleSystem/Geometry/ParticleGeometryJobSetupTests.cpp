#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleGeometryBufferPool.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Runtime/BaseClasses/DeleteAllObjects.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
struct ScheduledEntry
{
    uint32_t vertexSize, vertexStride, indexSize;
};

// Keeps what each shared schedule was asked for, then schedules it as the base device does.
class SchedulingDevice : public RecordingGfxDevice
{
public:
    SchedulingDevice() : RecordingGfxDevice(kGfxRendererOpenGLES3x) {}
    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction job, GeometryJobFunction combine,
                              GeometryJobFenceCallback callback, GeometryJobRequest* requests, int32_t count,
                              GfxBuffer* vertices, GfxBuffer* indices) override
    {
        std::vector<ScheduledEntry> entries;
        for (int32_t i = 0; i < count; ++i)
            entries.push_back({requests[i].vertexSize, requests[i].vertexStride, requests[i].indexSize});
        schedules.push_back(entries);
        RecordingGfxDevice::ScheduleGeometryJobs(fence, job, combine, callback, requests, count, vertices, indices);
        fences.push_back(fence);
    }
    std::vector<std::vector<ScheduledEntry>> schedules;
    std::vector<GeometryJobFence> fences;
};

class ParticleGeometryJobSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupObjectUnit();
        StartFuzzTypeSystem();
        GetMessageHandler().Initialize();
        SetGfxDevice(&m_Device);
        m_Context = RendererListContext();
        m_Context.matrix = m_Context.worldToCamera = m_Context.projection = Matrix4x4f::identity;
        m_Context.rotation = Quaternionf::identity();
        m_Context.farClip = 100.0f;
        m_Context.farPlaneWidth = 100.0f;
    }
    void TearDown() override
    {
        for (GeometryJobFence& fence : m_Device.fences)
            m_Device.EndGeometryJob(fence);
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
            manager->SyncGeometryJobs();
        ParticleGeometryBufferPool::Shutdown();
        GetRenderBufferManager().Cleanup();
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        SetGfxDevice(nullptr);
    }

    ParticleSystemRenderer& NewSystem(int32_t particles)
    {
        GameObject& gameObject = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
        ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
        system.GetModules().initial.maxNumParticles = particles;
        system.Emit(particles);
        EXPECT_EQ(size_t(particles), system.GetParticleCount());
        return *gameObject.QueryComponent<ParticleSystemRenderer>();
    }

    void Prepare(std::vector<BaseRenderer*> renderers)
    {
        PrepareParticleSystemGeometryJobs(renderers.data(), uint32_t(renderers.size()), &m_Context);
    }

    SchedulingDevice m_Device;
    RendererListContext m_Context;
};

TEST_F(ParticleGeometryJobSetupTest, BillboardsGetWholeGroupsOfQuadsAndShareOneBlockOfIndices)
{
    ParticleSystemRenderer& five = NewSystem(5);
    ParticleSystemRenderer& nine = NewSystem(9);
    Prepare({&five, &nine});
    ASSERT_EQ(1u, m_Device.schedules.size());
    const std::vector<ScheduledEntry>& entries = m_Device.schedules[0];
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(32u * 36u, entries[0].vertexSize);
    EXPECT_EQ(48u * 36u, entries[1].vertexSize);
    EXPECT_EQ(0u, entries[2].vertexSize);
    EXPECT_EQ(72u * 2u, entries[2].indexSize);
    EXPECT_EQ(0u, five.GetRenderData().vertexByteOffset);
    EXPECT_EQ(32u * 36u, nine.GetRenderData().vertexByteOffset);
    EXPECT_EQ(0u, nine.GetRenderData().firstIndex);
    EXPECT_EQ(m_Device.fences[0], five.GetRenderData().fence);
}

TEST_F(ParticleGeometryJobSetupTest, TheSharedIndicesStopAtSixteenBitQuads)
{
    ParticleSystemRenderer& many = NewSystem(40000);
    Prepare({&many});
    ASSERT_EQ(1u, m_Device.schedules.size());
    const std::vector<ScheduledEntry>& entries = m_Device.schedules[0];
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(160000u * 36u, entries[0].vertexSize);
    EXPECT_EQ(16384u * 6u * 2u, entries[1].indexSize);
}

TEST_F(ParticleGeometryJobSetupTest, ARendererWithoutParticlesOrInRenderModeNoneSchedulesNothing)
{
    ParticleSystemRenderer& none = NewSystem(3);
    ParticleRendererFields fields = none.GetFields();
    fields.renderMode = kParticleRenderNone;
    none.SetFields(fields);
    ParticleSystemRenderer& empty = NewSystem(0);
    Prepare({&none, &empty});
    EXPECT_TRUE(m_Device.schedules.empty());
}

TEST_F(ParticleGeometryJobSetupTest, PooledBuffersReceiveTheQuadsAndTheSharedIndices)
{
    m_Device.ActAsThreadedClient();
    typedef ParticleGeometryBufferPool Pool;
    Pool::Acquire(m_Device, Pool::kVertices, 1);
    Pool::Acquire(m_Device, Pool::kIndices, 1);
    Pool::OnDeviceFrame(m_Device, 0);
    Pool::OnDeviceFrame(m_Device, 1);
    ParticleSystemRenderer& renderer = NewSystem(5);
    Prepare({&renderer});
    for (GeometryJobFence& fence : m_Device.fences)
        m_Device.EndGeometryJob(fence);
    const ParticleRenderData& data = renderer.GetRenderData();
    ASSERT_NE(nullptr, data.indexBuffer);
    const std::vector<uint8_t>& indexBytes = static_cast<RecordingGfxBuffer*>(data.indexBuffer)->bytes;
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), indexBytes.data() + 2 * data.firstIndex, 24);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), indices);
    const std::vector<uint8_t>& vertexBytes = static_cast<RecordingGfxBuffer*>(data.vertexBuffer)->bytes;
    uint32_t color;
    std::memcpy(&color, vertexBytes.data() + data.vertexByteOffset + 24, 4);
    EXPECT_EQ(0xffffffffu, color);
}

TEST_F(ParticleGeometryJobSetupTest, AMeshNeedingThirtyTwoBitIndicesIsRefusedWhereOnlySixteenBitsExist)
{
    TestLogRecorder log;
    ParticleSystemRenderer& renderer = NewSystem(3);
    const Vuruz::Type* type = Mesh::GetStaticType();
    Mesh& mesh = *static_cast<Mesh*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh.SetVertices(positions, 3);
    mesh.SetIndexFormat(kIndexFormat32);
    const uint32_t triangle[] = {0, 1, 2};
    mesh.SetTriangles(0, kPrimitiveTriangles, triangle, 3, true, 0);
    renderer.SetMesh(0, PPtr<Mesh>(mesh.GetInstanceID()));
    renderer.UpdateCachedMeshes();
    ParticleRendererFields fields = renderer.GetFields();
    fields.renderMode = kParticleRenderMesh;
    fields.enableGPUInstancing = false;
    renderer.SetFields(fields);
    Prepare({&renderer});
    size_t warnings = 0;
    for (const TestLogRecorder::Entry& e : log.Entries())
        if (e.message.find("Trying to render a mesh with 32 bit indices, but only 16 bit indices are supported on this "
                           "platform.") != std::string::npos)
        {
            ++warnings;
            EXPECT_EQ(renderer.GetInstanceID(), e.instanceID);
        }
    EXPECT_NE(0u, warnings);
    EXPECT_EQ(0u, renderer.GetRenderData().particleCount);
    EXPECT_TRUE(m_Device.schedules.empty());
}

// The system goes while its job may still run: whoever holds the last share frees the particles
// (the sanitizer builds check that exactly one does).
TEST_F(ParticleGeometryJobSetupTest, ASystemDestroyedWhileItsJobRunsLeavesItsParticlesToTheJob)
{
    CreateJobQueue("ParticleGeometry", "Worker", 2);
    ParticleSystemRenderer& renderer = NewSystem(300);
    GameObject* gameObject = renderer.GetGameObjectPtr();
    Prepare({&renderer});
    DestroyObjectInternal(gameObject);
    for (GeometryJobFence& fence : m_Device.fences)
        m_Device.EndGeometryJob(fence);
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->SyncGeometryJobs();
    DestroyJobQueue();
    EXPECT_EQ(1u, m_Device.schedules.size());
}
} // namespace
