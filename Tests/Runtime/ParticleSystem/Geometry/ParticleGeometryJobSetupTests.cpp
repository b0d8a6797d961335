/*
 * Checks how particle renderers turn into scheduled geometry jobs, filled buffers and draws.
 * Prepare hands the renderers to PrepareParticleSystemGeometryJobs, and the SchedulingDevice notes
 * the sizes and fences of each schedule before the tests compare them with the renderers' own
 * render data. Tests that read written bytes end the fences first. The draw tests put one node
 * into the queue, call its draw functions and look at the declarations, textures and instance
 * counts the device noted. Jobs may outlive the call that started them, so the order of teardown
 * matters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleGeometryBufferPool.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderPreparation.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
struct ScheduledEntry
{
    uint32_t vertexSize, vertexStride, indexSize;
};

// Keeps what each shared schedule was asked for, then schedules it as the base device does; and what
// the particle draws asked for: the declaration of each geometry-job draw, the instance count of each
// plain draw and the base instance and instance buffer each property set carried.
class SchedulingDevice : public RecordingGfxDevice
{
public:
    SchedulingDevice() : RecordingGfxDevice(kGfxRendererOpenGLES3x) {}
    // A declaration of its own for every layout asked, so draws can be told apart by it.
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override
    {
        // Held through unique_ptr, so the pointers handed out stay good when the vector grows and
        // can serve as identities as long as the device lives.
        made.emplace_back(new VertexDeclaration(layout));
        return made.back().get();
    }
    void DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw) override
    {
        declarations.push_back(draw.declaration);
        // Pairs the texture with the draw: the property set that carries it comes before the draw,
        // so the last one seen counts.
        mainTexturesAtDraws.push_back(mainTexture);
        RecordingGfxDevice::DrawGeometryJobBuffers(fence, draw);
    }
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override
    {
        for (int32_t i = 0; i < rangeCount; ++i)
            instanceCounts.push_back(ranges[i].instanceCount);
        RecordingGfxDevice::DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& sheet) override
    {
        // A set without these properties still adds an entry, -1 or ~0u, so both lists keep one
        // entry per set and stay in step. A set without "_MainTex" leaves mainTexture as it was,
        // which is how a draw without a sprite texture shows the material's.
        const int base = sheet.FindPropertyIndex(FastPropertyName("vuruz_BaseInstanceID"), kSheetFloat);
        baseInstances.push_back(base >= 0 ? sheet.GetFloat(base) : -1.0f);
        const int data = sheet.FindPropertyIndex(FastPropertyName("vuruz_ParticleInstanceData"), kSheetBuffer);
        instanceData.push_back(data >= 0 ? sheet.GetBuffer(data) : ~0u);
        const int texture = sheet.FindTexture(FastPropertyName("_MainTex"));
        if (texture >= 0)
            mainTexture = sheet.GetTextureEntry(texture).textureID;
        RecordingGfxDevice::SetShaderPropertiesCopied(sheet);
    }
    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction job, GeometryJobFunction combine,
                              GeometryJobFenceCallback callback, GeometryJobRequest* requests, int32_t count,
                              GfxBuffer* vertices, GfxBuffer* indices) override
    {
        // The sizes are copied before the base call, since the requests belong to the caller. The
        // fence is kept after it, because it's passed by reference for the device to set. Entry i
        // of schedules and entry i of fences thus come from the same call.
        std::vector<ScheduledEntry> entries;
        for (int32_t i = 0; i < count; ++i)
            entries.push_back({requests[i].vertexSize, requests[i].vertexStride, requests[i].indexSize});
        schedules.push_back(entries);
        RecordingGfxDevice::ScheduleGeometryJobs(fence, job, combine, callback, requests, count, vertices, indices);
        fences.push_back(fence);
    }
    std::vector<std::vector<ScheduledEntry>> schedules;
    std::vector<GeometryJobFence> fences;
    std::vector<std::unique_ptr<VertexDeclaration>> made;
    std::vector<VertexDeclaration*> declarations;
    std::vector<uint32_t> instanceCounts;
    std::vector<float> baseInstances;
    std::vector<uint32_t> instanceData;
    // The last "_MainTex" a property set carried, and what it was at each geometry-job draw.
    uint32_t mainTexture = 0;
    std::vector<uint32_t> mainTexturesAtDraws;
};

constexpr uint32_t kComputeCaps = 0x4000;

class ParticleGeometryJobSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupObjectUnit();
        StartFuzzTypeSystem();
        GetMessageHandler().Initialize();
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        // Instance buffers are compute buffers.
        m_SavedShaderCaps = GetGraphicsCaps().shaderCaps;
        GetGraphicsCapsForUpdate().shaderCaps |= kComputeCaps;
        m_Context = RendererListContext();
        m_Context.matrix = m_Context.worldToCamera = m_Context.projection = Matrix4x4f::identity;
        m_Context.rotation = Quaternionf::identity();
        m_Context.farClip = 100.0f;
        m_Context.farPlaneWidth = 100.0f;
    }
    // The order matters. The nodes go first; then the fences and the manager's jobs are ended,
    // since a running job may still read particles and write to buffers. Only then do the pool,
    // the buffers and the objects go, with the device still set for the calls they make. Some
    // tests have ended their fences themselves, so this loop can meet the same ones a second time.
    void TearDown() override
    {
        m_Queue.Clear(false);
        for (GeometryJobFence& fence : m_Device.fences)
            m_Device.EndGeometryJob(fence);
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
            manager->SyncGeometryJobs();
        ParticleGeometryBufferPool::Shutdown();
        GetRenderBufferManager().Cleanup();
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        GetGraphicsCapsForUpdate().shaderCaps = m_SavedShaderCaps;
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
    }

    // The limit is set before emitting so that it doesn't cut the number short, and the count is
    // checked because the sizes the tests expect rest on it. The renderer comes along with the
    // ParticleSystem component. The object belongs to the object system and goes in
    // DeleteAllObjects, unless the test destroys it earlier.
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

    // The vertices zigzag along x: (0, 0), (1, 1), (2, 0) and so on. Whatever their number,
    // there's one triangle over the first three, so vertexCount must be at least 3, and a mesh of
    // 7 vertices still has 3 indices.
    static Mesh& NewMesh(uint32_t vertexCount)
    {
        const Vuruz::Type* type = Mesh::GetStaticType();
        Mesh& mesh = *static_cast<Mesh*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions;
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions.push_back(Vector3f(float(i), float(i % 2), 0.0f));
        mesh.SetVertices(positions.data(), vertexCount);
        const uint32_t triangle[] = {0, 1, 2};
        mesh.SetTriangles(0, kPrimitiveTriangles, triangle, 3, true, 0);
        return mesh;
    }

    // One node in the queue: the renderer's own, or one carrying the given record.
    RenderNode& AddNode(ParticleSystemRenderer& renderer)
    {
        // Room for the node is made before the renderer fills it. The returned reference points
        // into the queue, so it lasts only until the queue is resized or cleared.
        m_Queue.ResizeNodes(1);
        PageAllocatorCursor pages(m_Queue.GetPages());
        const RenderNodeAddRequest request = {0.0f, 0, &pages, nullptr};
        EXPECT_EQ(0, renderer.AddAsRenderNode(m_Queue, request));
        return m_Queue.GetNodes()[0];
    }

    // Members are destroyed in reverse order, so the device, first in the list, outlives the
    // queue.
    SchedulingDevice m_Device;
    // The caps are shared by the whole process, so the value from before the test is put back in
    // TearDown.
    uint32_t m_SavedShaderCaps = 0;
    RendererListContext m_Context;
    RenderNodeQueue m_Queue{kMemTempJobAlloc};
};

// Particles are rounded up to groups of four: 5 become 8 quads or 32 vertices, 9 become 12 quads
// or 48 vertices, at 36 bytes each. The third entry is indices alone, sized for the larger system:
// 12 quads of 6 are 72 indices of two bytes. The second renderer starts at index 0 too and differs
// by its vertex offset, so the indices count from each renderer's own first vertex.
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

// A 16-bit index reaches 65536 vertices, which is 16384 quads. The 40000 quads still get all their
// 160000 vertices, but the index block stops at 16384 * 6 indices.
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
    fields.renderMode = ParticleSystemRenderMode::kNone;
    none.SetFields(fields);
    ParticleSystemRenderer& empty = NewSystem(0);
    Prepare({&none, &empty});
    EXPECT_TRUE(m_Device.schedules.empty());
}

TEST_F(ParticleGeometryJobSetupTest, PooledBuffersReceiveTheQuadsAndTheSharedIndices)
{
    m_Device.ActAsThreadedClient();
    typedef ParticleGeometryBufferPool Pool;
    // The pool serves a buffer only after it has been asked and a frame has ended, so both kinds
    // are requested once and both frame steps run before the renderer is prepared.
    Pool::Acquire(m_Device, Pool::kVertices, 1);
    Pool::Acquire(m_Device, Pool::kIndices, 1);
    Pool::OnDeviceFrame(m_Device, 0);
    Pool::OnDeviceFrame(m_Device, 1);
    ParticleSystemRenderer& renderer = NewSystem(5);
    Prepare({&renderer});
    // The jobs must be over before the bytes they write are read.
    for (GeometryJobFence& fence : m_Device.fences)
        m_Device.EndGeometryJob(fence);
    const ParticleRenderData& data = renderer.GetRenderData();
    ASSERT_NE(nullptr, data.indexBuffer);
    const std::vector<uint8_t>& indexBytes = static_cast<RecordingGfxBuffer*>(data.indexBuffer)->bytes;
    std::vector<uint16_t> indices(12);
    // firstIndex counts indices of two bytes, so it's doubled into a byte offset; 24 bytes are the
    // twelve indices of the first two quads.
    std::memcpy(indices.data(), indexBytes.data() + 2 * data.firstIndex, 24);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), indices);
    const std::vector<uint8_t>& vertexBytes = static_cast<RecordingGfxBuffer*>(data.vertexBuffer)->bytes;
    uint32_t color;
    // The colour stands at byte 24, after three floats of position and three of normal.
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
    // The format is set before the triangles go in. Three vertices would fit 16 bits, so the
    // refusal goes by the mesh's format and not by its size.
    mesh.SetIndexFormat(kIndexFormat32);
    const uint32_t triangle[] = {0, 1, 2};
    mesh.SetTriangles(0, kPrimitiveTriangles, triangle, 3, true, 0);
    renderer.SetMesh(0, PPtr<Mesh>(mesh.GetInstanceID()));
    renderer.UpdateCachedMeshes();
    ParticleRendererFields fields = renderer.GetFields();
    fields.renderMode = ParticleSystemRenderMode::kMesh;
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
    // With worker threads the job can still be running when the object is destroyed. The queue
    // itself goes only after the fences and the manager's jobs have ended.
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

TEST_F(ParticleGeometryJobSetupTest, BatchedAndSingleDrawsBindTheChannelsOfThePass)
{
    ParticleSystemRenderer& renderer = NewSystem(5);
    BaseRenderer* list[] = {&renderer};
    PrepareParticleSystemGeometryJobs(list, 1, &m_Context);
    RenderNode& node = AddNode(renderer);
    MeshVertexFormat* format = const_cast<MeshVertexFormat*>(renderer.GetVertexFormat());
    ASSERT_NE(nullptr, format);
    // The pass reads tangents, which the particle vertices lack: the declaration supplies them.
    int32_t mask = (1 << kShaderChannelVertex) | (1 << kShaderChannelTangent);
    VertexDeclaration* wanted = format->GetVertexDeclaration(m_Device, uint32_t(mask));
    // If the pass's declaration were the one for all channels, the comparison at the end would
    // prove nothing. The test also counts on the format returning the same pointer for the same
    // mask, since the device makes a new declaration at each request.
    ASSERT_NE(format->GetVertexDeclaration(m_Device, format->GetChannelMask()), wanted);

    const RenderNodeSubset subset = {0, 0};
    DrawBatchRun run = {};
    run.subsets = &subset;
    run.count = 1;
    run.passResult = mask;
    // The batch gets its channel mask through the run, the single draw through a pointer; both
    // have to end in the same declaration.
    node.drawBatch(m_Queue, &subset, 1, &run);
    node.drawNode(m_Queue, 0, 0, &mask);
    EXPECT_EQ((std::vector<VertexDeclaration*>{wanted, wanted}), m_Device.declarations);
}

// A node with the texture-sheet module's sprite texture draws its particles with that texture as
// "_MainTex"; one without leaves the material's.
TEST_F(ParticleGeometryJobSetupTest, SpriteSheetNodesDrawWithTheirSpriteTextureAsMainTex)
{
    ParticleSystemRenderer& renderer = NewSystem(5);
    BaseRenderer* list[] = {&renderer};
    PrepareParticleSystemGeometryJobs(list, 1, &m_Context);
    RenderNode& node = AddNode(renderer);
    ParticleNodeData& record = *static_cast<ParticleNodeData*>(node.customData);
    int32_t mask = 1 << kShaderChannelVertex;
    // The second 0 comes after 77 to show that the sprite texture of one draw doesn't stick to the
    // next.
    for (const int32_t sheet : {0, 77, 0})
    {
        SCOPED_TRACE(sheet);
        m_Device.mainTexture = 5;
        m_Device.mainTexturesAtDraws.clear();
        record.data.spriteTextureId = sheet;
        node.drawNode(m_Queue, 0, 0, &mask);
        EXPECT_EQ((std::vector<uint32_t>{sheet != 0 ? uint32_t(sheet) : 5u}), m_Device.mainTexturesAtDraws);
    }
}

TEST_F(ParticleGeometryJobSetupTest, InstancedMeshesDrawEachMeshFromTheInstanceBuffer)
{
    Mesh& first = NewMesh(3);
    Mesh& second = NewMesh(4);
    ComputeBuffer buffer(8, 56, 0);
    ASSERT_NE(0u, buffer.GetBufferID());
    ParticleNodeData record;
    record.data.Clear();
    record.renderMode = ParticleSystemRenderMode::kMesh;
    record.data.particleCount = 8;
    ParticleMeshBlock& block = record.data.meshBlock;
    block.instanced = true;
    block.meshCount = 3;
    block.meshes[0].renderingData.Init(first, nullptr, nullptr, nullptr);
    block.meshes[0].particleCount = 3;
    // A mesh no particle picked draws nothing and moves no base instance.
    block.meshes[1].renderingData.Init(second, nullptr, nullptr, nullptr);
    block.meshes[1].particleCount = 0;
    block.meshes[2].renderingData.Init(second, nullptr, nullptr, nullptr);
    block.meshes[2].particleCount = 5;
    record.data.instanceBuffer = &buffer;

    m_Queue.ResizeNodes(1);
    RenderNode& node = m_Queue.GetNodes()[0];
    node = RenderNode();
    node.customData = &record;
    const RenderNodeSubset subset = {0, 0};
    DrawParticleBatch(m_Queue, &subset, 1, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{3, 5}), m_Device.instanceCounts);
    // The base instance is the number of instances before the mesh plus a half: 0.5, then 3.5
    // after the first mesh's three. Rounded down these are 0 and 3. Had the empty mesh in the
    // middle been drawn, there would be a third entry.
    EXPECT_EQ((std::vector<float>{0.5f, 3.5f}), m_Device.baseInstances);
    EXPECT_EQ((std::vector<uint32_t>{buffer.GetBufferID(), buffer.GetBufferID()}), m_Device.instanceData);

    // Without its instance buffer the node draws nothing.
    m_Device.instanceCounts.clear();
    record.data.instanceBuffer = nullptr;
    DrawParticleBatch(m_Queue, &subset, 1, nullptr);
    EXPECT_TRUE(m_Device.instanceCounts.empty());
    // The record lives on the stack and its rendering data was set up by hand, so it's released by
    // hand too, the empty mesh included.
    for (int32_t k = 0; k < block.meshCount; ++k)
        block.meshes[k].renderingData.Release();
}

TEST_F(ParticleGeometryJobSetupTest, TheInstanceBufferIsFreedOnlyAfterTheDeviceFence)
{
    ParticleSystemRenderer& renderer = NewSystem(1);
    // GetInstanceBuffer gives a reference to the renderer's own pointer, so the renderer owns the
    // buffer from here on and the test must not delete it.
    renderer.GetInstanceBuffer() = new ComputeBuffer(4, 56, 0);
    ASSERT_TRUE(renderer.GetInstanceBuffer()->HasDeviceBuffer());
    m_Device.ClearCalls();
    DestroyObjectInternal(renderer.GetGameObjectPtr());
    std::vector<std::string> order;
    // Only these three names are kept, as destruction may make other calls too. Deleting before
    // the wait could take the buffer from draws the device is still working on.
    for (const std::string& name : m_Device.GetCallNames())
        if (name == "InsertCPUFence" || name == "WaitOnCPUFence" || name == "DeleteBuffer")
            order.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"InsertCPUFence", "WaitOnCPUFence", "DeleteBuffer"}), order);
}

// With several meshes each particle draws the mesh its seed picks, and the generator fills the
// groups the preparation counted.
TEST_F(ParticleGeometryJobSetupTest, SeveralMeshesCountTheParticlesTheirSeedsPick)
{
    ParticleSystemRenderer& renderer = NewSystem(40);
    Mesh& small = NewMesh(3);
    Mesh& large = NewMesh(7);
    renderer.SetMesh(0, PPtr<Mesh>(small.GetInstanceID()));
    renderer.SetMesh(1, PPtr<Mesh>(large.GetInstanceID()));
    renderer.UpdateCachedMeshes();
    ParticleRendererFields fields = renderer.GetFields();
    fields.renderMode = ParticleSystemRenderMode::kMesh;
    renderer.SetFields(fields);
    renderer.UpdateVertexLayout();
    ParticleSystem& system = *renderer.GetParticleSystem();
    const ParticleStorage& particles = system.GetParticles();
    uint32_t expected[2] = {};
    for (size_t i = 0; i < particles.count(); ++i)
        ++expected[RandomMeshIndex(2, particles.randomSeed[i])];
    // With either count at zero the test could no longer tell two meshes from one.
    ASSERT_NE(0u, expected[0]);
    ASSERT_NE(0u, expected[1]);

    for (const bool instanced : {false, true})
    {
        // Settings, parameters and block start fresh in each round, so the second can't lean on
        // what the first left in them.
        ParticleRendererSettings settings;
        renderer.FillSettings(settings);
        ParticleGeometryParams params = {};
        ParticleMeshBlock block = {};
        ASSERT_TRUE(PrepareMeshParticles(renderer, block, system, params, settings, instanced)) << instanced;
        ASSERT_EQ(2, block.meshCount);
        EXPECT_EQ(expected[0], block.meshes[0].particleCount) << instanced;
        EXPECT_EQ(expected[1], block.meshes[1].particleCount) << instanced;
        if (!instanced)
        {
            // Each particle brings its whole mesh. If 25 picked the small one and 15 the large
            // one, that would be 75 + 105 = 180 vertices and 40 * 3 = 120 indices.
            EXPECT_EQ(3 * expected[0] + 7 * expected[1], block.vertexCount);
            EXPECT_EQ(3 * (expected[0] + expected[1]), block.indexCount);
        }
        ReleaseParticleMeshBlock(block);
    }
    renderer.ReleaseInstanceBuffer();
}
} // namespace
