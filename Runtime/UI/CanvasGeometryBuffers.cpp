/*
 * Supplies the GPU side of a canvas rebuild through a table of hooks that the batch code calls.
 * Ensuring buffers settles the channel mask and a pair of buffers large enough for the counts;
 * scheduling then starts a job that waits for the batch job and writes vertices and indices
 * straight into that pair. The job's block and batch state pass to the finish callback, which
 * frees them. The pair itself is reference counted, so renderers can go on drawing an old one
 * while the canvas moves to a new one.
 */
#include "Runtime/UI/CanvasGeometryBuffers.h"
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchVertices.h"
#include "Runtime/UI/UIStructs.h"

namespace
{
enum : uint32_t
{
    kBufferUsageDynamic = 1,
};

// What the vertex job reads; the request lives here so that the device may read it until the job's
// combine step frees the whole block.
struct CanvasVertexJobData
{
    // Its userData points back to this block, which is how both callbacks get from a request to
    // the job.
    GeometryJobRequest request;
    JobFence batchFence;
    // Held by the job from scheduling on and released in FinishCanvasVertexJob.
    CanvasBatchJobState* state;
    uint8_t linearColorSpace;
    int32_t additionalShaderChannels;
};

GfxBuffer* CreateDynamicBuffer(GfxDevice& device, uint32_t size, uint32_t stride, uint32_t target)
{
    GfxBufferDesc desc;
    // A zero size becomes one byte, so a rebuild with vertices but no indices still gets both
    // buffers; reuse and drawing each require the two to be non-null.
    desc.size = size == 0 ? 1 : size;
    desc.stride = stride;
    desc.target = target;
    desc.usage = kBufferUsageDynamic;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    if (buffer != nullptr)
        device.UpdateBuffer(buffer, nullptr);
    return buffer;
}

// The worker does the waiting for the batch job, so the main thread can schedule this job before
// the copy orders exist. The orders and their count may be read only after that wait.
void CanvasVertexJob(GeometryJobRequest* requests, uint32_t index)
{
    CanvasVertexJobData& job = *static_cast<CanvasVertexJobData*>(requests[index].userData);
    // The copy orders are the batch job's output.
    SyncFenceNoClear(job.batchFence);
    const GeometryJobRequest& request = requests[index];
    // Leaving early skips no cleanup, as the state and the block are freed by the finish callback.
    if (request.outVertices == nullptr || request.outIndices == nullptr || job.state == nullptr)
        return;
    WriteCanvasBatchVertices(job.state->copies, job.state->instructionCount,
                             static_cast<uint8_t*>(request.outVertices), static_cast<uint16_t*>(request.outIndices),
                             job.additionalShaderChannels, job.linearColorSpace != 0);
}

void FinishCanvasVertexJob(GeometryJobRequest* requests, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        CanvasVertexJobData* job = static_cast<CanvasVertexJobData*>(requests[i].userData);
        // The state goes first, because the only pointer to it used here lies in the block. The
        // request may lie in that block as well, since ScheduleCanvasVertexJob passes the address
        // of its member, so requests[i] must not be read after the free.
        ReleaseCanvasBatchJobState(job->state);
        VZ_FREE(kMemTempJobAlloc, job);
    }
}

// Without a device only the handle is dropped. Afterwards it reads as none, so a repeated call
// does nothing.
void EndCanvasGeometryJob(CanvasBatchData& data)
{
    if (data.geometryFence != kGeometryJobNone && IsGfxDevice())
        GetGfxDevice().EndGeometryJob(data.geometryFence);
    data.geometryFence = kGeometryJobNone;
}

// Takes over the state on both paths: it is released here when there are no buffers, and by the
// finish callback otherwise.
void ScheduleCanvasVertexJob(CanvasBatchData& data, CanvasBatchJobState* state, int32_t channels)
{
    CanvasGeometryBuffers* buffers = data.geometryBuffers;
    if (buffers == nullptr || !IsGfxDevice())
    {
        // Nothing to write into: the orders only hold references.
        SyncFence(data.batchFence);
        // Comes after the sync, since the batch job may still be using the state until its fence
        // is done.
        ReleaseCanvasBatchJobState(state);
        return;
    }
    CanvasVertexJobData* job = static_cast<CanvasVertexJobData*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(CanvasVertexJobData)));
    // The allocation is raw memory; constructing in place gives the fence and the request valid
    // start values.
    new (job) CanvasVertexJobData();
    job->batchFence = data.batchFence;
    job->state = state;
    job->linearColorSpace = state->linearColorSpace;
    job->additionalShaderChannels = channels;
    job->request.userData = job;
    // The buffers were sized for this rebuild; the job writes from their start.
    job->request.vertexSize = buffers->vertexBuffer != nullptr ? buffers->vertexBuffer->GetDesc().size : 0;
    // Asks for the whole buffer, which can be larger than this rebuild needs when an earlier pair
    // was kept.
    job->request.indexSize = buffers->indexBuffer != nullptr ? buffers->indexBuffer->GetDesc().size : 0;
    // The handle is stored in the canvas data, where WaitForBatchJobs and EndCanvasGeometryJob
    // later find it.
    GetGfxDevice().ScheduleGeometryJobs(data.geometryFence, &CanvasVertexJob, &FinishCanvasVertexJob, nullptr,
                                        &job->request, 1, buffers->vertexBuffer, buffers->indexBuffer);
}

