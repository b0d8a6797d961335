#include "Runtime/Threads/AtomicQueue.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

using namespace AtomicTaggedHeadOps;

AtomicQueue::AtomicQueue(MemLabelId label) : m_Label(label)
{
    AtomicNode* dummy = static_cast<AtomicNode*>(VZ_MALLOC_ALIGNED(label, sizeof(AtomicNode), 8));
    if (dummy != nullptr)
        dummy->_next = nullptr;
    m_Head.node = dummy;
    m_Head.tag = 0;
    m_Tail.store(dummy);
}

AtomicQueue::~AtomicQueue()
{
    VZ_FREE(m_Label, m_Tail.load());
}

void AtomicQueue::Enqueue(AtomicNode* node)
{
    EnqueueAll(node, node);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->SetNext(nullptr);
    AtomicNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    previous->SetNext(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    for (;;)
    {
        const AtomicTaggedHead head = Load(&m_Head);
        AtomicNode* next = head.node->Next();
        if (next == nullptr)
            return nullptr;
        // The payload is read before the swap: once the head moves, `next` is the dummy and its
        // words belong to whoever dequeues it next. A stale read here is discarded by the swap.
        void* payload[3];
        for (int i = 0; i < 3; ++i)
            payload[i] = __atomic_load_n(&next->data[i], __ATOMIC_RELAXED);
        if (CompareAndSwap(&m_Head, head, next))
        {
            // A consumer still holding an older head may be reading these words right now.
            for (int i = 0; i < 3; ++i)
                __atomic_store_n(&head.node->data[i], payload[i], __ATOMIC_RELAXED);
            return head.node;
        }
    }
}

bool AtomicQueue::IsEmpty() const
{
    return Load(&m_Head).node->Next() == nullptr;
}

AtomicQueue* CreateAtomicQueue(MemLabelId label)
{
    void* memory = VZ_MALLOC_ALIGNED(label, sizeof(AtomicQueue), 64);
    return memory != nullptr ? new (memory) AtomicQueue(label) : nullptr;
}

void DestroyAtomicQueue(AtomicQueue* queue, MemLabelId label)
{
    VZ_DELETE(queue, label);
}
