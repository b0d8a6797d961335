/*
 * Gives each thread its own growing vertex and index buffer for dynamic geometry.
 * ReserveDynamicBufferSpace finds the thread's record, creates, reuses or replaces the buffer and
 * resets the offset and end of the reservation. Handles given out by AcquireThreadDynamicBuffer
 * are resolved against the record of the calling thread, so they have to be used on the thread
 * that reserved. All records hang on one lock-free list, through which ReleaseThreadDynamicBuffers
 * reaches the buffers of other threads.
 */
#include "Runtime/GfxDevice/ThreadDynamicBuffers.h"
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxScratchMemory.h"

namespace
{
constexpr uint64_t kMinVertexBytes = 1u << 20;
constexpr uint64_t kMinIndexBytes = 131072;

// Every record ever made, pushed lock-free; taken off whole only to release the buffers.
std::atomic<ThreadDynamicBuffers*> s_Records{nullptr};
thread_local ThreadDynamicBuffers* t_Record = nullptr;

// Splices a linked run, or a single record passed as both ends. A failed exchange reloads head, so
// last->next is set again on each try.
void PushChain(ThreadDynamicBuffers* first, ThreadDynamicBuffers* last)
{
    ThreadDynamicBuffers* head = s_Records.load(std::memory_order_relaxed);
    do
        last->next = head;
    while (!s_Records.compare_exchange_weak(head, first, std::memory_order_release, std::memory_order_relaxed));
}

// The records go at exit, after every thread that used them.
struct RecordsAtExit
{
    ~RecordsAtExit()
    {
        ThreadDynamicBuffers* record = s_Records.exchange(nullptr);
        while (record != nullptr)
        {
            ThreadDynamicBuffers* next = record->next;
            VZ_DELETE(record, kMemGfxDevice);
            record = next;
        }
    }
} s_RecordsAtExit;

// On return size holds the usable bytes: the rounded size for a plain buffer, the requested size
// for a scratch one. A plain index request of 200000 bytes gives 200704, and a vertex request of
// 100 gives the 1048576 minimum.
GfxBuffer* CreateThreadDynamicBuffer(GfxDevice& device, DynamicBufferHandle& handle, uint32_t kind, uint64_t& size)
{
    const uint64_t requested = size;
    const uint64_t minimum = kind == kDynamicBufferIndex ? kMinIndexBytes : kMinVertexBytes;
    size = RoundDynamicBufferSize(kind, size > minimum ? size : minimum);
    GfxScratchMemory* scratch = nullptr;
    GfxBuffer* buffer = device.CreateScratchBuffer(&scratch, uint32_t(size), int32_t(kind), true);
    if (buffer != nullptr && scratch == nullptr)
        device.InitBuffer(buffer, nullptr);
    // A scratch buffer starts without memory: its first reservation is a chunk like every later one.
    if (buffer != nullptr && scratch != nullptr)
    {
        scratch->AllocateChunk(buffer, uint32_t(requested));
        size = requested;
    }
    handle.buffer = buffer;
    handle.scratch = scratch;
    handle.kind = kind;
    handle.transient = 0;
    handle.mapped = nullptr;
    return buffer;
}
} // namespace

ThreadDynamicBuffers& GetThreadDynamicBuffers()
{
    if (t_Record == nullptr)
    {
        t_Record = VZ_NEW(ThreadDynamicBuffers, kMemGfxDevice)();
        PushChain(t_Record, t_Record);
    }
    return *t_Record;
}

