#include "Runtime/Camera/GPUFencePool.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Threads/AtomicStack.h"

namespace
{
GPUFencePool* s_Pool = nullptr;
GfxDevice* s_PoolDevice = nullptr;

// Without a retire per frame every record acquired for an async-compute buffer would stay on the
// pending stacks for good, and the pool would grow by one record per such buffer run.
void RetireOnFrameEnd(GfxDevice&, int32_t phase)
{
    if (phase == 0 && s_Pool != nullptr)
        s_Pool->RetirePassed();
}

GPUFenceRecord* FromNode(AtomicNode* node)
{
    return reinterpret_cast<GPUFenceRecord*>(node);
}
} // namespace

GPUFencePool::GPUFencePool(GfxDevice& device)
    : m_Device(device), m_Label(kMemGfxDevice), m_Free(CreateAtomicStack()), m_Current(0), m_RecordCount(0)
{
    m_Pending[0] = CreateAtomicStack();
    m_Pending[1] = CreateAtomicStack();
    for (int32_t i = 0; i < kPreallocatedRecords; ++i)
        if (GPUFenceRecord* record = NewRecord())
            m_Free->Push(&record->node);
}

GPUFencePool::~GPUFencePool()
{
    // A pending record that only the stack still holds goes with the pool; one that another holder
    // references is left to that holder's release, which must not come after the pool is gone.
    for (AtomicStack* pending : m_Pending)
    {
        while (AtomicNode* node = pending->Pop())
        {
            GPUFenceRecord* record = FromNode(node);
            if (record->refCount.load(std::memory_order_acquire) == 1)
            {
                m_Device.ReleaseGpuFence(record->nativeFence);
                record->~GPUFenceRecord();
                VZ_FREE(m_Label, record);
            }
        }
        DestroyAtomicStack(pending);
    }
    while (AtomicNode* node = m_Free->Pop())
    {
        GPUFenceRecord* record = FromNode(node);
        record->~GPUFenceRecord();
        VZ_FREE(m_Label, record);
    }
    DestroyAtomicStack(m_Free);
}

GPUFenceRecord* GPUFencePool::NewRecord()
{
    void* memory = VZ_MALLOC_ALIGNED(m_Label, sizeof(GPUFenceRecord), alignof(GPUFenceRecord));
    if (memory == nullptr)
        return nullptr;
    GPUFenceRecord* record = new (memory) GPUFenceRecord();
    record->node._next = nullptr;
    record->nativeFence = 0;
    record->refCount.store(0, std::memory_order_relaxed);
    record->generation.store(1, std::memory_order_relaxed);
    m_RecordCount.fetch_add(1, std::memory_order_relaxed);
    return record;
}

GPUFenceRecord* GPUFencePool::Acquire()
{
    AtomicNode* node = m_Free->Pop();
    GPUFenceRecord* record = node != nullptr ? FromNode(node) : NewRecord();
    // Out of memory: the caller goes without a fence, as on a device without a pool.
    if (record == nullptr)
        return nullptr;
    // One reference for the pending stack and one for the caller, both in place before the push:
    // a retire may pop and drop the stack's reference as soon as the record is on it.
    record->refCount.fetch_add(2, std::memory_order_relaxed);
    m_Pending[m_Current.load(std::memory_order_acquire)]->Push(&record->node);
    return record;
}

void GPUFencePool::Release(GPUFenceRecord* record)
{
    // Acquire-release on the decrement itself rather than a separate fence: the thread sanitizer does
    // not model standalone fences and would report the retire's read of the native fence as a race.
    if (record->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    m_Device.ReleaseGpuFence(record->nativeFence);
    record->nativeFence = 0;
    m_Free->Push(&record->node);
}

void GPUFencePool::RetirePassed()
{
    const int32_t index = m_Current.load(std::memory_order_relaxed);
    const int32_t other = 1 - index;
    AtomicStack& current = *m_Pending[index];
    while (AtomicNode* node = current.Pop())
    {
        GPUFenceRecord* record = FromNode(node);
        if (m_Device.HasGpuFencePassed(record->nativeFence))
        {
            record->generation.fetch_add(1, std::memory_order_relaxed);
            Release(record);
        }
        else
            m_Pending[other]->Push(node);
    }
    m_Current.store(other, std::memory_order_release);
}

void CreateGPUFencePool(GfxDevice& device)
{
    if (s_Pool != nullptr)
        return;
    s_Pool = VZ_NEW(GPUFencePool, kMemGfxDevice)(device);
    s_PoolDevice = &device;
    device.RegisterFrameCallback(&RetireOnFrameEnd);
}

void DestroyGPUFencePool()
{
    if (s_Pool == nullptr)
        return;
    GPUFencePool* pool = s_Pool;
    s_Pool = nullptr;
    s_PoolDevice->UnregisterFrameCallback(&RetireOnFrameEnd);
    s_PoolDevice = nullptr;
    VZ_DELETE(pool, kMemGfxDevice);
}

GPUFencePool* GetGPUFencePool()
{
    return s_Pool;
}
