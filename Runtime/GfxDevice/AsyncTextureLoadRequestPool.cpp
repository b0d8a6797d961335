/*
 * Hands out texture load records from a lock-free free list and allocates a new one when the list
 * is empty. One process-wide pool is created and destroyed through the static initialisation list;
 * a record travels from Acquire to its user and back through Release, which neither resets nor
 * frees it.
 */
#include "Runtime/GfxDevice/AsyncTextureLoadRequestPool.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
AsyncTextureLoadRequestPool* s_Pool = nullptr;

// The static initialiser and clean-up of the pool.
void CreateAsyncTextureUploadPool(void*)
{
    InitializeAsyncTextureLoadRequestPool();
}

void DestroyAsyncTextureUploadPool(void*)
{
    CleanupAsyncTextureLoadRequestPool();
}

StaticInitRegistration s_PoolRegistration(&CreateAsyncTextureUploadPool, &DestroyAsyncTextureUploadPool, 0, nullptr);
} // namespace

AsyncTextureLoadRequestPool::AsyncTextureLoadRequestPool(int count, MemLabelId label)
    : m_FreeList(CreateAtomicStack()), m_Label(label), m_AllocatedCount(0)
{
    for (int i = 0; i < count; ++i)
        m_FreeList->Push(&CreateFreshRequest()->node);
}

AsyncTextureLoadRequestPool::~AsyncTextureLoadRequestPool()
{
    if (m_FreeList == nullptr)
        return;
    // The cast relies on node being the record's first member; moving it would break this and
    // Acquire.
    while (AtomicNode* node = m_FreeList->Pop())
        VZ_DELETE(reinterpret_cast<AsyncTextureLoadRequest*>(node), m_Label);
    DestroyAtomicStack(m_FreeList);
    m_FreeList = nullptr;
}

AsyncTextureLoadRequest* AsyncTextureLoadRequestPool::CreateFreshRequest()
{
    // Relaxed order is enough because the count only reports a total and guards no other data.
    m_AllocatedCount.fetch_add(1, std::memory_order_relaxed);
    return VZ_NEW_ALIGNED(AsyncTextureLoadRequest, m_Label, 16)();
}

AsyncTextureLoadRequest* AsyncTextureLoadRequestPool::Acquire()
{
    // A recycled record still holds its previous load's values, so the caller must set whatever it
    // relies on.
    if (AtomicNode* node = m_FreeList->Pop())
        return reinterpret_cast<AsyncTextureLoadRequest*>(node);
    return CreateFreshRequest();
}

void AsyncTextureLoadRequestPool::Release(AsyncTextureLoadRequest* request)
{
    m_FreeList->Push(&request->node);
}

AsyncTextureLoadRequestPool* GetAsyncTextureLoadRequestPool()
{
    return s_Pool;
}

void InitializeAsyncTextureLoadRequestPool()
{
    // A second run must not orphan the first pool and its records.
    if (s_Pool != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(AsyncTextureLoadRequestPool), kMemGfxDevice, 8, __FILE__, __LINE__);
    s_Pool = new (memory) AsyncTextureLoadRequestPool(kAsyncTextureLoadRequestsMadeAtStartup, kMemGfxDevice);
}

void CleanupAsyncTextureLoadRequestPool()
{
    VZ_DELETE(s_Pool, kMemGfxDevice);
    // Clearing the pointer lets a later Initialize build a new pool.
    s_Pool = nullptr;
}