// Gives up only the canvas's own reference; batch renderers that retained the buffers keep them
// alive.
void ReleaseCanvasBuffersOf(CanvasBatchData& data)
{
    ReleaseCanvasGeometryBuffers(data.geometryBuffers);
    data.geometryBuffers = nullptr;
}

// The entries are matched by position, so their order has to follow the fields of
// CanvasGeometryHooks.
const CanvasGeometryHooks kGeometryHooks = {&EndCanvasGeometryJob, &EnsureCanvasGeometryBuffers,
                                            &ScheduleCanvasVertexJob, &ReleaseCanvasBuffersOf};
} // namespace

void RetainCanvasGeometryBuffers(CanvasGeometryBuffers* buffers)
{
    if (buffers != nullptr)
        ++buffers->referenceCount;
}

void ReleaseCanvasGeometryBuffers(CanvasGeometryBuffers* buffers)
{
    // With two holders the first release leaves 1 and returns; the second reaches 0 and goes on to
    // delete.
    if (buffers == nullptr || --buffers->referenceCount > 0)
        return;
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (buffers->vertexBuffer != nullptr)
            device.DeleteBuffer(buffers->vertexBuffer);
        if (buffers->indexBuffer != nullptr)
            device.DeleteBuffer(buffers->indexBuffer);
    }
    // Copied out first, because the label is stored in the memory that is about to be freed.
    const MemLabelId label = buffers->label;
    VZ_FREE(label, buffers);
}

void EnsureCanvasGeometryBuffers(CanvasBatchData& data, uint32_t vertexCount, uint32_t indexCount, int32_t channels)
{
    data.vertexChannelMask = GetCanvasVertexChannelMask(channels);
    const uint32_t stride = GetCanvasVertexStride(channels);
    // Indices take two bytes each. With a stride of 24, a quad of 4 vertices and 6 indices needs
    // 96 and 12 bytes.
    const uint32_t vertexBytes = stride * vertexCount, indexBytes = 2 * indexCount;
    CanvasGeometryBuffers* held = data.geometryBuffers;
    // Buffers still drawn by last frame's batch renderers are left to them.
    if (held != nullptr && held->referenceCount == 1 && held->vertexBuffer != nullptr && held->indexBuffer != nullptr &&
        held->vertexBuffer->GetDesc().size >= vertexBytes && held->vertexBuffer->GetDesc().stride == stride &&
        held->indexBuffer->GetDesc().size >= indexBytes)
        return;
    // Reached when the held pair is shared, incomplete, too small or of another stride. The stride
    // has to match exactly, while a larger size will do.
    ReleaseCanvasGeometryBuffers(held);
    data.geometryBuffers = nullptr;
    // The pointer stays null here, which tells the scheduling and drawing code that there is
    // nothing to write or draw.
    if ((vertexBytes == 0 && indexBytes == 0) || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    CanvasGeometryBuffers* made =
        static_cast<CanvasGeometryBuffers*>(VZ_MALLOC(kMemRenderer, sizeof(CanvasGeometryBuffers)));
    made->label = kMemRenderer;
    // This one reference is the canvas's; each renderer adds its own.
    made->referenceCount = 1;
    made->vertexBuffer = CreateDynamicBuffer(device, vertexBytes, stride, kGfxBufferTargetVertex);
    made->indexBuffer = CreateDynamicBuffer(device, indexBytes, 2, kGfxBufferTargetIndex);
    data.geometryBuffers = made;
}

void InstallCanvasGeometryHooks()
{
    SetCanvasGeometryHooks(&kGeometryHooks);
}

// channelMask describes what the vertex buffer holds and passChannels what the shader pass reads;
// the declaration joins the two.
void DrawCanvasGeometryRange(GfxDevice& device, const CanvasGeometryBuffers& buffers, uint32_t channelMask,
                             uint32_t passChannels, const DrawBuffersRange& range, const ShaderPropertySheet* sheet)
{
    if (buffers.vertexBuffer == nullptr || buffers.indexBuffer == nullptr)
        return;
    if (sheet != nullptr)
        device.SetShaderPropertiesCopied(*sheet);
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    // Worked out again from the mask, and has to agree with the stride the buffer was filled with,
    // or vertices would be read from the wrong offsets.
    const uint32_t stride = BuildVertexChannelLayoutDefault(layout.channels, channelMask, 0);
    const MeshVertexFormat* format = GetMeshVertexFormatManager().GetFormat(layout);
    if (format == nullptr)
        return;
    // Through the device's own cache: a format's cached declarations outlive the device that made them.
    VertexDeclaration* declaration = device.GetVertexDeclaration(format->BuildDeclarationLayout(passChannels, nullptr), 0);
    VertexStreamSource stream;
    stream.buffer = buffers.vertexBuffer;
    stream.stride = stride;
    device.DrawBuffers(buffers.indexBuffer, range.topology, &stream, 1, &range, 1, declaration);
}
