/*
 * Creates, refills and deletes the device buffers of a mesh and delays their deletion while render
 * nodes still hold them. An upload reuses a buffer whose description and usage allow it, and
 * otherwise deletes and recreates it. Retire ends an owner's hold: it releases at once if the
 * count is one, or queues RetireAtEndOfFrame, which queues itself again until the owner's
 * reference is the last.
 */
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The device may already be gone at shutdown; then only the reference is dropped and no buffer is
// deleted.
void ReleaseNow(MeshBuffers& buffers)
{
    if (GfxDevice* device = GetUncheckedGfxDevice())
        buffers.ReleaseAll(*device);
    buffers.Release();
}

void RetireAtEndOfFrame(void* buffers);

bool QueueRetired(MeshBuffers* buffers)
{
    const GfxEndOfFrameQueueFunction queue = GetGfxEndOfFrameQueue();
    if (queue == nullptr)
        return false;
    // The owner's reference travels with the queued pointer and keeps the set alive until the
    // callback runs.
    queue(&RetireAtEndOfFrame, buffers, true);
    return true;
}

// A node that still holds the set (a lagging render thread lets go late) keeps it another frame. Once
// the queue is gone the shutdown is draining it and nothing draws any more.
void RetireAtEndOfFrame(void* buffers)
{
    MeshBuffers* retired = static_cast<MeshBuffers*>(buffers);
    if (retired->GetRefCount() != 1 && QueueRetired(retired))
        return;
    ReleaseNow(*retired);
}
} // namespace

bool IsBufferUpdatableInPlace(const GfxBuffer& buffer, const GfxBufferDesc& desc)
{
    const GfxBufferDesc& d = buffer.GetDesc();
    const bool equal = d.size == desc.size && d.stride == desc.stride && d.target == desc.target && d.usage == desc.usage;
    // A usage of 0 fails even when the descriptions are equal, so a static buffer is recreated on
    // each upload.
    return equal && (d.usage == 1 || d.usage == 2 || d.usage == 4);
}

void MeshBuffers::ReleaseIndexBuffer(GfxDevice& device)
{
    if (indexBuffer == nullptr)
        return;
    device.DeleteBuffer(indexBuffer);
    // Clearing the pointer makes a second release harmless and leaves null behind if the following
    // creation fails.
    indexBuffer = nullptr;
}

void MeshBuffers::ReleaseVertexBuffer(GfxDevice& device, int stream)
{
    Stream& s = vertexStreams[stream];
    if (s.buffer != nullptr)
        device.DeleteBuffer(s.buffer);
    s.buffer = nullptr;
    s.stride = 0;
}

void MeshBuffers::ReleaseAll(GfxDevice& device)
{
    ReleaseIndexBuffer(device);
    for (int s = 0; s < 4; ++s)
        ReleaseVertexBuffer(device, s);
    vertexFormat = nullptr;
}

void MeshBuffers::UploadIndexBuffer(GfxDevice& device, const GfxBufferDesc& desc, const void* data)
{
    if (indexBuffer != nullptr)
    {
        if (IsBufferUpdatableInPlace(*indexBuffer, desc))
        {
            device.UpdateBuffer(indexBuffer, data);
            return;
        }
        ReleaseIndexBuffer(device);
    }
    indexBuffer = device.CreateBuffer(desc);
    if (indexBuffer != nullptr)
        device.InitBuffer(indexBuffer, data);
}

void MeshBuffers::UploadVertexBuffer(GfxDevice& device, int stream, const GfxBufferDesc& desc, const void* data)
{
    Stream& s = vertexStreams[stream];
    if (s.buffer != nullptr)
    {
        if (IsBufferUpdatableInPlace(*s.buffer, desc))
        {
            device.UpdateBuffer(s.buffer, data);
            s.stride = desc.stride;
            return;
        }
        ReleaseVertexBuffer(device, stream);
    }
    s.buffer = device.CreateBuffer(desc);
    if (s.buffer != nullptr)
        device.InitBuffer(s.buffer, data);
    s.stride = desc.stride;
}

void MeshBuffers::Retire(MeshBuffers* buffers)
{
    // A count of one is the caller's own reference, so no render node can still be using the
    // buffers.
    if (buffers->GetRefCount() == 1)
        ReleaseNow(*buffers);
    else if (!QueueRetired(buffers))
        buffers->Release();
}
