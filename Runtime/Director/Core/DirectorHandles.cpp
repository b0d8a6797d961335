/*
 * Recycles handle nodes through a lock-free stack, so a node's memory outlives its targets and an
 * old handle can still compare versions against it. Take pops or allocates, and Release makes old
 * handles stale before it returns the node. Free nodes are given back to the allocator only by the
 * destructor, so no handle may be checked after that.
 */
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Allocator/MemoryMacros.h"

DirectorHandlePool::~DirectorHandlePool()
{
    while (AtomicNode* node = m_Free.Pop())
        VZ_FREE(kMemDirector, node);
}

DirectorHandleNode* DirectorHandlePool::Take()
{
    if (AtomicNode* node = m_Free.Pop())
    {
        DirectorHandleNode* entry = reinterpret_cast<DirectorHandleNode*>(node);
        entry->link = nullptr;
        return entry;
    }
    return Allocate(0);
}

DirectorHandleNode* DirectorHandlePool::Allocate(int32_t version)
{
    // Sized as an AtomicNode: a stale head read by another thread's Pop may touch its payload words.
    void* memory = VZ_MALLOC_ALIGNED(kMemDirector, sizeof(AtomicNode), alignof(AtomicNode));
    DirectorHandleNode* entry = static_cast<DirectorHandleNode*>(memory);
    entry->link = nullptr;
    entry->version = version;
    entry->target = nullptr;
    m_Allocated.fetch_add(1, std::memory_order_relaxed);
    return entry;
}

void DirectorHandlePool::Release(DirectorHandleNode* node)
{
    if (node == nullptr)
        return;
    // Must come before the push, since another thread may take the node as soon as it is on the
    // stack. A handle made at version 2 now meets version 4 and fails.
    InvalidateHandleNode(node);
    m_Free.Push(reinterpret_cast<AtomicNode*>(node));
}

void DirectorHandlePool::Fill(int count)
{
    for (int i = 0; i < count; ++i)
        m_Free.Push(reinterpret_cast<AtomicNode*>(Allocate(2)));
}