void GfxDevice::ReserveDynamicBufferSpace(uint32_t kind, uint32_t count, uint32_t stride)
{
    // Widened before multiplying: 65536 * 65536 would be 0 in 32 bits. The limit is tested after
    // rounding, since a vertex size of 4294901761 fits 32 bits but rounds up to 4294967296.
    uint64_t size = uint64_t(count) * stride;
    ThreadDynamicBuffers& record = GetThreadDynamicBuffers();
    // A record still naming another device's buffers (that device is gone) starts over.
    if (record.owner != this)
    {
        record.vertex = DynamicBufferHandle();
        record.index = DynamicBufferHandle();
        record.owner = this;
    }
    DynamicBufferHandle& handle = record.Handle(kind);
    // Device buffer sizes are 32-bit: a larger reservation leaves the thread without a buffer.
    if (RoundDynamicBufferSize(kind, size) > UINT32_MAX)
    {
        if (handle.buffer != nullptr)
            ReleaseDynamicBufferHandle(*this, handle);
        record.Offset(kind) = record.End(kind) = 0;
        return;
    }
    if (handle.buffer == nullptr)
        CreateThreadDynamicBuffer(*this, handle, kind, size);
    else if (handle.scratch != nullptr)
        handle.scratch->AllocateChunk(handle.buffer, uint32_t(size));
    else if (handle.buffer->GetDesc().size < size)
    {
        // A plain buffer that is large enough is reused from its start; one that is too small is
        // replaced, and its contents are not carried over.
        DeleteBuffer(handle.buffer);
        CreateThreadDynamicBuffer(*this, handle, kind, size);
    }
    record.Offset(kind) = 0;
    record.End(kind) = size;
}

// Copies out the buffer and kind only; the scratch memory stays with the thread's record. The
// buffer is null when the reservation failed.
DynamicBufferHandle AcquireThreadDynamicBuffer(GfxDevice& device, uint32_t kind, uint32_t count, uint32_t stride)
{
    device.ReserveDynamicBufferSpace(kind, count, stride);
    DynamicBufferHandle handle;
    handle.buffer = GetThreadDynamicBuffers().Handle(kind).buffer;
    handle.kind = kind;
    return handle;
}

// Looks the buffer up again instead of using the one in the handle, because a later reservation on
// this thread may have replaced it.
DynamicBufferHandle ResolveDynamicBufferHandle(const DynamicBufferHandle& handle)
{
    if (handle.transient != 0 || handle.kind == kDynamicBufferNone)
        return handle;
    DynamicBufferHandle resolved;
    resolved.buffer = GetThreadDynamicBuffers().Handle(handle.kind).buffer;
    resolved.kind = handle.kind;
    return resolved;
}

uint64_t GetDynamicBufferHandleOffset(const DynamicBufferHandle& handle)
{
    if (handle.transient != 0 || handle.kind == kDynamicBufferNone)
        return 0;
    return GetThreadDynamicBuffers().Offset(handle.kind);
}

bool DeviceUsesScratchDynamicBuffers(const GfxDevice& device)
{
    switch (int(device.GetRenderer()))
    {
    case 13:
    case 16:
    case 18:
    case 21:
    case 23:
        return true;
    default:
        return false;
    }
}

// Rounds up to whole steps: 65537 vertex bytes become 131072, and 0 stays 0.
uint64_t RoundDynamicBufferSize(uint32_t kind, uint64_t bytes)
{
    const uint64_t granularity = kind == kDynamicBufferIndex ? 2048 : 65536;
    return (bytes + granularity - 1) / granularity * granularity;
}

void ReleaseDynamicBufferHandle(GfxDevice& device, DynamicBufferHandle& handle)
{
    if (handle.scratch != nullptr)
        VZ_DELETE(handle.scratch, kMemGfxDevice);
    if (handle.buffer != nullptr)
        device.DeleteBuffer(handle.buffer);
    // Clearing the handle makes a second release do nothing.
    handle = DynamicBufferHandle();
}

// A null device releases the buffers of every device. The records themselves are kept, because
// each thread still points to its own through t_Record. Other threads' records are changed without
// a lock, so those threads must not be reserving or drawing from them meanwhile.
void ReleaseThreadDynamicBuffers(GfxDevice* device)
{
    ThreadDynamicBuffers* first = s_Records.exchange(nullptr, std::memory_order_acquire);
    if (first == nullptr)
        return;
    ThreadDynamicBuffers* last = first;
    for (ThreadDynamicBuffers* record = first; record != nullptr; record = record->next)
    {
        last = record;
        if (record->owner == nullptr || (device != nullptr && record->owner != device))
            continue;
        ReleaseDynamicBufferHandle(*record->owner, record->vertex);
        ReleaseDynamicBufferHandle(*record->owner, record->index);
        record->vertexOffset = record->indexOffset = 0;
        record->vertexEnd = record->indexEnd = 0;
        record->owner = nullptr;
    }
    // Records pushed by new threads during the walk are kept, as the old run is linked in front of
    // them.
    PushChain(first, last);
}
