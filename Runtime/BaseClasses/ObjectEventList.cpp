#include "Runtime/BaseClasses/ObjectEventList.h"
#include <new>
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
void* ConstructEventPool(void* memory, MemLabelId label)
{
    return new (memory) MemoryPool(label, false, "EventManager", 32, 4096, 16);
}

void DestructEventPool(void* pool)
{
    static_cast<MemoryPool*>(pool)->~MemoryPool();
}

LazyStaticObject s_EventPool(kMemManager, 16, sizeof(MemoryPool), &ConstructEventPool, &DestructEventPool);

MemoryPool& EventPool()
{
    void* pool = s_EventPool.GetIfCreated();
    if (pool == nullptr)
        pool = s_EventPool.GetOrCreate(sizeof(MemoryPool), &ConstructEventPool);
    return *static_cast<MemoryPool*>(pool);
}
} // namespace

void ObjectEventList::ReleaseNode(Node* node)
{
    if (node->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        node->~Node();
        EventPool().Deallocate(node);
    }
}

void ObjectEventList::Add(Callback callback, void* userData)
{
    static_assert(sizeof(Node) <= 32, "event nodes come from a pool of 32-byte elements");
    void* memory = EventPool().Allocate(sizeof(Node));
    if (memory == nullptr)
        return;
    Node* node = new (memory) Node;
    node->userData = userData;
    node->callback = callback;
    node->refCount.store(1, std::memory_order_relaxed);
    node->next = m_Head;
    m_Head = node;
}

bool ObjectEventList::Remove(Callback callback, void* userData)
{
    for (Node** link = &m_Head; *link != nullptr; link = &(*link)->next)
    {
        Node* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            ReleaseNode(node);
            return true;
        }
    }
    return false;
}

bool ObjectEventList::Has(Callback callback, void* userData) const
{
    for (const Node* node = m_Head; node != nullptr; node = node->next)
        if (node->callback == callback && node->userData == userData)
            return true;
    return false;
}

void ObjectEventList::Invoke(Object* sender, int32_t eventCode)
{
    for (Node* node = m_Head; node != nullptr; node = node->next)
        node->refCount.fetch_add(1, std::memory_order_relaxed);

    // An unlinked node keeps its next pointer and stays alive while pinned, so the walk survives
    // callbacks that remove nodes.
    Node* node = m_Head;
    while (node != nullptr)
    {
        if (node->refCount.load(std::memory_order_acquire) > 1)
            node->callback(node->userData, sender, eventCode);
        Node* next = node->next;
        ReleaseNode(node);
        node = next;
    }
}

void ObjectEventList::Clear()
{
    Node* node = m_Head;
    m_Head = nullptr;
    while (node != nullptr)
    {
        Node* next = node->next;
        ReleaseNode(node);
        node = next;
    }
}
