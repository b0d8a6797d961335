#include "Runtime/Allocator/ManagedTempMemScope.h"
#include <pthread.h>
#include <cstdlib>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

struct ManagedTempMemPoolNode
{
    AtomicNode link; // first, so the node itself goes on the free stack
    ManagedTempMemPoolNode* self;
    StackAllocator allocator;

    ManagedTempMemPoolNode() : link(), self(this), allocator(16 * 1024, kMemTempJobAlloc, "ManagedTempMem") {}
};

namespace
{
class ScratchPool
{
public:
    ScratchPool() : m_Free(CreateAtomicStack()) {}
    ~ScratchPool()
    {
        while (AtomicNode* node = m_Free->Pop())
        {
            ManagedTempMemPoolNode* poolNode = reinterpret_cast<ManagedTempMemPoolNode*>(node);
            poolNode->~ManagedTempMemPoolNode();
            VZ_FREE(kMemPoolAlloc, poolNode);
        }
        DestroyAtomicStack(m_Free);
    }

    ManagedTempMemPoolNode* Take()
    {
        if (AtomicNode* node = m_Free->Pop())
            return reinterpret_cast<ManagedTempMemPoolNode*>(node);
        void* memory = VZ_MALLOC_ALIGNED(kMemPoolAlloc, sizeof(ManagedTempMemPoolNode), 64);
        return new (memory) ManagedTempMemPoolNode();
    }

    void Give(ManagedTempMemPoolNode* node) { m_Free->Push(&node->link); }

private:
    AtomicStack* m_Free;
};

// Created by the static-initialisation list, so it exists before any scope opens.
LazyStatic<ScratchPool> s_Pool(kMemUtility, "ManagedTempMemPool", "Scripting");

pthread_key_t s_CurrentKey;

void CreateCurrentKey()
{
    if (pthread_key_create(&s_CurrentKey, nullptr) != 0)
        std::abort();
}

// The key exists from program load, before the static-initialisation list runs.
struct CurrentKeyLifetime
{
    CurrentKeyLifetime() { CreateCurrentKey(); }
    ~CurrentKeyLifetime() { pthread_key_delete(s_CurrentKey); }
} s_CurrentKeyLifetime;

// Static clean-up starts every thread without a current scope: the key is made afresh, after the
// pool (higher order) has gone.
void ResetCurrentKey(void*)
{
    pthread_key_delete(s_CurrentKey);
    CreateCurrentKey();
}
StaticInitRegistration s_CurrentKeyReset(nullptr, &ResetCurrentKey, kStaticInitOrderThreadLocal);
} // namespace

ManagedTempMemScope* ManagedTempMemScope::GetCurrent()
{
    return static_cast<ManagedTempMemScope*>(pthread_getspecific(s_CurrentKey));
}

void ManagedTempMemScope::Enter()
{
    m_Allocations.set_memory_label(kMemDynamicArray);
    m_Node = s_Pool->Take();
    m_Previous = GetCurrent();
    pthread_setspecific(s_CurrentKey, this);
    m_Allocator = &m_Node->allocator;
}

void ManagedTempMemScope::RecordAllocation(void* memory)
{
    m_Allocations.push_back(memory);
}

void ManagedTempMemScope::Leave() noexcept
{
    for (void* memory : m_Allocations)
        m_Allocator->Deallocate(memory);
    m_Allocator->FreeAllAllocations();
    pthread_setspecific(s_CurrentKey, m_Previous);
    s_Pool->Give(m_Node);
    m_Allocations.clear_dealloc();
}
