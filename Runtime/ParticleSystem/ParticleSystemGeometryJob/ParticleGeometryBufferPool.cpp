/*
 * Lends mapped vertex and index buffers to the threads that prepare particle geometry. Acquire
 * marks a free entry under the current acquire parity or, when none will do, only records a wish:
 * a higher desired count or a larger target size. The frame callback fulfils the wishes outside
 * phase 0: it waits for the geometry jobs, deletes the buffers retired last time, replaces
 * undersized ones, adds entries and maps those that were used. The two parities take turns, so the
 * remap clears one frame's marks while later requests set the other's. Shutdown unmaps through the
 * same callback and then frees the pool.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleGeometryBufferPool.h"
#include <atomic>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
struct PoolEntry
{
    GfxBuffer* buffer;
    void* mapped;
    // Taken by one acquisition per frame parity.
    std::atomic<uint8_t> used[2];
};

// Acquire raises targetSize and desiredCount while it holds just the read lock, so both are
// atomic. They are wishes: the entries themselves catch up in the next frame callback.
struct KindPool
{
    dynamic_array<PoolEntry*> entries{kMemGfxDevice};
    std::atomic<uint32_t> targetSize{0};
    std::atomic<uint32_t> desiredCount{1};
};

struct PoolState
{
    KindPool pools[2];
    // Buffers taken out of service by one callback; the next one deletes them, or Shutdown
    // releases what is left.
    dynamic_array<GfxBuffer*> deletions{kMemGfxDevice};
    // Flipped in phase 0, while remapParity flips at the end of the maintenance phase. Both start
    // at 0, so the first remap clears the marks that the first frame's requests set.
    std::atomic<int32_t> acquireParity{0};
    int32_t remapParity = 0;
    bool shuttingDown = false;
    // Nothing sets it yet: a way to have every buffer made anew at the next frame.
    bool forceRebuild = false;
    ReadWriteSpinLock lock;
};

PoolState* s_Pool = nullptr;
GfxDevice* s_CallbackDevice = nullptr;

KindPool& PoolOf(int32_t kind)
{
    return s_Pool->pools[kind == ParticleGeometryBufferPool::kIndices ? 1 : 0];
}

uint32_t TargetUsage(int32_t kind)
{
    return kind == ParticleGeometryBufferPool::kIndices ? kGfxBufferTargetIndex : kGfxBufferTargetVertex;
}

// The size that serves bytes: the next power of 1.5 at or above it.
uint32_t GrownSize(uint32_t bytes)
{
    // The divisor is the natural logarithm of 1.5. For 40000 bytes the quotient is about 26.13,
    // rounded up to 27, and 1.5 to the 27th gives 56815 bytes. Sizes past 32 bits are held at the
    // largest uint32_t.
    const double exponent = std::ceil(std::log(double(bytes)) / 0.4054651);
    const double size = std::pow(1.5, exponent);
    return size >= 4294967295.0 ? 0xffffffffu : uint32_t(size);
}

void RaiseTo(std::atomic<uint32_t>& value, uint32_t wanted)
{
    // An atomic maximum: a failed exchange reloads current, and the loop ends once the stored
    // value is high enough. Wishes of 12000 and 18000 from two threads leave 18000 in either
    // order.
    uint32_t current = value.load(std::memory_order_relaxed);
    while (current < wanted && !value.compare_exchange_weak(current, wanted, std::memory_order_relaxed))
    {
    }
}

// A new entry starts unmapped, so Acquire passes it over until RemapBuffers has mapped it. The
// buffer may be null; such an entry stays in the list and is skipped.
PoolEntry* NewEntry(GfxBuffer* buffer)
{
    PoolEntry* entry = VZ_NEW(PoolEntry, kMemGfxDevice)();
    entry->buffer = buffer;
    entry->mapped = nullptr;
    entry->used[0].store(0, std::memory_order_relaxed);
    entry->used[1].store(0, std::memory_order_relaxed);
    return entry;
}

GfxBuffer* NewDeviceBuffer(GfxDevice& device, int32_t kind, uint32_t size)
{
    GfxBufferDesc desc;
    desc.size = size;
    desc.target = TargetUsage(kind);
    GfxBuffer* buffer = device.CreateBuffer(desc);
    if (buffer != nullptr)
        device.InitBuffer(buffer, nullptr);
    return buffer;
}

bool AllowedOn(const GfxDevice& device)
{
    return device.IsThreadedClient() && !StreamsDynamicGeometryItself(device.GetRenderer()) &&
           device.GetClientFrameState() == 0;
}

void ReplaceUndersizedBuffers(GfxDevice& device, int32_t remapParity)
{
    for (int32_t kind = ParticleGeometryBufferPool::kVertices; kind <= ParticleGeometryBufferPool::kIndices; ++kind)
    {
        KindPool& pool = PoolOf(kind);
        const uint32_t target = pool.targetSize.load(std::memory_order_relaxed);
        s_Pool->lock.WriteLock();
        // The first buffer speaks for its kind: when it is smaller than the target, every entry of
        // the kind that has a buffer gets a new one.
        const bool undersized = !pool.entries.empty() && pool.entries[0]->buffer != nullptr &&
                                pool.entries[0]->buffer->GetDesc().size < target;
        if (undersized || s_Pool->forceRebuild)
        {
            for (PoolEntry* entry : pool.entries)
            {
                if (entry->buffer == nullptr)
                    continue;
                // A buffer a job used had its write ended with the job's fence.
                if (entry->mapped != nullptr && entry->used[remapParity].load(std::memory_order_relaxed) == 0)
                    device.EndBufferWrite(entry->buffer, 0);
                // The old buffer is retired rather than deleted here, and the cleared mapping
                // makes RemapBuffers map its replacement later in the same callback.
                s_Pool->deletions.push_back(entry->buffer);
                entry->buffer = NewDeviceBuffer(device, kind, target);
                entry->mapped = nullptr;
                entry->used[0].store(0, std::memory_order_relaxed);
                entry->used[1].store(0, std::memory_order_relaxed);
            }
        }
        s_Pool->lock.WriteUnlock();
    }
    s_Pool->forceRebuild = false;
}

void GrowToDesiredCounts(GfxDevice& device)
{
    s_Pool->lock.WriteLock();
    for (int32_t kind = ParticleGeometryBufferPool::kVertices; kind <= ParticleGeometryBufferPool::kIndices; ++kind)
    {
        KindPool& pool = PoolOf(kind);
        const uint32_t target = pool.targetSize.load(std::memory_order_relaxed);
        // Runs after the replacement, so added buffers take the raised size too. The write lock is
        // needed because push_back may move the array that Acquire walks under the read lock.
        while (pool.entries.size() < pool.desiredCount.load(std::memory_order_relaxed))
            pool.entries.push_back(NewEntry(NewDeviceBuffer(device, kind, target)));
    }
    s_Pool->lock.WriteUnlock();
}

void RemapBuffers(GfxDevice& device, int32_t remapParity)
{
    s_Pool->lock.ReadLock();
    for (KindPool& pool : s_Pool->pools)
    {
        for (PoolEntry* entry : pool.entries)
        {
            if (entry->buffer == nullptr)
                continue;
            // A used buffer needs a new mapping because its write ended with the job. One that
            // nobody took keeps its mapping and pointer, and a new or replaced one has none yet.
            const bool usedLastFrame = entry->used[remapParity].load(std::memory_order_relaxed) != 0;
            if (s_Pool->shuttingDown)
            {
                if (entry->mapped != nullptr && !usedLastFrame)
                    device.EndBufferWrite(entry->buffer, 0);
                entry->mapped = nullptr;
            }
            else if (usedLastFrame || entry->mapped == nullptr)
            {
                entry->mapped = device.BeginBufferWrite(entry->buffer, 0, entry->buffer->GetDesc().size);
                entry->used[remapParity].store(0, std::memory_order_relaxed);
            }
        }
    }
    s_Pool->lock.ReadUnlock();
}
} // namespace

void ParticleGeometryBufferPool::Init()
{
    if (s_Pool == nullptr)
    {
        s_Pool = VZ_NEW(PoolState, kMemGfxDevice)();
        PoolOf(kVertices).targetSize.store(kInitialVertexBytes, std::memory_order_relaxed);
        PoolOf(kIndices).targetSize.store(kInitialIndexBytes, std::memory_order_relaxed);
        for (int32_t kind = kVertices; kind <= kIndices; ++kind)
        {
            KindPool& pool = PoolOf(kind);
            GfxBuffer* buffer = GetRenderBufferManager().GetTempGfxBuffer(
                pool.targetSize.load(std::memory_order_relaxed), int32_t(TargetUsage(kind)), 0);
            // The entry is not mapped here, so requests come back empty until a frame callback has
            // mapped it.
            pool.entries.push_back(NewEntry(buffer));
        }
    }
    CallbackArray<>& cleanup = GetGlobalCallbacks().beforeEngineCleanup;
    if (!cleanup.IsRegistered(&ParticleGeometryBufferPool::Shutdown))
        cleanup.Register(&ParticleGeometryBufferPool::Shutdown);
}

ParticleGeometryBufferDesc ParticleGeometryBufferPool::Acquire(GfxDevice& device, int32_t kind, uint32_t bytes)
{
    ParticleGeometryBufferDesc result = {nullptr, 0, kind, 0, nullptr};
    // The first device to ask receives the frame callback, even if it may not use the pool; until
    // the pools exist the callback returns at once.
    if (s_CallbackDevice == nullptr)
    {
        s_CallbackDevice = &device;
        device.RegisterFrameCallback(&ParticleGeometryBufferPool::OnDeviceFrame);
    }
    if (!AllowedOn(device) || (kind != kVertices && kind != kIndices))
        return result;
    if (s_Pool == nullptr)
        Init();

    KindPool& pool = PoolOf(kind);
    const int32_t parity = s_Pool->acquireParity.load(std::memory_order_acquire);
    bool anyFree = false;
    s_Pool->lock.ReadLock();
    for (PoolEntry* entry : pool.entries)
    {
        if (entry->used[parity].load(std::memory_order_relaxed) != 0)
            continue;
        // Set before the mapping and size are checked: a free buffer that is unmapped or too small
        // must not raise the count, since one more of the same size would not help.
        anyFree = true;
        if (entry->mapped == nullptr || entry->buffer == nullptr || entry->buffer->GetDesc().size < bytes)
            continue;
        uint8_t expected = 0;
        // Several threads may see the same entry free. The exchange lets one of them have it, and
        // the others go on to the next entry.
        if (!entry->used[parity].compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
            continue;
        result.buffer = entry->buffer;
        result.valid = 1;
        result.mapped = entry->mapped;
        s_Pool->lock.ReadUnlock();
        return result;
    }
    // Each request that finds all entries taken adds one: with one buffer in use, three more
    // requests raise the desired count from 1 to 4.
    if (!anyFree)
        pool.desiredCount.fetch_add(1, std::memory_order_relaxed);
    if (!pool.entries.empty() && pool.entries[0]->buffer != nullptr && pool.entries[0]->buffer->GetDesc().size < bytes)
        RaiseTo(pool.targetSize, GrownSize(bytes));
    s_Pool->lock.ReadUnlock();
    return result;
}

void ParticleGeometryBufferPool::OnDeviceFrame(GfxDevice& device, int32_t phase)
{
    if (s_Pool == nullptr)
        return;
    // Phase 0 just turns new requests to the other set of marks; the maintenance below still works
    // on the set they used before.
    if (phase == 0)
    {
        s_Pool->acquireParity.fetch_xor(1, std::memory_order_acq_rel);
        return;
    }
    // No job may still write into a buffer that is about to be replaced.
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->SyncGeometryJobs();
    for (GfxBuffer* buffer : s_Pool->deletions)
        device.DeleteBuffer(buffer);
    s_Pool->deletions.clear();

    const int32_t remapParity = s_Pool->remapParity;
    // The order matters: replacing first gives added entries the same target, and mapping last
    // covers both the replaced and the added buffers.
    ReplaceUndersizedBuffers(device, remapParity);
    GrowToDesiredCounts(device);
    RemapBuffers(device, remapParity);
    s_Pool->remapParity = remapParity ^ 1;
    s_Pool->shuttingDown = false;
}

void ParticleGeometryBufferPool::Shutdown()
{
    if (s_CallbackDevice != nullptr)
    {
        s_CallbackDevice->UnregisterFrameCallback(&ParticleGeometryBufferPool::OnDeviceFrame);
        s_CallbackDevice = nullptr;
    }
    if (s_Pool == nullptr)
        return;
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device != nullptr)
    {
        // The flag must be set before the callback is queued, as it makes RemapBuffers end the
        // open writes instead of starting new ones. The fence then holds this thread until the
        // callback has run, because the pool is deleted below.
        s_Pool->lock.WriteLock();
        s_Pool->shuttingDown = true;
        s_Pool->lock.WriteUnlock();
        device->InvokeRenderThreadCallback(&ParticleGeometryBufferPool::OnDeviceFrame);
        device->WaitOnCPUFence(device->InsertCPUFence());
    }
    RenderBufferManager& buffers = GetRenderBufferManager();
    for (GfxBuffer* buffer : s_Pool->deletions)
        buffers.ReleaseTempGfxBuffer(buffer);
    for (KindPool& pool : s_Pool->pools)
    {
        for (PoolEntry* entry : pool.entries)
        {
            buffers.ReleaseTempGfxBuffer(entry->buffer);
            VZ_DELETE(entry, kMemGfxDevice);
        }
    }
    VZ_DELETE(s_Pool, kMemGfxDevice);
    s_Pool = nullptr;
}

size_t ParticleGeometryBufferPool::GetBufferCount(int32_t kind)
{
    return s_Pool != nullptr ? PoolOf(kind).entries.size() : 0;
}

uint32_t ParticleGeometryBufferPool::GetBufferSize(int32_t kind, size_t index)
{
    if (s_Pool == nullptr || index >= PoolOf(kind).entries.size())
        return 0;
    GfxBuffer* buffer = PoolOf(kind).entries[index]->buffer;
    return buffer != nullptr ? buffer->GetDesc().size : 0;
}

bool ParticleGeometryBufferPool::IsMapped(int32_t kind, size_t index)
{
    return s_Pool != nullptr && index < PoolOf(kind).entries.size() && PoolOf(kind).entries[index]->mapped != nullptr;
}

uint32_t ParticleGeometryBufferPool::GetTargetSize(int32_t kind)
{
    return s_Pool != nullptr ? PoolOf(kind).targetSize.load(std::memory_order_relaxed) : 0;
}

uint32_t ParticleGeometryBufferPool::GetDesiredCount(int32_t kind)
{
    return s_Pool != nullptr ? PoolOf(kind).desiredCount.load(std::memory_order_relaxed) : 0;
}
