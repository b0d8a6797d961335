/*
 * Turns the visible particle renderers of a pass into scheduled geometry jobs and fills in the
 * draw records that refer to their output. PrepareRenderer snapshots each renderer, reserves byte
 * ranges in a main and a trail list, or sets up a separate block for instanced meshes. Only after
 * all renderers are processed are the total sizes known, so scheduling comes last and then writes
 * fences and buffers back into the draw records. Each scheduled record takes a share of the
 * system's particles, and mesh captures are referenced separately by job and draw record.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include <algorithm>
#include <atomic>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/Modules/TrailModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleGeometryBufferPool.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleTrailGeometry.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderPreparation.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The shared index block never needs more than 16-bit indices.
const uint32_t kMaxSharedQuads = 16384;

// Rounds up by division because vertex strides need not be powers of two: offset 100 with stride
// 24 becomes 120. Strides 0 and 1 return the offset as it is, which also avoids dividing by zero.
uint32_t AlignUp(uint32_t offset, uint32_t stride)
{
    return stride <= 1 ? offset : (offset + stride - 1) / stride * stride;
}

// A list of device entries with one record each, in one allocation that its completion frees.
template <class Record> struct JobList
{
    GeometryJobRequest* requests = nullptr;
    Record* records = nullptr;
    uint32_t count = 0;
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;

    void Allocate(uint32_t capacity)
    {
        // Rounds the request array up to 16 bytes so the records behind it meet their alignment.
        // If the requests took 120 bytes, the records would start at byte 128. The requests
        // pointer is also the start of the allocation, so it is the one to free.
        const size_t head = (sizeof(GeometryJobRequest) * capacity + 15) & ~size_t(15);
        uint8_t* block =
            static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempJobAlloc, head + sizeof(Record) * capacity, 16));
        requests = reinterpret_cast<GeometryJobRequest*>(block);
        records = reinterpret_cast<Record*>(block + head);
        for (uint32_t i = 0; i < capacity; ++i)
            new (&requests[i]) GeometryJobRequest();
    }

    // Appends the entry of record count; answers its vertex and index byte offsets.
    void Append(uint32_t vertices, uint32_t indices, uint32_t vertexStride, uint32_t indexStride,
                uint32_t& vertexOffset, uint32_t& indexOffset)
    {
        GeometryJobRequest& request = requests[count];
        request.vertexSize = vertices * vertexStride;
        request.indexSize = indices * indexStride;
        request.vertexStride = vertexStride;
        request.indexStride = indexStride;
        request.userData = &records[count];
        // Each range starts at a multiple of its own stride, so the offset converts exactly to a
        // first vertex or first index. After 9 16-bit indices (18 bytes), a range of 32-bit ones
        // starts at byte 20, which is index 5.
        vertexOffset = AlignUp(vertexBytes, vertexStride);
        indexOffset = AlignUp(indexBytes, indexStride);
        vertexBytes = vertexOffset + request.vertexSize;
        indexBytes = indexOffset + request.indexSize;
        ++count;
    }

    // Hands the list to the device, which then owns it; an empty list is freed. False when nothing
    // was scheduled.
    bool Schedule(GfxDevice& device, GeometryJobFunction job, GeometryJobFence& fence, GfxBuffer*& vertices,
                  GfxBuffer*& indices);
};

// Passed to the device with each list so that the manager collects the job fences; without a
// manager the fence is dropped.
void RecordGeometryJobFence(GeometryJobRequest*, const JobFence& fence)
{
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->PushGeometryJobFence(fence);
}

// A pooled buffer of each kind, or none at all: the schedule then writes the device's transient
// geometry.
void AcquireBuffers(GfxDevice& device, uint32_t vertexBytes, uint32_t indexBytes, GfxBuffer*& vertices,
                    GfxBuffer*& indices)
{
    const ParticleGeometryBufferDesc v =
        ParticleGeometryBufferPool::Acquire(device, ParticleGeometryBufferPool::kVertices, vertexBytes);
    // A list without indices gets a placeholder descriptor that counts as valid, so it can still
    // use a pooled vertex buffer. If either real request fails, both buffers are given up, so
    // pooled and transient output are never mixed in one list.
    const ParticleGeometryBufferDesc i =
        indexBytes != 0 ? ParticleGeometryBufferPool::Acquire(device, ParticleGeometryBufferPool::kIndices, indexBytes)
                        : ParticleGeometryBufferDesc{nullptr, 1, 0, 0, nullptr};
    const bool pooled = v.valid != 0 && i.valid != 0;
    vertices = pooled ? v.buffer : nullptr;
    indices = pooled ? i.buffer : nullptr;
}

// Inserts a CPU fence after the scheduling call and stores it in the manager. This applies only to
// a threaded client that is not in the direct frame state.
void NoteRenderThreadWork(GfxDevice& device)
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager != nullptr && device.IsThreadedClient() &&
        (device.GetClientFrameState() & GfxDevice::kClientFrameDirect) == 0)
        manager->SetGeometryCPUFence(device.InsertCPUFence());
}

template <class Record>
bool JobList<Record>::Schedule(GfxDevice& device, GeometryJobFunction job, GeometryJobFence& fence,
                               GfxBuffer*& vertices, GfxBuffer*& indices)
{
    fence = kGeometryJobNone;
    vertices = indices = nullptr;
    if (count == 0)
    {
        VZ_FREE(kMemTempJobAlloc, requests);
        return false;
    }
    // The byte totals are final here. After the schedule call the device owns requests and
    // records, so nothing may be appended or read through this list any more.
    AcquireBuffers(device, vertexBytes, indexBytes, vertices, indices);
    device.ScheduleGeometryJobs(fence, job, &FreeParticleGeometryJobArray, &RecordGeometryJobFence, requests,
                                int32_t(count), vertices, indices);
    NoteRenderThreadWork(device);
    return true;
}

// Copying a mesh block copies bare pointers without counting them. The job releases its own copy,
// so the copy kept in the draw record needs references of its own, or the mesh data could go away
// before the draw.
void HoldMeshCaptures(ParticleMeshBlock& block)
{
    for (int32_t k = 0; k < block.meshCount && k < kParticleRendererMaxMeshes; ++k)
    {
        MeshRenderingData& data = block.meshes[k].renderingData;
        ThreadSharedObject* held[] = {data.sharedData, data.additionalSharedData, data.meshBuffers,
                                      data.additionalMeshBuffers};
        for (ThreadSharedObject* object : held)
            if (object != nullptr)
                object->AddRef();
    }
}

void ReleaseMeshCaptures(ParticleMeshBlock& block)
{
    for (int32_t k = 0; k < block.meshCount && k < kParticleRendererMaxMeshes; ++k)
        block.meshes[k].renderingData.Release();
    block.meshCount = 0;
}

// Instanced records live in blocks of their own; a block goes once its job has finished with it.
struct InstancedBlock
{
    GeometryJobRequest request;
    ParticleSystemGeometryJob job;
    std::atomic<bool> done;
};
dynamic_array<InstancedBlock*> s_InstancedBlocks(kMemTempJobAlloc);

// Sweeps out finished blocks and compacts the remaining ones in place; the write position never
// passes the read position. The acquire load pairs with the release store at the end of the job,
// so everything the job did to the block is visible before it is destroyed.
void FreeFinishedInstancedBlocks()
{
    size_t kept = 0;
    for (InstancedBlock* block : s_InstancedBlocks)
    {
        if (block->done.load(std::memory_order_acquire))
        {
            block->~InstancedBlock();
            VZ_FREE(kMemTempJobAlloc, block);
        }
        else
            s_InstancedBlocks[kept++] = block;
    }
    s_InstancedBlocks.resize_uninitialized(kept);
}

struct PassState
{
    JobList<ParticleSystemGeometryJob> main;
    JobList<ParticleTrailJobData> trails;
    dynamic_array<InstancedBlock*> instanced{kMemTempAlloc};
    dynamic_array<ParticleSystemRenderer*> prepared{kMemTempAlloc};
    dynamic_array<ParticleSystemRenderer*> trailed{kMemTempAlloc};
    uint32_t largestQuadCount = 0;
};

// Clamps each axis at zero, so bounds whose maximum lies below their minimum give no negative
// pivot unit. An axis from -1 to 2 gives 3.
Vector3f MeshExtent(const ParticleSystemRenderer& renderer)
{
    const Vector3f extent = renderer.GetCachedMeshBoundsMax() - renderer.GetCachedMeshBoundsMin();
    return Vector3f(std::max(extent.x, 0.0f), std::max(extent.y, 0.0f), std::max(extent.z, 0.0f));
}

// Snapshots one renderer for the pass and reserves its output. A record slot is claimed only by
// Append, so a renderer that returns early leaves the slot to be overwritten by the next one.
// Shares are likewise taken only once a job is certain to be scheduled.
void PrepareRenderer(PassState& pass, ParticleSystemRenderer& renderer, const RendererListContext& context)
{
    ParticleRenderData& data = renderer.GetRenderData();
    ParticleSystem* system = renderer.GetParticleSystem();
    // Running simulation jobs have to finish before the particle count is read, since all sizes
    // below depend on it.
    if (system != nullptr)
        system->SyncJobs(false);
    const uint32_t count = system != nullptr ? uint32_t(system->GetParticles().count()) : 0;
    data.particleCount = count;
    // An empty system refreshes its layout only if it has none yet, so the stride read next comes
    // from an existing layout.
    if (count != 0 || renderer.GetLayoutHash() == 0)
        renderer.UpdateVertexLayout();
    data.vertexStride = renderer.GetVertexStride();
    data.meshBlock.meshCount = 0;
    data.trailVertexCount = 0;
    data.instanceBuffer = nullptr;
    data.instanceFence = kGeometryJobNone;
    const ParticleRendererFields& fields = renderer.GetFields();
    const bool meshMode = fields.renderMode == ParticleSystemRenderMode::kMesh;
    if (count == 0 || system == nullptr)
        return;
    // Without a first mesh that has vertices there is nothing to instance or batch. The return
    // comes before the trail step, so this case produces no trails either.
    if (meshMode && (renderer.GetCachedMeshCount() == 0 || renderer.GetCachedMesh(0) == nullptr ||
                     renderer.GetCachedMesh(0)->GetSharedMeshData().vertexData.GetVertexCount() == 0))
    {
        data.particleCount = 0;
        return;
    }
    const bool instanced = meshMode && renderer.CanUseMeshInstancing();
    InstancedBlock* block = nullptr;
    ParticleSystemGeometryJob* job;
    if (instanced)
    {
        block = new (VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(InstancedBlock), 16)) InstancedBlock();
        job = &block->job;
    }
    else
        job = &pass.main.records[pass.main.count];
    job->Init(*system);
    job->isInstanced = instanced ? 1 : 0;
    PrepareGeometryJob(renderer, *system, context, job->params, job->settings);
    job->meshExtent = meshMode ? MeshExtent(renderer) : Vector3f(0, 0, 0);
    const bool meshesFit =
        meshMode && PrepareMeshParticles(renderer, job->meshes, *system, job->params, job->settings, instanced);
    ParticleStorage& particles = system->GetParticles();

    const TrailModule& trail = system->GetModules().trail;
    // Trails are handled before the render mode is tested, so a renderer in mode none still gets
    // them. The trail record is built from the main job's snapshot and therefore has to follow
    // PrepareGeometryJob.
    if (trail.GetEnabled())
    {
        ParticleTrailJobData& record = pass.trails.records[pass.trails.count];
        record.Init(system, &renderer, *job, context.shadowPass);
        const uint32_t vertices = CountParticleTrailVertices(record.settings, particles);
        // With no trail vertices the count does not advance, and the next renderer reuses this
        // record.
        if (vertices != 0)
        {
            const uint32_t stride = record.settings.generateLightingData ? 52 : 24;
            uint32_t offset = 0, unused = 0;
            pass.trails.Append(vertices, 0, stride, 2, offset, unused);
            data.trailVertexCount = vertices;
            data.trailByteOffset = offset;
            data.trailHasLighting = record.settings.generateLightingData;
            ParticleSystem::AcquireShare(particles);
            pass.trailed.push_back(&renderer);
        }
    }

    uint32_t vertexOffset = 0, indexOffset = 0;
    if (fields.renderMode == ParticleSystemRenderMode::kNone)
        return;
    if (meshMode && instanced)
    {
        block->request.entry = GeometryJobTable::Get().AllocateEntryIndex();
        ComputeBuffer* buffer = renderer.GetInstanceBuffer();
        block->request.vertexBuffer = buffer != nullptr ? buffer->GetBuffer() : nullptr;
        data.instanceBuffer = buffer;
        block->request.vertexSize = count * job->meshes.instanceStride;
        block->request.userData = block;
        // Relaxed order is enough because no worker knows the block until it is scheduled.
        block->done.store(false, std::memory_order_relaxed);
        data.meshBlock = job->meshes;
        HoldMeshCaptures(data.meshBlock);
        data.instanceFence = block->request.entry;
        ParticleSystem::AcquireShare(particles);
        pass.instanced.push_back(block);
        return;
    }
    // No job will run for this renderer, so the captures taken above are released here instead of
    // by the job. Trails already appended stay scheduled.
    if (meshMode && !meshesFit)
    {
        WarningStringObject("Trying to render a mesh with 32 bit indices, but only 16 bit indices are supported on "
                            "this platform.",
                            renderer.GetInstanceID());
        ReleaseMeshCaptures(job->meshes);
        data.particleCount = 0;
        return;
    }
    if (meshMode)
    {
        const uint32_t indexStride = job->meshes.batchIndexFormat == kIndexFormat32 ? 4 : 2;
        pass.main.Append(job->meshes.vertexCount, job->meshes.indexCount, data.vertexStride, indexStride, vertexOffset,
                         indexOffset);
        data.meshBlock = job->meshes;
        HoldMeshCaptures(data.meshBlock);
        data.firstIndex = indexOffset / indexStride;
    }
    else
    {
        // Space is reserved for whole groups of four particles: 5 particles reserve 8 quads, or 32
        // vertices. Quads ask for no indices of their own; they share one index block, sized by
        // the largest quad count of the pass.
        const uint32_t quads = uint32_t(RoundUpToFour(count));
        pass.main.Append(4 * quads, 0, data.vertexStride, 2, vertexOffset, indexOffset);
        pass.largestQuadCount = std::max(pass.largestQuadCount, quads);
    }
    data.vertexByteOffset = vertexOffset;
    ParticleSystem::AcquireShare(particles);
    pass.prepared.push_back(&renderer);
}

// Schedules a list and tells its renderers where their ranges are, in the fields of the draw record
// that belong to that list.
template <class Record>
void ScheduleList(GfxDevice& device, JobList<Record>& list, GeometryJobFunction job,
                  const dynamic_array<ParticleSystemRenderer*>& renderers, GeometryJobFence ParticleRenderData::*fence,
                  GfxBuffer* ParticleRenderData::*vertexBuffer, GfxBuffer* ParticleRenderData::*indexBuffer)
{
    GeometryJobFence scheduled;
    GfxBuffer* vertices;
    GfxBuffer* indices;
    if (!list.Schedule(device, job, scheduled, vertices, indices))
        return;
    for (ParticleSystemRenderer* renderer : renderers)
    {
        ParticleRenderData& data = renderer->GetRenderData();
        data.*fence = scheduled;
        data.*vertexBuffer = vertices;
        data.*indexBuffer = indices;
    }
}

void ScheduleMainList(GfxDevice& device, PassState& pass)
{
    JobList<ParticleSystemGeometryJob>& main = pass.main;
    // One more record, without a system, reserves the index range shared by all quad renderers.
    // The null pointers keep Release from dropping a share that was never taken.
    if (pass.largestQuadCount != 0)
    {
        ParticleSystemGeometryJob& indexJob = main.records[main.count];
        indexJob.particles = nullptr;
        indexJob.modules = nullptr;
        indexJob.meshes.meshCount = 0;
        uint32_t vertexOffset = 0, indexOffset = 0;
        // The cap of 16384 quads covers 65536 vertices, so the highest index is 65535 and still
        // fits 16 bits. Six indices a quad make at most 98304. The range is appended last, so the
        // quad renderers learn their first index only now, while mesh renderers keep their own.
        main.Append(0, std::min(pass.largestQuadCount, kMaxSharedQuads) * 6, 1, 2, vertexOffset, indexOffset);
        for (ParticleSystemRenderer* renderer : pass.prepared)
            if (renderer->GetRenderData().meshBlock.meshCount == 0)
                renderer->GetRenderData().firstIndex = indexOffset / 2;
    }
    ScheduleList(device, main, &ParticleGeometryJobFunc, pass.prepared, &ParticleRenderData::fence,
                 &ParticleRenderData::vertexBuffer, &ParticleRenderData::indexBuffer);
}

void ScheduleTrailList(GfxDevice& device, PassState& pass)
{
    ScheduleList(device, pass.trails, &ParticleTrailGeometryJobFunc, pass.trailed, &ParticleRenderData::trailFence,
                 &ParticleRenderData::trailVertexBuffer, &ParticleRenderData::trailIndexBuffer);
}

void ScheduleInstancedList(GfxDevice& device, PassState& pass)
{
    for (InstancedBlock* block : pass.instanced)
    {
        // The block joins the static list before it is scheduled, because that list is what later
        // frees it. Its request lies inside the block, so the memory has to outlive this pass.
        s_InstancedBlocks.push_back(block);
        device.ScheduleTempMemoryGeometryJobs(&ParticleInstancedMeshJobFunc, &block->request, 1);
    }
}
} // namespace

// Fills the instance memory of one block on a worker. If the device supplied no memory, only the
// writing is skipped; the share and captures are still released and the block is still marked
// done.
void ParticleInstancedMeshJobFunc(GeometryJobRequest* requests, uint32_t index)
{
    InstancedBlock& block = *static_cast<InstancedBlock*>(requests[index].userData);
    block.job.instanceData = requests[index].outVertices;
    if (block.job.instanceData != nullptr)
        GenerateParticleGeometry(block.job, static_cast<uint8_t*>(block.job.instanceData), nullptr);
    block.job.Release();
    // Has to be the last access: once the flag is set, the next preparation may destroy the block.
    block.done.store(true, std::memory_order_release);
}

void PrepareParticleSystemGeometryJobs(BaseRenderer** renderers, uint32_t count, RendererListContext* context)
{
    if (renderers == nullptr || context == nullptr || count == 0)
        return;
    FreeFinishedInstancedBlocks();
    PassState pass;
    // One record for each renderer plus one for the shared quad indices, so Append never runs past
    // the allocation.
    pass.main.Allocate(count + 1);
    pass.trails.Allocate(count);
    // The cast relies on the callback being registered for the particle system renderer type
    // alone.
    for (uint32_t i = 0; i < count; ++i)
        if (renderers[i] != nullptr)
            PrepareRenderer(pass, *static_cast<ParticleSystemRenderer*>(renderers[i]), *context);
    GfxDevice& device = GetGfxDevice();
    ScheduleMainList(device, pass);
    ScheduleTrailList(device, pass);
    ScheduleInstancedList(device, pass);
}

void RegisterParticleSystemGeometryJobs()
{
    auto& callbacks = GetGlobalCallbacks().rendererTypeCallbacks[kRendererParticleSystem];
    // Checking first makes repeated registration harmless; a second entry would prepare every pass
    // twice.
    if (!callbacks.IsRegistered(&PrepareParticleSystemGeometryJobs))
        callbacks.Register(&PrepareParticleSystemGeometryJobs);
}

void UnregisterParticleSystemGeometryJobs()
{
    GetGlobalCallbacks().rendererTypeCallbacks[kRendererParticleSystem].Unregister(&PrepareParticleSystemGeometryJobs);
}
