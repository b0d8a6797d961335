/*
 * Recycles streamed-read contexts through a lock-free stack, linked by a node embedded in each
 * context, so that taking and returning one needs no lock and rarely an allocation.
 */
#include "Runtime/Graphics/Mesh/MeshAsyncLoadPool.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
MeshAsyncLoadContext* ContextOf(AtomicNode* node)
{
    return node != nullptr ? static_cast<MeshAsyncLoadContext*>(node->data[0]) : nullptr;
}

StaticInitRegistration
    s_PoolRegistration([](void*) { MeshAsyncLoadPool::Get().Preallocate(MeshAsyncLoadPool::kInitialContexts); },
                       [](void*) { MeshAsyncLoadPool::Get().Clear(); });
} // namespace

MeshAsyncLoadPool& MeshAsyncLoadPool::Get()
{
    // Outlives every static destructor: a context may come back from a worker during shutdown.
    static MeshAsyncLoadPool* pool = new MeshAsyncLoadPool();
    return *pool;
}

MeshAsyncLoadPool::MeshAsyncLoadPool() : m_Free(CreateAtomicStack()) {}

MeshAsyncLoadContext* MeshAsyncLoadPool::Acquire()
{
    MeshAsyncLoadContext* context = ContextOf(m_Free->Pop());
    if (context == nullptr)
        context = new MeshAsyncLoadContext();
    // The reset happens here and not in Return, so a context waiting in the pool still holds its
    // old strings and layouts.
    context->Reset();
    context->m_RefCount.store(1);
    return context;
}

void MeshAsyncLoadPool::Return(MeshAsyncLoadContext* context)
{
    // The back pointer must be set before the push, since another thread may pop the node
    // immediately.
    context->m_PoolLink.data[0] = context;
    m_Free->Push(&context->m_PoolLink);
}

void MeshAsyncLoadPool::Preallocate(size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Return(new MeshAsyncLoadContext());
}

void MeshAsyncLoadPool::Clear()
{
    AtomicNode* node = m_Free->PopAll();
    while (node != nullptr)
    {
        // The node is part of the context, so the link has to be read before the delete.
        AtomicNode* next = node->_next;
        delete ContextOf(node);
        node = next;
    }
}
