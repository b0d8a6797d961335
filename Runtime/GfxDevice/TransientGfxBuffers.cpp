/*
 * Hands out buffers that last one frame and takes them all back together. Allocation picks one of
 * three sources: pooled scratch buffers, the installed source, or the device itself. Every buffer
 * handed out is noted in one in-use list, which the end-of-frame call empties by returning each to
 * where it came from. The lists serve one device at a time and are not locked.
 */
#include "Runtime/GfxDevice/TransientGfxBuffers.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxScratchMemory.h"
#include "Runtime/GfxDevice/ThreadDynamicBuffers.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
struct TransientLists
{
    dynamic_array<DynamicBufferHandle> inUse{kMemGfxDevice};
    dynamic_array<DynamicBufferHandle> freeVertex{kMemGfxDevice};
    dynamic_array<DynamicBufferHandle> freeIndex{kMemGfxDevice};
    // The device the pooled and in-use buffers belong to.
    GfxDevice* device = nullptr;
    TransientGfxBufferSource source = {nullptr, nullptr};
};

TransientLists& Lists()
{
    static TransientLists lists;
    return lists;
}

// Any kind other than the index kind shares the vertex pool.
dynamic_array<DynamicBufferHandle>& FreePool(uint32_t kind)
{
    return kind == kDynamicBufferIndex ? Lists().freeIndex : Lists().freeVertex;
}
} // namespace

// A handle does not record which source made it, so the source should be installed before any
// buffer is out.
void SetTransientGfxBufferSource(const TransientGfxBufferSource& source)
{
    Lists().source = source;
}

DynamicBufferHandle AllocateTransientGfxBuffer(GfxDevice& device, uint32_t kind, uint32_t bytes)
{
    TransientLists& lists = Lists();
    // Buffers of the previous device must be released through that device, so this happens before
    // the pointer is replaced.
    if (lists.device != &device)
    {
        ReleaseAllDynamicBuffers();
        lists.device = &device;
    }
    const uint64_t rounded = RoundDynamicBufferSize(kind, bytes);
    // Rounding up can carry a size near the 32-bit limit past it; the caller then gets an empty
    // handle.
    if (rounded > UINT32_MAX)
        return DynamicBufferHandle();
    const uint32_t size = uint32_t(rounded);
    DynamicBufferHandle handle;
    handle.transient = 1;
    handle.kind = kind;
    if (DeviceUsesScratchDynamicBuffers(device))
    {
        dynamic_array<DynamicBufferHandle>& pool = FreePool(kind);
        // A newly made buffer also passes through the pool, so new and reused ones take the same
        // steps below.
        if (pool.empty())
        {
            DynamicBufferHandle made = handle;
            made.buffer = device.CreateScratchBuffer(&made.scratch, size, int32_t(kind), true);
            if (made.buffer == nullptr)
                return DynamicBufferHandle();
            pool.push_back(made);
        }
        handle = pool.back();
        pool.pop_back();
        // A pooled buffer may last have served another size, so each use takes a chunk of the size
        // now asked for.
        if (handle.scratch != nullptr)
            handle.scratch->AllocateChunk(handle.buffer, size);
        handle.mapped = device.MapScratchBuffer(handle.buffer);
    }
    else if (lists.source.get != nullptr)
        handle.buffer = lists.source.get(size, int32_t(kind));
    else
    {
        handle.buffer = device.CreateScratchBuffer(nullptr, size, int32_t(kind), true);
        if (handle.buffer != nullptr)
            device.InitBuffer(handle.buffer, nullptr);
    }
    if (handle.buffer == nullptr)
        return DynamicBufferHandle();
    lists.inUse.push_back(handle);
    return handle;
}

void ProcessPendingGfxBufferReleases()
{
    TransientLists& lists = Lists();
    for (DynamicBufferHandle& handle : lists.inUse)
    {
        if (handle.scratch != nullptr)
        {
            // The mapping belongs to this use only; the next allocation maps the buffer again.
            handle.mapped = nullptr;
            FreePool(handle.kind).push_back(handle);
        }
        else if (lists.source.release != nullptr)
            lists.source.release(handle.buffer);
        else if (lists.device != nullptr)
            lists.device->DeleteBuffer(handle.buffer);
    }
    lists.inUse.resize_uninitialized(0);
}

void ReleaseAllDynamicBuffers()
{
    TransientLists& lists = Lists();
    // Puts scratch buffers still in use back into the pools first, so that the loop below releases
    // them as well.
    ProcessPendingGfxBufferReleases();
    lists.inUse.clear_dealloc();
    if (lists.device != nullptr)
    {
        for (dynamic_array<DynamicBufferHandle>* pool : {&lists.freeVertex, &lists.freeIndex})
        {
            for (DynamicBufferHandle& handle : *pool)
                ReleaseDynamicBufferHandle(*lists.device, handle);
            pool->clear_dealloc();
        }
        // Asks only for an existing dynamic buffer, so that cleaning up does not create one.
        if (DynamicVBO* vbo = lists.device->GetDynamicVBOIfCreated())
            vbo->ReleaseBuffers();
    }
    // With no device remembered, a later one at the same address is not taken for this one.
    lists.device = nullptr;
}

size_t GetTransientGfxBufferCount()
{
    return Lists().inUse.size();
}

void ReleaseDeviceDynamicBuffers(GfxDevice& device)
{
    // Lists that serve another device stay untouched, but this device's per-thread buffers go in
    // either case.
    if (Lists().device == &device)
        ReleaseAllDynamicBuffers();
    ReleaseThreadDynamicBuffers(&device);
}
